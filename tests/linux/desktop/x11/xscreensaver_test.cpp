// The program as a hack of a real xscreensaver daemon: activated, it draws
// over the desktop picture xscreensaver took; deactivated, it is gone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "x_harness.h"
#include "support/guard_skip.h"

namespace mokemoke::qt::xtest {
namespace {

namespace fs = std::filesystem;

// xscreensaver refuses to run hacks as root, so as root everything of the
// daemon runs as nobody.
constexpr unsigned nobody = 65534;

// The name is pasted into the shell line unquoted, so it must be a plain word. The lookup goes
// through sh because "command -v" is built into the shell; its status is 0 only when the tool is
// found.
bool have_tool(const std::string& name) {
    return run_command({"sh", "-c", "command -v " + name + " >/dev/null"}, {}) == 0;
}

// Live (not zombie) processes whose command line starts with `program`.
int live_processes_of(const fs::path& program) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        // Process folders in /proc are the ones named by digits alone, so "self" or "meminfo" is
        // passed over.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        // A process may end between the listing and this read. The stream then gives nothing,
        // `first` stays empty and the entry does not count.
        std::ifstream cmdline(entry.path() / "cmdline");
        std::string first;
        // Arguments in cmdline are separated by NUL bytes, so this reads just the first one. It
        // matches only when the program was started by the very path given.
        std::getline(cmdline, first, '\0');
        if (first != program.string()) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        // The stat line is "pid (name) state ...", and the name may itself hold spaces or
        // brackets. From "42 (a) b) S 1" the last bracket is the one before the state, whose
        // letter stands two characters further on.
        const auto close = text.rfind(')');
        if (close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z') ++count;
    }
    return count;
}

TEST(XScreenSaver, ActivateRunsTheHackOverTheDesktopAndDeactivateEndsIt) {
    for (const char* tool : {"xscreensaver", "xscreensaver-command", "setpriv"})
        if (!have_tool(tool)) MM_GUARD_SKIP(tool << " is not installed");

    XServer server;
    ASSERT_TRUE(server.started());
    XClient client(server.display());
    ASSERT_TRUE(client.connected());
    // The two windows cover the whole default screen of 640 x 480, half each, so the right colour
    // of every untouched pixel is known.
    client.create_window(client.root(), {0, 0, 320, 480}, 0x3366CC);
    client.create_window(client.root(), {320, 0, 320, 480}, 0xCC6633);

    SaverRig rig;
    write_style(rig.settings_file(), [](RayStyle& s) { s.steps_per_tick = 1; });
    const fs::path home = rig.folder() / "home";
    fs::create_directories(home);
    {
        // The stream's scope ends before the daemon starts, so the settings are on disk when it
        // reads them. In the programs entry the text gets a backslash and an n, which separate
        // hacks, and then the real line end.
        std::ofstream config(home / ".xscreensaver");
        config << "mode: one\nselected: 0\nlock: False\nsplash: False\nfade: False\nunfade: False\n"
                  "grabDesktopImages: True\nprograms: \"mokemoke\" "
               << rig.program().string() << " --root \\n\n";
    }

    std::vector<std::string> as_user;
    if (::geteuid() == 0) {
        // The rig's folder stays root's, a system folder like the package's.
        for (const auto& entry : fs::recursive_directory_iterator(rig.folder()))
            ASSERT_EQ(::chown(entry.path().c_str(), nobody, nobody), 0);
        // Another user needs the search right on the folder to reach the program and the home
        // folder in it.
        fs::permissions(rig.folder(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
        // setpriv wants to be told what to do with the supplementary groups when it changes the
        // group; here they are dropped.
        as_user = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    }
    // Puts the user switch and HOME before a command: as root "setpriv ... env HOME=...
    // xscreensaver", otherwise "env HOME=... xscreensaver". env sets HOME last, so it wins over
    // the one in the rig's environment. Both tools replace themselves with what they run, so the
    // process id stays the daemon's.
    auto command = [&](std::vector<std::string> argv) {
        std::vector<std::string> full = as_user;
        full.insert(full.end(), {"env", "HOME=" + home.string()});
        full.insert(full.end(), argv.begin(), argv.end());
        return full;
    };
    auto environment = rig.environment(server.display());

    Process daemon(command({"xscreensaver", "--no-splash", "--verbose"}), environment,
                   rig.folder() / "xscreensaver.log");
    // Commands sent before the daemon is ready fail, so it is asked for the time until it answers.
    ASSERT_TRUE(wait_until([&] { return run_command(command({"xscreensaver-command", "-time"}), environment) == 0; },
                           15s))
        << "the daemon never answered";

    ASSERT_EQ(run_command(command({"xscreensaver-command", "-activate"}), environment), 0);
    // Kept outside the lambda so that a failure reports the counts of the last screenshot.
    long kept = 0, changed = 0;
    const bool drawn = wait_until(
        [&] {
            if (live_processes_of(rig.program()) == 0) return false;
            const Image shot = client.screenshot();
            // Each poll counts one screenshot afresh; without the reset the sums of several would
            // pass the limits.
            kept = changed = 0;
            for (int y = 0; y < shot.height; ++y)
                for (int x = 0; x < shot.width; ++x)
                    (shot.at(x, y) == (x < 320 ? 0x3366CCu : 0xCC6633u) ? kept : changed)++;
            // At least a third of the screen, 102400 of 307200 pixels, must still show the
            // desktop, which a hack starting on a blank screen would fail. More than 100 other
            // pixels show that something was drawn.
            return kept > 640L * 480 / 3 && changed > 100;
        },
        10s);
    EXPECT_TRUE(drawn) << "kept " << kept << ", changed " << changed;
    EXPECT_EQ(live_processes_of(rig.program()), 1);

    // Choosing the hack again stops the running one while the daemon's
    // graphics process stays to log how it ended: with SIGTERM, normally.
    const auto daemon_log = [&] {
        // Read anew at each call, since the daemon goes on writing while the test polls.
        std::ifstream in(rig.folder() / "xscreensaver.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string ended = "(" + rig.program().string() + ") exited ";
    ASSERT_EQ(run_command(command({"xscreensaver-command", "-select", "1"}), environment), 0);
    EXPECT_TRUE(wait_until([&] { return daemon_log().find(ended) != std::string::npos; }, 5s)) << daemon_log();
    const std::string log = daemon_log();
    // If the wait above failed there is nothing to cut out, and the position would be npos.
    if (const auto at = log.find(ended); at != std::string::npos) {
        // Takes the rest of the line after `ended`. With `at` 100, `ended` 40 long and the line
        // end at 161, the length is 161 - 100 - 40 = 21, just "normally with SIGTERM". Without a
        // line end yet, substr stops at the end of the log.
        const std::string how = log.substr(at + ended.size(), log.find('\n', at) - at - ended.size());
        EXPECT_EQ(how, "normally with SIGTERM") << log;
    }

    ASSERT_EQ(run_command(command({"xscreensaver-command", "-deactivate"}), environment), 0);
    EXPECT_TRUE(wait_until([&] { return live_processes_of(rig.program()) == 0; }, 5s))
        << "the hack outlived its deactivation";

    // The status does not matter here: a daemon still running after the wait is killed when
    // `daemon` goes, which is before the folder, the client and the server, as they were declared
    // earlier.
    run_command(command({"xscreensaver-command", "-exit"}), environment);
    daemon.wait_exit(3s);
}

}  // namespace
}  // namespace mokemoke::qt::xtest

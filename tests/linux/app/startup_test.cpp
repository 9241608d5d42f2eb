// The desktop's answers to the start-up: a password switch that would ask
// for a password no entry can match is ignored, and every start says so.
// And the program's start-up against settings files it cannot read.
#include "linux/app/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/files/atomic_file.h"
#include "settings_kinds.h"
#include "support/guard_skip.h"

namespace fs = std::filesystem;

namespace mokemoke::qt {
namespace {

class DesktopStartup : public ::testing::Test {
protected:
    fs::path dir;
    StartupPaths paths;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("mm-startup-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "config");
        ::chmod((dir / "config").c_str(), 0700);
        paths.settings.file = dir / "もけもけ光線.ini";
        paths.desktop_settings = DesktopSettingsFile{dir / "config" / "desktop.ini"};
        paths.instance_lock = dir / "saver.lock";
    }
    void TearDown() override { fs::remove_all(dir); }

    void write_desktop(const std::string& hash) {
        std::ofstream(paths.desktop_settings->path, std::ios::binary)
            << "[Control Panel\\desktop]\r\nScreenSaveUsePassword=1\r\nScreenSavePasswordHash=" << hash << "\r\n";
        ::chmod(paths.desktop_settings->path.c_str(), 0600);
    }
};

TEST_F(DesktopStartup, ASwitchNoPasswordCouldPassIsIgnoredAndReported) {
    ASSERT_TRUE(set_password(*paths.desktop_settings, "pw"));
    std::ifstream in(paths.desktop_settings->path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    const std::size_t at = text.find("$y$");
    const std::string real = text.substr(at, text.find('\r', at) - at);

    struct Case {
        std::string hash;
        std::int16_t password_protected;
    };
    const Case cases[] = {
        {real, 1},
        {"", 1},  // no password: the empty entry passes
        {"garbage", 0},
        {real.substr(0, real.rfind('$') + 1), 0},
        {real + "junk", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hash);
        write_desktop(c.hash);
        DesktopStartupHost host(paths);
        const Startup start = prepare_start(LaunchRequest{}, paths.settings, host);
        ASSERT_TRUE(start.state);
        EXPECT_EQ(start.state->password_protected, c.password_protected);
        if (c.password_protected == 0) {
            ASSERT_EQ(start.said.size(), 1u);
            const std::string& said = start.said[0];
            EXPECT_NE(said.find(paths.desktop_settings->path.string()), std::string::npos) << said;
            EXPECT_NE(said.find("mokemoke /a"), std::string::npos) << said;
            EXPECT_EQ(said.find('\n'), std::string::npos) << "one line: " << said;
        } else {
            EXPECT_TRUE(start.said.empty());
        }
    }
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The program itself, run with a letter that ends at once after the
// start-up, against settings files it cannot read.
TEST(StartupProgram, ASettingsFileThatCannotBeReadIsReportedOnceAndLeftAlone) {
    const fs::path dir = fs::temp_directory_path() / ("mm-startup-program-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "home");
    ::chmod(dir.c_str(), 0755);
    ::chmod((dir / "home").c_str(), 0777);
    for (const auto& kind : mokemoke::test::unreadable_kinds()) {
        const fs::path folder = dir / (kind.name == "mode 000" ? "mode-000" : kind.name);
        fs::create_directory(folder);
        ::chmod(folder.c_str(), 0777);
        // A portable copy's folder, so the file beside the program is used:
        // one of root's would be a system folder.
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
        }
        fs::copy_file(MM_PROGRAM, folder / "mokemoke");
        const fs::path settings = folder / "もけもけ光線.ini";
        ASSERT_TRUE(mokemoke::test::make_unreadable(settings, kind.name)) << kind.name;
        struct stat before {};
        ::lstat(settings.c_str(), &before);
        // A lock folder of its own, the runner's: a saver another test runs must not end it.
        const fs::path runtime = folder / "runtime";
        fs::create_directory(runtime);
        ::chmod(runtime.c_str(), 0700);
        if (!kind.runner.empty() && ::geteuid() == 0) {
            ASSERT_EQ(::chown(runtime.c_str(), 65534, 65534), 0);
        }

        // "/x" runs the whole start-up, first-run writes included, then ends.
        const fs::path err = dir / "stderr.txt";
        const std::string cmd = "cd '" + dir.string() + "' && HOME='" + (dir / "home").string() +
                                "' XDG_CONFIG_HOME='" + (dir / "home").string() + "' XDG_RUNTIME_DIR='" +
                                runtime.string() + "' timeout 10 " + kind.runner +
                                "'" + (folder / "mokemoke").string() + "' /x 2>'" + err.string() + "'";
        const int raw = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(raw)) << kind.name;
        EXPECT_EQ(WEXITSTATUS(raw), 0) << kind.name << " (124: it hung)";
        const std::string error = slurp(err);
        EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << kind.name << ": " << error;
        EXPECT_NE(error.find(settings.string()), std::string::npos) << kind.name << ": " << error;

        struct stat after {};
        ::lstat(settings.c_str(), &after);
        EXPECT_EQ(after.st_ino, before.st_ino) << kind.name;
        EXPECT_EQ(after.st_mode, before.st_mode) << kind.name;
        EXPECT_EQ(after.st_size, before.st_size) << kind.name;
    }
    fs::remove_all(dir);
}

// A password switch that is not a number asks for no password; the start
// says so in one line, whatever the value holds.
TEST(StartupProgram, APasswordSwitchThatIsNotANumberIsReported) {
    const fs::path dir = fs::temp_directory_path() / ("mm-startup-flag-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "config" / "mokemoke");
    ::chmod((dir / "config").c_str(), 0700);
    ::chmod((dir / "config" / "mokemoke").c_str(), 0700);
    fs::copy_file(MM_PROGRAM, dir / "mokemoke");
    // A lock folder of its own: a saver another test runs must not end it.
    fs::create_directories(dir / "runtime");
    ::chmod((dir / "runtime").c_str(), 0700);
    const std::string environment = "XDG_RUNTIME_DIR='" + (dir / "runtime").string() + "' XDG_CONFIG_HOME='" +
                                    (dir / "config").string() + "' ";
    const fs::path desktop = dir / "config" / "mokemoke" / "desktop.ini";
    const fs::path err = dir / "stderr.txt";
    for (const std::string value : {"abc", "yes", "ab\x1b[2Jc"}) {
        SCOPED_TRACE(value);
        std::ofstream(desktop, std::ios::binary) << "[Control Panel\\desktop]\r\nScreenSaveUsePassword=" << value
                                                 << "\r\n";
        ::chmod(desktop.c_str(), 0600);
        const std::string cmd = "cd '" + dir.string() + "' && " + environment + "timeout 10 '" +
                                (dir / "mokemoke").string() + "' /x 2>'" + err.string() + "'";
        const int raw = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), 0);
        const std::string said = slurp(err);
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_EQ(said.find('\x1b'), std::string::npos) << said;
        EXPECT_NE(said.find("ScreenSaveUsePassword="), std::string::npos) << said;
        EXPECT_NE(said.find(desktop.string()), std::string::npos) << said;
        EXPECT_NE(said.find("write 1 there"), std::string::npos) << said;
    }
    // A number, however odd, is the switch and is not reported.
    std::ofstream(desktop, std::ios::binary) << "[Control Panel\\desktop]\r\nScreenSaveUsePassword=0\r\n";
    const std::string cmd = "cd '" + dir.string() + "' && " + environment + "'" + (dir / "mokemoke").string() +
                            "' /x 2>'" + err.string() + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(slurp(err), "");
    fs::remove_all(dir);
}

// The first run's save cannot get the file's lock, which another user made
// first in a folder both can write and holds: the start ends at once with
// status 1, saying whose lock it is.
TEST(StartupProgram, AFirstRunWhoseLockAnotherUserHoldsSaysWhoseAndFails) {
    if (::geteuid() != 0) MM_GUARD_SKIP("two users need root to start them");
    const fs::path dir = fs::temp_directory_path() / ("mm-startup-lock-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path shared = dir / "config" / "mokemoke";
    fs::create_directories(shared);
    fs::create_directories(dir / "runtime");
    ::chmod(dir.c_str(), 0755);
    ::chmod((dir / "config").c_str(), 0755);
    ::chmod(shared.c_str(), 0777);
    ASSERT_EQ(::chown((dir / "runtime").c_str(), 64011, 64011), 0);
    ::chmod((dir / "runtime").c_str(), 0700);
    const fs::path settings = shared / "もけもけ光線.ini";
    std::ofstream(settings, std::ios::binary) << "[other]\r\nkey=value\r\n";
    ASSERT_EQ(::chown(settings.c_str(), 64011, 64011), 0);
    int held[2], done[2];
    ASSERT_EQ(::pipe(held), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        ::close(done[1]);
        if (::setgid(64012) != 0 || ::setuid(64012) != 0) ::_exit(1);
        const int fd = ::open((shared / ".もけもけ光線.ini.lock").c_str(), O_RDONLY | O_CREAT, 0644);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
        (void)::write(held[1], "x", 1);
        char byte;
        (void)::read(done[0], &byte, 1);
        ::_exit(0);
    }
    ::close(held[1]);
    ::close(done[0]);
    char byte;
    ASSERT_EQ(::read(held[0], &byte, 1), 1);
    const fs::path err = dir / "stderr.txt";
    const std::string cmd = "cd / && HOME='" + dir.string() + "' XDG_CONFIG_HOME='" + (dir / "config").string() +
                            "' XDG_RUNTIME_DIR='" + (dir / "runtime").string() +
                            "' timeout 5 setpriv --reuid=64011 --regid=64011 --clear-groups '" + MM_PROGRAM +
                            "' /x 2>'" + err.string() + "'";
    const int raw = std::system(cmd.c_str());
    ::close(done[1]);
    ::waitpid(holder, nullptr, 0);
    ::close(held[0]);
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1) << "(124: it waited)";
    // One line on the settings file (another says the shared folder's
    // password settings are ignored).
    std::istringstream said(slurp(err));
    std::vector<std::string> on_file;
    for (std::string line; std::getline(said, line);)
        if (line.find("もけもけ光線.ini") != std::string::npos) on_file.push_back(line);
    ASSERT_EQ(on_file.size(), 1u) << slurp(err);
    EXPECT_NE(on_file[0].find("is held by another user"), std::string::npos) << on_file[0];
    EXPECT_EQ(slurp(settings), "[other]\r\nkey=value\r\n");
    fs::remove_all(dir);
}

// A settings path longer than the system's longest path: the folders and
// the file are made, name by name, and the start says nothing false.
TEST(StartupProgram, ASettingsPathLongerThanTheSystemsLimitIsMadeAndNotReportedMissing) {
    const fs::path dir = fs::temp_directory_path() / ("mm-startup-long-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "runtime");
    ::chmod((dir / "runtime").c_str(), 0700);
    fs::path config = dir;
    for (int i = 0; i < 24; ++i) config /= std::string(200, static_cast<char>('a' + i % 26));
    ASSERT_GT(config.string().size(), 4096u);
    const fs::path err = dir / "stderr.txt";
    const std::string cmd = "cd / && XDG_CONFIG_HOME='" + config.string() + "' XDG_RUNTIME_DIR='" +
                            (dir / "runtime").string() + "' timeout 10 '" + MM_PROGRAM + "' /x 2>'" + err.string() +
                            "'";
    const int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    EXPECT_EQ(slurp(err), "");
    const auto made = read_file(config / "mokemoke" / "もけもけ光線.ini");
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->exists);
    EXPECT_NE(made->bytes.find("[RayStyle]"), std::string::npos);
    // remove_all goes by whole paths, too long here; rm walks from folder to folder.
    (void)std::system(("rm -rf '" + dir.string() + "'").c_str());
}

}  // namespace
}  // namespace mokemoke::qt

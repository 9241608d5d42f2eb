// What other clients and the desktop do to the program's windows, on a real
// X server: hosts that cannot hold a preview, hack windows that do not exist,
// a saver window destroyed or unmapped by someone else, and screens that
// change while the saver runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <fcntl.h>
#include <unistd.h>

#include "x_harness.h"
#include "support/guard_skip.h"

namespace mokemoke::qt::xtest {
namespace {

namespace fs = std::filesystem;

const std::string saver_title = "もけもけポルメナ光線";
const std::string preview_title = "もけもけプレビュー";

bool have_tool(const std::string& name) {
    return run_command({"sh", "-c", "command -v " + name + " >/dev/null"}, {}) == 0;
}

class OutsideChanges : public testing::Test {
protected:
    explicit OutsideChanges(int width = 640, int height = 480) : server(width, height), client(server.display()) {}

    void SetUp() override {
        ASSERT_TRUE(server.started()) << "Xvfb did not start";
        ASSERT_TRUE(client.connected());
    }

    std::vector<std::string> output_lines() const {
        std::ifstream in(rig.folder() / "output.log");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    std::string log() const {
        std::string text = "program output:\n";
        for (const auto& line : output_lines()) text += line + "\n";
        return text;
    }

    Process start(const std::vector<std::string>& args, const std::vector<std::string>& extra_environment = {}) {
        fs::remove(rig.folder() / "output.log");
        std::vector<std::string> argv{rig.program().string()};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<std::string> environment = rig.environment(server.display());
        environment.insert(environment.end(), extra_environment.begin(), extra_environment.end());
        return Process(argv, environment, rig.folder() / "output.log");
    }

    // A run that must end at once with status 2 and one line that says why.
    void expect_refused(const std::vector<std::string>& args, const std::vector<std::string>& environment = {},
                        const std::string& reason = {}) {
        Process run = start(args, environment);
        EXPECT_EQ(run.wait_exit(5s), std::optional<int>(2)) << log();
        const auto lines = output_lines();
        ASSERT_EQ(lines.size(), 1u) << log();
        EXPECT_TRUE(lines[0].starts_with("mokemoke: ")) << lines[0];
        if (!reason.empty()) {
            EXPECT_NE(lines[0].find(reason), std::string::npos) << lines[0];
        }
        EXPECT_TRUE(client.find_viewable(preview_title).empty());
        EXPECT_TRUE(client.find_viewable(saver_title).empty());
    }

    // The viewable window titled `title` that `fits`, once there is one.
    std::uint32_t wait_for_window(Process& process, const std::string& title,
                                  const std::function<bool(const Geometry&)>& fits) {
        return xtest::wait_for_window(client, process, title, fits);
    }

    // Pixels inside `area` that are neither black nor white (Xvfb's bare
    // root is a black and white weave; the saver's new parts are black).
    static long coloured(const Image& shot, Geometry area) {
        long n = 0;
        for (int y = area.y; y < area.y + area.height && y < shot.height; ++y)
            for (int x = area.x; x < area.x + area.width && x < shot.width; ++x)
                n += shot.at(x, y) != 0 && shot.at(x, y) != 0xFFFFFFu;
        return n;
    }

    XServer server;
    XClient client;
    SaverRig rig;
};

// A display that lets only the first connection of each run through to the
// real server and closes every later one at once, as a server that refuses
// a connection now and then: the program's own check of the display gets
// through, the toolkit's connection after it does not. It listens on the
// abstract socket name that libxcb tries first for display :N.
class FirstConnectionOnly {
public:
    explicit FirstConnectionOnly(const std::string& server_display) : server_(server_display.substr(1)) {
        for (int n = 700; n < 800 && listener_ < 0; ++n) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const sockaddr_un address = abstract_address(n);
            if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), address_length(address)) == 0 &&
                ::listen(fd, 8) == 0) {
                listener_ = fd;
                display_ = n;
            } else {
                ::close(fd);
            }
        }
        if (listener_ >= 0 && ::pipe2(stop_, O_CLOEXEC) == 0) thread_ = std::thread([this] { serve(); });
    }
    ~FirstConnectionOnly() {
        if (thread_.joinable()) {
            [[maybe_unused]] const auto written = ::write(stop_[1], "x", 1);
            thread_.join();
        }
        for (const int fd : {listener_, stop_[0], stop_[1]})
            if (fd >= 0) ::close(fd);
    }
    bool listening() const { return thread_.joinable(); }
    std::string display() const { return ":" + std::to_string(display_); }
    // The next connection is let through again.
    void reset() { let_through_ = true; }

private:
    static sockaddr_un abstract_address(int display) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string name = "/tmp/.X11-unix/X" + std::to_string(display);
        std::memcpy(address.sun_path + 1, name.data(), name.size());
        return address;
    }
    static socklen_t address_length(const sockaddr_un& address) {
        return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + std::strlen(address.sun_path + 1));
    }

    // Relays the connections it lets through; one thread, one poll.
    void serve() {
        std::vector<std::array<int, 2>> pairs;
        while (true) {
            std::vector<pollfd> fds{{stop_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
            for (const auto& p : pairs) fds.insert(fds.end(), {{p[0], POLLIN, 0}, {p[1], POLLIN, 0}});
            if (::poll(fds.data(), fds.size(), 1000) < 0) continue;
            if (fds[0].revents) break;
            std::vector<std::array<int, 2>> open;
            for (std::size_t i = 0; i < pairs.size(); ++i) {
                bool closed = false;
                for (int side = 0; side < 2; ++side) {
                    const pollfd& f = fds[2 + 2 * i + static_cast<std::size_t>(side)];
                    if (!(f.revents & (POLLIN | POLLHUP | POLLERR))) continue;
                    char buffer[65536];
                    const ssize_t n = ::read(f.fd, buffer, sizeof buffer);
                    closed |= n <= 0 || ::write(pairs[i][1 - side], buffer, static_cast<std::size_t>(n)) != n;
                }
                if (closed) ::close(pairs[i][0]), ::close(pairs[i][1]);
                else open.push_back(pairs[i]);
            }
            pairs = std::move(open);
            if (fds[1].revents & POLLIN) {
                const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                if (client < 0) continue;
                if (!let_through_.exchange(false)) {
                    ::close(client);
                    continue;
                }
                const int real = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                sockaddr_un address{};
                address.sun_family = AF_UNIX;
                const std::string path = "/tmp/.X11-unix/X" + server_;
                std::memcpy(address.sun_path, path.data(), path.size());
                if (::connect(real, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
                    pairs.push_back({client, real});
                } else {
                    ::close(real);
                    ::close(client);
                }
            }
        }
        for (const auto& p : pairs) ::close(p[0]), ::close(p[1]);
    }

    std::string server_;
    int listener_ = -1;
    int display_ = -1;
    int stop_[2] = {-1, -1};
    std::atomic<bool> let_through_{true};
    std::thread thread_;
};

// The display answered the program's check, then refused the toolkit: one
// line naming the display and status 1, never Qt's abort and its advice to
// reinstall.
TEST_F(OutsideChanges, AConnectionRefusedToTheToolkitIsOneLineAndStatusOne) {
    FirstConnectionOnly display(server.display());
    ASSERT_TRUE(display.listening());
    const std::uint32_t host = client.create_window(client.root(), {10, 10, 152, 112}, 0);
    const std::vector<std::vector<std::string>> modes = {
        {"/s"}, {"/c"}, {"--window"}, {"/a"}, {"/p", std::to_string(host)}, {"--window-id", std::to_string(host)},
    };
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode[0]);
        display.reset();
        fs::remove(rig.folder() / "output.log");
        std::vector<std::string> argv{rig.program().string()};
        argv.insert(argv.end(), mode.begin(), mode.end());
        std::vector<std::string> environment;
        for (const std::string& entry : rig.environment(server.display()))
            if (!entry.starts_with("DISPLAY=")) environment.push_back(entry);
        environment.push_back("DISPLAY=" + display.display());
        Process run(argv, environment, rig.folder() / "output.log");
        EXPECT_EQ(run.wait_exit(10s), std::optional<int>(1)) << log();
        const auto lines = output_lines();
        ASSERT_EQ(lines.size(), 1u) << log();
        EXPECT_EQ(lines[0], "mokemoke: no X display could be opened (DISPLAY=" + display.display() + ")");
    }
}

TEST_F(OutsideChanges, APreviewRefusesEveryHostThatCannotHoldIt) {
    // The root window would give a full-screen preview that no input ends.
    expect_refused({"/p", std::to_string(client.root())}, {}, "root window");
    const std::uint32_t input_only = client.create_input_only_window(client.root(), {10, 10, 100, 80});
    expect_refused({"/p", std::to_string(input_only)}, {}, "input-only");
    // A pixmap answers a geometry request as a window does.
    expect_refused({"/p", std::to_string(client.create_pixmap(100, 80))}, {}, "no such window");

    // The program's own windows, which would never go before it: its
    // toolkit's connection is the next client after this test's own (its
    // check of the display has come and gone before), so its windows have
    // the next resource base.
    const std::uint32_t next_base = client.resource_base() + 0x200000u;
    int own = 0;
    for (std::uint32_t id = next_base + 1; id <= next_base + 16; ++id) {
        SCOPED_TRACE(id);
        expect_refused({"/p", std::to_string(id)});
        const auto lines = output_lines();
        own += !lines.empty() && lines[0].find("own windows") != std::string::npos;
    }
    EXPECT_GT(own, 0) << "none of the toolkit's first windows was recognised as the program's own";
}

TEST_F(OutsideChanges, AHackGivenNoWindowSaysSoWithStatusTwo) {
    const std::uint32_t input_only = client.create_input_only_window(client.root(), {10, 10, 100, 80});
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> environment;
    };
    const Case cases[] = {
        {{"--window-id", "0xFFFFFFFF"}, {}},
        {{"--window-id", "12345"}, {}},
        {{"-window-id", std::to_string(input_only)}, {}},
        {{}, {"XSCREENSAVER_WINDOW=0xFFFFFFFF"}},
        {{"--root"}, {"XSCREENSAVER_WINDOW=12345"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.args.empty() ? std::string() : c.args.back()) +
                     (c.environment.empty() ? std::string() : " " + c.environment[0]));
        expect_refused(c.args, c.environment, "window 0x");
    }
}

// Another client destroys the saver's window, or unmaps the full-screen one:
// the process ends and its lock with it, so the next start runs.
TEST_F(OutsideChanges, TheSaverEndsWhenAnotherClientTakesItsWindowAway) {
    write_style(rig.settings_file(), [](RayStyle& s) { s.steps_per_tick = 1; });
    struct Case {
        const char* name;
        const char* mode;
        bool destroy;
    };
    const Case cases[] = {
        {"full screen destroyed", "/s", true},
        {"full screen unmapped", "/s", false},
        {"--window destroyed", "--window", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Process saver = start({c.mode});
        const std::uint32_t window = wait_for_window(saver, saver_title, [](const Geometry&) { return true; });
        ASSERT_NE(window, 0u) << log();
        std::this_thread::sleep_for(200ms);  // running, not just shown
        if (c.destroy) client.destroy_window(window);
        else client.unmap_window(window);
        EXPECT_EQ(saver.wait_exit(3s), std::optional<int>(0)) << log();
    }
    // The lock went with them.
    Process next = start({"/s"});
    EXPECT_NE(wait_for_window(next, saver_title, [](const Geometry& g) { return g.width == 640; }), 0u) << log();
    EXPECT_TRUE(next.running()) << log();
}

// A window on a desktop is unmapped when it is minimised; that is no end.
TEST_F(OutsideChanges, AWindowedSaverLivesOnWhenUnmapped) {
    write_style(rig.settings_file(), [](RayStyle& s) { s.steps_per_tick = 1; });
    Process saver = start({"--window"});
    const std::uint32_t window = wait_for_window(saver, saver_title, [](const Geometry&) { return true; });
    ASSERT_NE(window, 0u) << log();
    client.unmap_window(window);
    EXPECT_FALSE(saver.wait_exit(1s)) << log();
}

// A window manager that starts, replaces another or crashes takes the
// full-screen window into a frame or gives it back, which the server does
// by unmapping it: the saver runs on, covering the screen on top of
// everything, and a key still ends it.
TEST_F(OutsideChanges, TheFullScreenSaverOutlivesWindowManagers) {
    for (const char* tool : {"twm", "openbox"})
        if (!have_tool(tool)) MM_GUARD_SKIP(tool << " is not installed");
    write_style(rig.settings_file(), [](RayStyle& s) { s.steps_per_tick = 1; });
    const std::vector<std::string> display{"DISPLAY=" + server.display()};
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> managers;  // started in turn, each a second after the last
        bool crash;                                     // the last one is then killed
    };
    const Case cases[] = {
        {"twm starts", {{"twm"}}, false},
        {"openbox starts", {{"openbox"}}, false},
        {"openbox replaces openbox", {{"openbox"}, {"openbox", "--replace"}}, false},
        {"twm crashes", {{"twm"}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Process saver = start({"/s"});
        const std::uint32_t window = wait_for_window(saver, saver_title, [](const Geometry&) { return true; });
        ASSERT_NE(window, 0u) << log();
        std::this_thread::sleep_for(300ms);
        std::vector<Process> managers;
        for (const auto& argv : c.managers) {
            managers.emplace_back(argv, display);
            std::this_thread::sleep_for(1s);
        }
        if (c.crash) managers.back().signal(SIGKILL);
        std::this_thread::sleep_for(1s);
        ASSERT_TRUE(saver.running()) << log();
        const auto in_place = [&] {
            const auto g = client.root_geometry(window);
            if (!client.viewable(window) || !g || g->x != 0 || g->y != 0 || g->width != 640 || g->height != 480)
                return false;
            // Nothing on the screen above it (managers keep windows of their
            // own out of sight, above everything).
            const std::uint32_t frame = client.top_level(window);
            const auto stack = client.children(client.root());  // bottom first
            auto above = std::find(stack.begin(), stack.end(), frame);
            if (above == stack.end()) return false;
            for (++above; above != stack.end(); ++above) {
                const auto o = client.root_geometry(*above);
                if (client.viewable(*above) && o && o->x < 640 && o->y < 480 && o->x + o->width > 0 &&
                    o->y + o->height > 0)
                    return false;
            }
            return true;
        };
        EXPECT_TRUE(wait_until(in_place, 5s)) << "not full screen on top\n" << log();
        EXPECT_EQ(rig.xdotool(server.display(), {"key", "space"}), 0);
        EXPECT_EQ(saver.wait_exit(3s), std::optional<int>(0)) << log();
    }
}

// The screen's largest size is 1280 x 480; it starts as one 640 x 480 monitor.
class ChangingScreens : public OutsideChanges {
protected:
    ChangingScreens() : OutsideChanges(1280, 480) {}

    void SetUp() override {
        OutsideChanges::SetUp();
        if (!have_tool("xrandr")) MM_GUARD_SKIP("xrandr is not installed");
        ASSERT_EQ(xrandr({"--newmode", "640x480", "25", "640", "656", "752", "800", "480", "490", "492", "525"}), 0);
        ASSERT_EQ(xrandr({"--addmode", "screen", "640x480"}), 0);
        ASSERT_EQ(xrandr({"--output", "screen", "--mode", "640x480", "--fb", "640x480"}), 0);
    }

    int xrandr(const std::vector<std::string>& args) {
        std::vector<std::string> argv{"xrandr"};
        argv.insert(argv.end(), args.begin(), args.end());
        return run_command(argv, {"DISPLAY=" + server.display()});
    }

    bool wait_for_size(std::uint32_t window, int width, int height) {
        return wait_until(
            [&] {
                const auto g = client.geometry(window);
                return g && g->x == 0 && g->y == 0 && g->width == width && g->height == height;
            },
            5s);
    }
};

TEST_F(ChangingScreens, TheFullScreenSaverCoversTheScreensAsTheyChange) {
    // One pixel a step, so that the ray's whereabouts show on screen, 512
    // steps a second at the default pace; the pointer stays still wherever
    // the screen's edge moves.
    write_style(rig.settings_file(), [](RayStyle& s) {
        s.steps_per_tick = 8;
        s.speed = 32;
        s.speed_min = s.speed_max = 32;
        s.pen_width = s.width_min = s.width_max = 4;
        s.leave_painted = 0;
        s.trail_length = 64;
        s.mouse_sensitivity = 1000;
    });
    run_command({"xdotool", "mousemove", "5", "5"}, {"DISPLAY=" + server.display()});
    Process saver = start({"/s", "--seed", "7"});
    const std::uint32_t window =
        wait_for_window(saver, saver_title, [](const Geometry& g) { return g.width == 640 && g.height == 480; });
    ASSERT_NE(window, 0u) << log();

    // A second monitor beside the first gets a saver window of its own,
    // with a ray that draws on it; the first window stays on its monitor.
    ASSERT_EQ(xrandr({"--fb", "1280x480"}), 0);
    ASSERT_EQ(xrandr({"--setmonitor", "second", "640/169x480/127+640+0", "none"}), 0);
    const std::uint32_t second = wait_for_window(saver, saver_title, [](const Geometry& g) {
        return g.x == 640 && g.y == 0 && g.width == 640 && g.height == 480;
    });
    ASSERT_NE(second, 0u) << log();
    EXPECT_TRUE(wait_for_size(window, 640, 480)) << log();
    EXPECT_TRUE(wait_until([&] { return coloured(client.screenshot(), {640, 0, 640, 480}) > 50; }, 20s))
        << "no ray drew on the new monitor\n" << log();

    // Back to one monitor: its window goes, and the first ray stays in
    // view, drawing in every quarter of a second.
    ASSERT_EQ(xrandr({"--delmonitor", "second"}), 0);
    ASSERT_EQ(xrandr({"--fb", "640x480"}), 0);
    EXPECT_TRUE(wait_until([&] { return !client.viewable(second); }, 5s)) << log();
    ASSERT_TRUE(wait_for_size(window, 640, 480)) << log();
    Image before = client.screenshot();
    int quiet = 0;
    for (int i = 0; i < 16; ++i) {
        std::this_thread::sleep_for(250ms);
        const Image now = client.screenshot();
        long changed = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) changed += now.at(x, y) != before.at(x, y);
        quiet += changed == 0;
        before = now;
    }
    EXPECT_EQ(quiet, 0) << "the ray was out of sight in " << quiet << " of 16 quarter-seconds";
    EXPECT_TRUE(saver.running()) << log();
}

// What the start cannot get, under a plain user's limits or from a server
// that is stopped: it ends within a few seconds with one line and status 1,
// instead of a black window that ignores input and SIGTERM and keeps the
// lock. (Address-space limits are not for a sanitized build, whose shadow
// memory needs terabytes of it.)
TEST_F(OutsideChanges, WhatTheStartCannotGetEndsItWithOneLine) {
    if (::geteuid() != 0) MM_GUARD_SKIP("needs root to run the program as another user");
    constexpr unsigned user = 64011;
    const auto readable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                          fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(rig.folder(), readable);
    fs::permissions(rig.program(), readable);
    for (const char* own : {"config", "run"}) {
        fs::create_directories(rig.folder() / own);
        ASSERT_EQ(::chown((rig.folder() / own).c_str(), user, user), 0);
    }
    struct Case {
        const char* name;
        std::string limit;  // a ulimit option and value; empty: the server is stopped
    };
    std::vector<Case> cases{{"two tasks", "-u 2"}, {"a stopped server", ""}};
#if !defined(__SANITIZE_ADDRESS__)
    cases.push_back({"90 MB of address space", "-v 90000"});
    cases.push_back({"110 MB of address space", "-v 110000"});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(rig.folder() / "output.log");
        const std::string run = (c.limit.empty() ? "" : "ulimit " + c.limit + "; ") + "exec '" +
                                rig.program().string() + "' /s";
        if (c.limit.empty()) {
            ASSERT_EQ(::kill(server.pid(), SIGSTOP), 0);
        }
        // The leak check at the end needs a thread of its own, which these
        // limits (and the user's other processes) may not leave it.
        auto environment = rig.environment(server.display());
        environment.push_back("ASAN_OPTIONS=detect_leaks=0");
        Process saver({"setpriv", "--reuid=64011", "--regid=64011", "--clear-groups", "bash", "-c", run},
                      environment, rig.folder() / "output.log");
        const auto status = saver.wait_exit(8s);
        if (c.limit.empty()) ::kill(server.pid(), SIGCONT);
        EXPECT_EQ(status, std::optional<int>(1)) << log();
        const auto lines = output_lines();
        ASSERT_EQ(lines.size(), 1u) << log();
        EXPECT_TRUE(lines[0].starts_with("mokemoke: ")) << lines[0];
    }
    // Nothing was left holding the lock.
    Process next = start({"/s"});
    EXPECT_NE(wait_for_window(next, saver_title, [](const Geometry& g) { return g.width == 640; }), 0u) << log();
}

// The X server goes away while a mode runs: whichever connection notices
// first (the toolkit's, or the one --root and the preview ask their host's
// size on), the run ends with one line and status 1, never as a host that
// went.
TEST(ServerGone, EveryModeSaysSoWithStatusOne) {
    SaverRig rig;
    for (const char* mode : {"--root", "/s", "--window"}) {
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(std::string(mode) + " round " + std::to_string(round));
            auto server = std::make_unique<XServer>();
            ASSERT_TRUE(server->started());
            fs::remove(rig.folder() / "output.log");
            Process saver = rig.start(server->display(), {mode});
            std::this_thread::sleep_for(1s);
            ASSERT_TRUE(saver.running());
            server.reset();
            EXPECT_EQ(saver.wait_exit(5s), std::optional<int>(1));
            std::ifstream in(rig.folder() / "output.log");
            std::vector<std::string> lines;
            std::string all;
            for (std::string line; std::getline(in, line);) {
                lines.push_back(line);
                all += line + "\n";
            }
            EXPECT_EQ(lines.size(), 1u) << all;
        }
    }
}

// A monitor turned off or unplugged: the screen shrinks under the pointer
// and the server moves the pointer inside what is left. That is no jump of
// the mouse; the next real one still ends the saver, or closes the
// dialog's preview.
class ShrinkingScreen : public testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) MM_GUARD_SKIP("Xorg needs root here");
        server.emplace(XorgDummy{rig.folder() / "xorg.log"});
        if (!server->started()) MM_GUARD_SKIP("Xorg with the dummy driver did not start");
        client.emplace(server->display());
        ASSERT_TRUE(client->connected());
        ASSERT_EQ(xrandr({"--output", "DUMMY0", "--mode", "1920x1080", "--fb", "1920x1080"}), 0);
        write_style(rig.settings_file(), [](RayStyle& s) { s.steps_per_tick = 1; });
    }
    int xrandr(std::vector<std::string> args) {
        args.insert(args.begin(), "xrandr");
        return run_command(args, {"DISPLAY=" + server->display()});
    }
    int xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        return run_command(args, {"DISPLAY=" + server->display()});
    }
    // A viewable window titled `title` of this size.
    bool shown_at(const std::string& title, int width, int height) {
        for (const auto w : client->find_viewable(title)) {
            const auto g = client->geometry(w);
            if (g && g->width == width && g->height == height) return true;
        }
        return false;
    }

    SaverRig rig;
    std::optional<XServer> server;
    std::optional<XClient> client;
};

TEST_F(ShrinkingScreen, ThePointerTheServerMovesIsANewStartNotAJump) {
    ASSERT_EQ(xdotool({"mousemove", "960", "540"}), 0);
    Process saver = rig.start(server->display(), {"/s"});
    ASSERT_NE(wait_for_window(*client, saver, saver_title), 0u);
    std::this_thread::sleep_for(1s);  // running, its first moves long measured
    ASSERT_TRUE(saver.running());

    ASSERT_EQ(xrandr({"--output", "DUMMY0", "--mode", "800x600", "--fb", "800x600"}), 0);
    EXPECT_TRUE(wait_until([&] { return shown_at(saver_title, 800, 600); }, 5s));
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(saver.running()) << "the pointer the server moved ended the saver";
    ASSERT_EQ(xdotool({"mousemove", "100", "100"}), 0);
    EXPECT_EQ(saver.wait_exit(3s), std::optional<int>(0)) << "a real jump no longer ends it";
}

// Behind the settings dialog, the preview covers the primary monitor as it
// is now, and a real jump closes it while the dialog stays.
TEST_F(ShrinkingScreen, TheDialogsPreviewFollowsItAndOnlyARealJumpClosesIt) {
    Process dialog = rig.start(server->display(), {"/c"});
    const std::uint32_t window = wait_for_window(*client, dialog, "\u3000 もけもけ! ポルメナ光線 95");
    ASSERT_NE(window, 0u);
    const auto box = client->geometry(window);
    ASSERT_TRUE(box);

    // プレビュー lies at 8160, 6480 twips: the pointer stays on it.
    const int px = box->x + 544 + 8, py = box->y + 432 + 10;
    ASSERT_EQ(xdotool({"mousemove", std::to_string(px), std::to_string(py)}), 0);
    ASSERT_EQ(xdotool({"click", "1"}), 0);
    ASSERT_TRUE(wait_until([&] { return shown_at(saver_title, 1920, 1080); }, 5s)) << "the preview did not show";
    std::this_thread::sleep_for(1s);  // running, its first moves long measured

    // 640 x 480 leaves the pointer on the saver window, off the dialog.
    ASSERT_TRUE(std::min(px, 639) < box->x || std::min(py, 479) < box->y);
    ASSERT_EQ(xrandr({"--output", "DUMMY0", "--mode", "640x480", "--fb", "640x480"}), 0);
    EXPECT_TRUE(wait_until([&] { return shown_at(saver_title, 640, 480); }, 5s))
        << "the preview did not follow the screen";
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(shown_at(saver_title, 640, 480)) << "the pointer the server moved closed the preview";

    ASSERT_EQ(xdotool({"mousemove", "20", "20"}), 0);
    EXPECT_TRUE(wait_until([&] { return client->find_viewable(saver_title).empty(); }, 3s))
        << "a real jump no longer closes the preview";
    EXPECT_TRUE(dialog.running());
    dialog.signal(SIGTERM);
    EXPECT_EQ(dialog.wait_exit(3s), std::optional<int>(0));
}

// Three monitors turned off one by one while /s runs, the pointer on one
// of them: each that goes off under the pointer has the server move it to
// another, and the last leaves a 64 x 64 screen with the pointer in its
// corner. None of those moves is a jump; the saver follows the screens to a
// monitor turned on again, and a real jump there still ends it.
TEST(MonitorsTurnedOff, TheServersPointerMovesNeverEndTheSaverARealJumpStillDoes) {
    if (::geteuid() != 0) MM_GUARD_SKIP("Xorg needs root here");
    struct Case {
        const char* name;
        int pointer_x;  // the pointer's place at the start, on the monitors' row
        std::array<const char*, 3> off_order;
    };
    // DUMMY0 1024 x 768 (primary), DUMMY1 800 x 600 and DUMMY2 640 x 480 side by side.
    const std::array<Case, 3> cases{{
        {"the primary's pointer, the others first", 512, {"DUMMY2", "DUMMY1", "DUMMY0"}},
        {"the primary under the pointer first", 512, {"DUMMY0", "DUMMY1", "DUMMY2"}},
        {"each under the pointer in turn", 2144, {"DUMMY2", "DUMMY1", "DUMMY0"}},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaverRig rig;
        XServer server(XorgDummy{rig.folder() / "xorg.log"});
        if (!server.started()) MM_GUARD_SKIP("Xorg with the dummy driver did not start");
        XClient client(server.display());
        ASSERT_TRUE(client.connected());
        const std::vector<std::string> display{"DISPLAY=" + server.display()};
        const auto xrandr = [&](std::vector<std::string> args) {
            args.insert(args.begin(), "xrandr");
            return run_command(args, display);
        };
        for (const char* output : {"DUMMY1", "DUMMY2"})
            for (const char* mode : {"800x600", "640x480"}) ASSERT_EQ(xrandr({"--addmode", output, mode}), 0);
        ASSERT_EQ(xrandr({"--fb", "2464x768", "--output", "DUMMY0", "--mode", "1024x768", "--pos", "0x0",
                          "--primary", "--output", "DUMMY1", "--mode", "800x600", "--pos", "1024x0", "--output",
                          "DUMMY2", "--mode", "640x480", "--pos", "1824x0"}),
                  0);
        ASSERT_EQ(run_command({"xdotool", "mousemove", std::to_string(c.pointer_x), "240"}, display), 0);
        write_style(rig.settings_file(), [](RayStyle& s) { s.steps_per_tick = 1; });
        Process saver = rig.start(server.display(), {"/s"});
        const auto windows_become = [&](std::size_t n) {
            return wait_until([&] { return client.find_viewable(saver_title).size() == n || !saver.running(); },
                              5s) &&
                   saver.running();
        };
        ASSERT_TRUE(windows_become(3)) << "not a saver window on each monitor";
        std::this_thread::sleep_for(1s);  // running, its first moves long measured

        std::size_t on = 3;
        for (const char* output : c.off_order) {
            SCOPED_TRACE(std::string(output) + " off");
            ASSERT_EQ(xrandr({"--output", output, "--off"}), 0);
            --on;
            // The process's own window stays when no monitor is left.
            EXPECT_TRUE(windows_become(std::max<std::size_t>(on, 1)));
            std::this_thread::sleep_for(500ms);
            ASSERT_TRUE(saver.running()) << "the pointer the server moved ended the saver";
        }
        const auto root = client.geometry(client.root());
        ASSERT_TRUE(root);
        EXPECT_EQ(root->width, 64);
        EXPECT_EQ(root->height, 64);

        ASSERT_EQ(xrandr({"--output", "DUMMY1", "--mode", "800x600", "--pos", "0x0", "--primary"}), 0);
        EXPECT_TRUE(wait_until(
            [&] {
                const auto w = client.find_viewable(saver_title);
                const auto g = w.size() == 1 ? client.geometry(w[0]) : std::nullopt;
                return g && g->width == 800 && g->height == 600;
            },
            5s))
            << "the saver did not follow the monitor turned on";
        std::this_thread::sleep_for(500ms);
        ASSERT_TRUE(saver.running());
        ASSERT_EQ(run_command({"xdotool", "mousemove", "400", "300"}, display), 0);
        EXPECT_EQ(saver.wait_exit(3s), std::optional<int>(0)) << "a real jump no longer ends it";
    }
}

}  // namespace
}  // namespace mokemoke::qt::xtest

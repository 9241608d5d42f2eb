// What the real-window tests need: a private Xvfb server, the program run
// from a copy in a temporary folder (so its settings file, lock and desktop
// settings stay there), a small X client for windows and screenshots, and
// xdotool for input. Every wait is bounded; every process started here is
// killed when its holder goes.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "core/settings/ray_style.h"

namespace mokemoke::qt::xtest {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Polls `ready` every 20 ms until it is true or `timeout` has passed.
bool wait_until(const std::function<bool()>& ready, std::chrono::milliseconds timeout);

// A fresh folder, removed with its contents afterwards.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A child process; killed (SIGKILL) and reaped when still running at the end.
class Process {
public:
    Process() = default;
    // Starts `argv` with these environment entries added ("NAME=value").
    Process(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            const std::filesystem::path& output_file = "/dev/null");
    ~Process();
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;

    pid_t pid() const { return pid_; }
    bool running();
    // The exit status once it has ended within `timeout`; -1 for a death
    // by signal; nullopt while it runs.
    std::optional<int> wait_exit(std::chrono::milliseconds timeout);
    // The signal that ended it, once it has ended; 0 when it exited.
    int killed_by() const { return killed_by_; }
    void signal(int sig);

private:
    void reap(int status);
    void kill_and_reap();
    pid_t pid_ = -1;
    std::optional<int> status_;
    int killed_by_ = 0;
};

// Runs a command to its end (at most 10 s); its exit status.
int run_command(const std::vector<std::string>& argv, const std::vector<std::string>& environment);

// Xorg with its dummy driver, whose screen RandR can change as a real
// monitor's changes (Xvfb's cannot): one output, DUMMY0, at 1600 x 1200.
struct XorgDummy {
    std::filesystem::path log_file;
};

// Xvfb on a display number of its own choosing (-displayfd).
class XServer {
public:
    // `tcp`: it also listens on TCP, as display_over_tcp() reaches it.
    explicit XServer(int width = 640, int height = 480, bool tcp = false);
    // Xorg, as above; not started() when Xorg or its dummy driver is missing.
    explicit XServer(const XorgDummy& xorg);
    ~XServer();
    bool started() const { return display_ >= 0; }
    std::string display() const { return ":" + std::to_string(display_); }
    std::string display_over_tcp() const { return "127.0.0.1:" + std::to_string(display_); }
    pid_t pid() const { return process_.pid(); }

private:
    void start(std::vector<std::string> argv);
    Process process_;
    int display_ = -1;
};

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFFu; }
};

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

// A test's own connection to the server.
class XClient {
public:
    explicit XClient(const std::string& display);
    ~XClient();
    bool connected() const { return connection_ != nullptr; }
    std::uint32_t root() const { return root_; }

    // A mapped window with this background; override-redirect unless managed.
    std::uint32_t create_window(std::uint32_t parent, Geometry g, std::uint32_t rgb);
    void destroy_window(std::uint32_t window);
    void unmap_window(std::uint32_t window);
    std::uint32_t create_pixmap(int width, int height);
    // The first resource id of this connection; another client's ids differ
    // from it above the server's resource mask.
    std::uint32_t resource_base() const;
    // An input-only window, which has no pixels of its own.
    std::uint32_t create_input_only_window(std::uint32_t parent, Geometry g);
    void resize_window(std::uint32_t window, int width, int height);
    void set_title(std::uint32_t window, const std::string& title);
    // A pixmap of the root's depth filled with one colour, left in the
    // window's _SCREENSAVER_SCREENSHOT property as xscreensaver does.
    void set_screenshot_property(std::uint32_t window, int width, int height, std::uint32_t rgb);

    // WM_DELETE_WINDOW sent to the window, as a window manager's close button does.
    void request_close(std::uint32_t window);
    // _NET_ACTIVE_WINDOW on the root window, as a window manager sets it.
    void set_active_window(std::uint32_t window);
    // The window's WM_TRANSIENT_FOR, 0 when it has none.
    std::uint32_t transient_for(std::uint32_t window);
    std::optional<Geometry> geometry(std::uint32_t window);
    // The window's place on the root window, whatever frames hold it.
    std::optional<Geometry> root_geometry(std::uint32_t window);
    // The child of the root that holds the window (a manager's frame, or
    // the window itself); 0 when it is gone.
    std::uint32_t top_level(std::uint32_t window);
    std::vector<std::uint32_t> children(std::uint32_t window);
    bool viewable(std::uint32_t window);
    std::string title(std::uint32_t window);
    // Viewable windows anywhere below `window` whose title is `title`.
    std::vector<std::uint32_t> find_viewable(const std::string& title);

    Image screenshot();
    void sync();

private:
    void collect(std::uint32_t window, const std::string& title, std::vector<std::uint32_t>& out);
    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint32_t visual_ = 0;
};

// The viewable window titled `title` that `fits` (any, when not given), once
// there is one; 0 when none came within `timeout` or `process` ended first.
std::uint32_t wait_for_window(XClient& client, Process& process, const std::string& title,
                              const std::function<bool(const Geometry&)>& fits = {},
                              std::chrono::milliseconds timeout = 10s);

// The program under test, copied into a folder of its own with HOME,
// XDG_CONFIG_HOME, XDG_CONFIG_DIRS and XDG_RUNTIME_DIR inside it. The
// folder is root's when the tests run as root, a system folder: the
// program then keeps the user's own settings file in XDG_CONFIG_HOME.
class SaverRig {
public:
    SaverRig();
    const std::filesystem::path& folder() const { return temp_.path(); }
    std::filesystem::path program() const;
    // The settings file a run as the user of the tests uses.
    std::filesystem::path settings_file() const;
    // The administrator's default set, in XDG_CONFIG_DIRS.
    std::filesystem::path default_set() const;
    std::filesystem::path desktop_settings() const;
    // The environment every process of this rig gets.
    std::vector<std::string> environment(const std::string& display) const;

    Process start(const std::string& display, const std::vector<std::string>& args) const;
    // xdotool with these arguments; its exit status.
    int xdotool(const std::string& display, const std::vector<std::string>& args) const;

private:
    TempFolder temp_;
};

// Writes the record with these changes as "RayStyle" before the first run.
void write_style(const std::filesystem::path& settings_file, const std::function<void(RayStyle&)>& edit);

}  // namespace mokemoke::qt::xtest

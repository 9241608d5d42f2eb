/*
 * Runs programs under a private X server and lets a test drive and inspect their windows over XCB.
 * XServer launches the server through Process and learns its display number from a pipe; XClient
 * then connects to a display to create, change, search and capture windows. SaverRig supplies a
 * temporary folder holding a copy of the program and its settings paths, and starts children whose
 * environment points there. Waiting is done by polling against deadlines, so a stuck child or
 * server ends as a failed result and not as a hang. Destructors end the children and close the
 * connection.
 */
#include "x_harness.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "core/settings/settings_file.h"

extern char** environ;

namespace mokemoke::qt::xtest {

namespace fs = std::filesystem;

// The condition is tested before the deadline, so it runs at least once even with a zero timeout,
// and once more after the last sleep. The time spent inside the condition is not bounded here.
bool wait_until(const std::function<bool()>& ready, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    while (true) {
        if (ready()) return true;
        if (Clock::now() >= end) return false;
        std::this_thread::sleep_for(20ms);
    }
}

// Returns 0 on timeout, or when the process ends without a fitting window having been seen. An
// empty fits accepts any geometry.
std::uint32_t wait_for_window(XClient& client, Process& process, const std::string& title,
                              const std::function<bool(const Geometry&)>& fits, std::chrono::milliseconds timeout) {
    std::uint32_t found = 0;
    wait_until(
        [&] {
            for (const auto w : client.find_viewable(title)) {
                const auto g = client.geometry(w);
                // There is no break, so the last match wins. The server lists siblings from bottom
                // to top, which makes that the uppermost one among siblings.
                if (g && (!fits || fits(*g))) found = w;
            }
            // A dead process can't open a window any more, so its exit ends the wait early.
            return found != 0 || !process.running();
        },
        timeout);
    return found;
}

TempFolder::TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "mm-saver-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so pattern holds the real folder name
    // afterwards and must be a writable buffer.
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

namespace {

// What of the caller's environment a child must not see: its display, its
// toolkit's settings (platform, scale, style) and its locale. A child gets
// the test's own, and C.UTF-8 unless the test names a locale.
bool callers_own(const std::string& name) {
    return name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "XSCREENSAVER_WINDOW" ||
           name.starts_with("QT_") || name.starts_with("LC_") || name == "LANG" || name == "LANGUAGE";
}

// Inherited entries survive unless the caller names the same variable or callers_own rejects them.
// With extra = {"HOME=/t"}, the inherited HOME is dropped and HOME=/t is appended, so the name
// does not appear twice.
std::vector<std::string> merged_environment(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& x : extra) replaced |= x.substr(0, x.find('=')) == name;
        if (!replaced && !callers_own(name)) env.push_back(entry);
    }
    const bool names_locale = std::any_of(extra.begin(), extra.end(), [](const std::string& x) {
        return x.starts_with("LC_") || x.starts_with("LANG=") || x.starts_with("LANGUAGE=");
    });
    // LC_ALL overrides LANG and the other LC_ variables, so adding it when the test names a locale
    // would cancel the test's choice.
    if (!names_locale) env.push_back("LC_ALL=C.UTF-8");
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// Builds the null-terminated array that exec-style calls expect. The pointers lead into texts,
// which must outlive the result and stay unmodified while it is used.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (auto& t : texts) out.push_back(t.data());
    out.push_back(nullptr);
    return out;
}

// The atom of NAME, or XCB_ATOM_NONE when the server gives none.
xcb_atom_t intern_atom(xcb_connection_t* connection, const char* name) {
    // The 0 is only_if_exists, so the server creates a missing atom instead of answering with
    // none.
    auto* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

}  // namespace

Process::Process(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 const fs::path& output_file) {
    // Local copies give posix_spawnp writable strings. They may die with this constructor, because
    // the child has its own memory once the call has succeeded.
    std::vector<std::string> args = argv;
    std::vector<std::string> env = merged_environment(environment);
    auto arg_pointers = pointers(args);
    auto env_pointers = pointers(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Append mode lets several children started with the same file add to it without erasing
    // earlier output.
    posix_spawn_file_actions_addopen(&actions, 1, output_file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    // File actions run in order: descriptor 1 must already be the output file when it is
    // duplicated to 2, so that stderr lands there too.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // The p variant searches PATH, so bare names such as "Xvfb" work. After a failed start pid_ is
    // -1 and status_ stays empty, which running() reports as not running.
    if (posix_spawnp(&pid_, args[0].c_str(), &actions, nullptr, arg_pointers.data(), env_pointers.data()) != 0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
}

Process::~Process() { kill_and_reap(); }

void Process::kill_and_reap() {
    // A set status_ means the child has been reaped and its pid may already belong to another
    // process, so it must not be signalled. The blocking waitpid after SIGKILL leaves no zombie.
    if (pid_ > 0 && !status_) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    pid_ = -1;
}

Process::Process(Process&& other) noexcept
    : pid_(other.pid_), status_(other.status_), killed_by_(other.killed_by_) {
    // Ownership of the child moves along; with pid_ at -1 the source's destructor neither kills
    // nor waits.
    other.pid_ = -1;
}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        // The child held so far is ended before its pid is overwritten, otherwise nobody could
        // reap it. The self-assignment test above keeps an object from killing its own child.
        kill_and_reap();
        pid_ = other.pid_;
        status_ = other.status_;
        killed_by_ = other.killed_by_;
        other.pid_ = -1;
    }
    return *this;
}

// Splits a raw wait status. An exit with code 3 gives status_ 3 and killed_by_ 0; a death by
// SIGKILL gives status_ -1 and killed_by_ 9.
void Process::reap(int status) {
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    killed_by_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

// Besides answering, this collects the exit status. A child can be reaped once, so the result is
// kept in status_ and later calls return before reaching waitpid.
bool Process::running() {
    if (pid_ <= 0 || status_) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        reap(status);
        return false;
    }
    return true;
}

// An empty result means the timeout passed or the child was never started. On timeout the child
// keeps running until it is signalled or its Process is destroyed.
std::optional<int> Process::wait_exit(std::chrono::milliseconds timeout) {
    wait_until([&] { return !running(); }, timeout);
    return status_;
}

void Process::signal(int sig) {
    // Asking running() first reaps a child that has already ended, so the signal is not sent to a
    // stale pid.
    if (running()) ::kill(pid_, sig);
}

// Returns the exit code, -1 when a signal ended the command, or -2 when it did not start or
// outlasted 10 seconds. In the last case p's destructor kills it on return.
int run_command(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
    Process p(argv, environment);
    const auto status = p.wait_exit(10s);
    return status ? *status : -2;
}

// The screen argument is width, height and depth: 800 and 600 become "800x600x24". With -noreset
// the server keeps its state when the last client disconnects.
XServer::XServer(int width, int height, bool tcp) {
    start({"Xvfb", "-screen", "0", std::to_string(width) + "x" + std::to_string(height) + "x24",
           tcp ? "-listen" : "-nolisten", "tcp", "-noreset"});
}

XServer::XServer(const XorgDummy& xorg) {
    // Without a readable dummy driver no server is started, and the object is left without a
    // process.
    if (::access("/usr/lib/xorg/modules/drivers/dummy_drv.so", R_OK) != 0) return;
    start({"Xorg", "-config", MM_XORG_DUMMY_CONF, "-noreset", "-nolisten", "tcp", "-logfile", xorg.log_file.string()});
}

// Starts the server with -displayfd and waits for the display number.
void XServer::start(std::vector<std::string> argv) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    // The write end must survive exec in the server.
    const int keep = ::fcntl(fds[1], F_DUPFD, 10);
    // Inserted right after the program name, giving for example {"Xvfb", "-displayfd", "10",
    // "-screen", ...}.
    argv.insert(argv.begin() + 1, {"-displayfd", std::to_string(keep)});
    // Both write ends are closed in this process right after the start. If one stayed open, the
    // read below could not see end of file when the server dies, and the loop would run its full
    // 10 seconds.
    process_ = Process(argv, {});
    ::close(keep);
    ::close(fds[1]);
    std::string text;
    const auto end = Clock::now() + 10s;
    // The number may arrive in pieces, so reading goes on until the newline. Polling in 100 ms
    // slices lets the deadline be checked in between.
    while (Clock::now() < end && text.find('\n') == std::string::npos) {
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, 100) > 0) {
            char buf[16];
            const ssize_t n = ::read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            text.append(buf, static_cast<std::size_t>(n));
        }
    }
    ::close(fds[0]);
    // The newline proves the number is complete: "12\n" gives 12, while a lone "1" might be a
    // cut-off 12 and is ignored.
    if (text.find('\n') != std::string::npos) display_ = std::atoi(text.c_str());
}

// SIGTERM gives the server up to 3 seconds to shut down in order; if it is still alive then, the
// destructor of process_ kills it.
XServer::~XServer() { process_.signal(SIGTERM), process_.wait_exit(3s); }

// Retries for up to 5 seconds, since a server may not accept connections yet. If that fails,
// connection_ stays null, and the other methods must not be called.
XClient::XClient(const std::string& display) {
    const auto end = Clock::now() + 5s;
    while (Clock::now() < end) {
        connection_ = xcb_connect(display.c_str(), nullptr);
        if (!xcb_connection_has_error(connection_)) break;
        // xcb_connect returns an object even on failure, and that object has to be released before
        // the next try.
        xcb_disconnect(connection_);
        connection_ = nullptr;
        std::this_thread::sleep_for(50ms);
    }
    if (!connection_) return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    root_ = screen->root;
    visual_ = screen->root_visual;
}

XClient::~XClient() {
    if (connection_) xcb_disconnect(connection_);
}

std::uint32_t XClient::create_window(std::uint32_t parent, Geometry g, std::uint32_t rgb) {
    const std::uint32_t window = xcb_generate_id(connection_);
    // Values must follow the bit order of the mask: background pixel first, then
    // override-redirect. The 1 keeps a window manager from placing or framing the window.
    const std::uint32_t values[] = {rgb, 1};
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, parent, static_cast<std::int16_t>(g.x),
                      static_cast<std::int16_t>(g.y), static_cast<std::uint16_t>(g.width),
                      static_cast<std::uint16_t>(g.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, visual_,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(connection_, window);
    // Waiting here means the window exists on the server when its id is returned, so another
    // client can use it at once.
    sync();
    return window;
}

void XClient::destroy_window(std::uint32_t window) {
    xcb_destroy_window(connection_, window);
    sync();
}

void XClient::unmap_window(std::uint32_t window) {
    xcb_unmap_window(connection_, window);
    sync();
}

std::uint32_t XClient::create_pixmap(int width, int height) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    const std::uint32_t pixmap = xcb_generate_id(connection_);
    xcb_create_pixmap(connection_, screen->root_depth, pixmap, root_, static_cast<std::uint16_t>(width),
                      static_cast<std::uint16_t>(height));
    sync();
    return pixmap;
}

// Ids generated on this connection share this base, so it shows which client a window belongs to.
std::uint32_t XClient::resource_base() const { return xcb_get_setup(connection_)->resource_id_base; }

std::uint32_t XClient::create_input_only_window(std::uint32_t parent, Geometry g) {
    const std::uint32_t window = xcb_generate_id(connection_);
    // An input-only window must have depth 0 and border 0 and takes no background, otherwise the
    // server rejects the request.
    xcb_create_window(connection_, 0, window, parent, static_cast<std::int16_t>(g.x), static_cast<std::int16_t>(g.y),
                      static_cast<std::uint16_t>(g.width), static_cast<std::uint16_t>(g.height), 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_map_window(connection_, window);
    sync();
    return window;
}

void XClient::resize_window(std::uint32_t window, int width, int height) {
    const std::uint32_t values[] = {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
    xcb_configure_window(connection_, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    sync();
}

// Writes WM_NAME alone; title() prefers _NET_WM_NAME, so a window that has both still reports the
// other text.
void XClient::set_title(std::uint32_t window, const std::string& title) {
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(title.size()), title.data());
    sync();
}

// Fills a pixmap with one colour and names it in a property of the window. The property stores
// just the id, so the pixmap must stay allocated while somebody may read it; it goes away when
// this connection closes.
void XClient::set_screenshot_property(std::uint32_t window, int width, int height, std::uint32_t rgb) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    const std::uint32_t pixmap = xcb_generate_id(connection_);
    xcb_create_pixmap(connection_, screen->root_depth, pixmap, root_, static_cast<std::uint16_t>(width),
                      static_cast<std::uint16_t>(height));
    const std::uint32_t gc = xcb_generate_id(connection_);
    const std::uint32_t values[] = {rgb};
    xcb_create_gc(connection_, gc, pixmap, XCB_GC_FOREGROUND, values);
    const xcb_rectangle_t all{0, 0, static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height)};
    xcb_poly_fill_rectangle(connection_, pixmap, gc, 1, &all);
    if (const xcb_atom_t atom = intern_atom(connection_, "_SCREENSAVER_SCREENSHOT"))
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom, XCB_ATOM_PIXMAP, 32, 1, &pixmap);
    sync();
}

// Sends the polite close message that a window manager would send. The receiving program decides
// what to do, so the window may still exist on return.
void XClient::request_close(std::uint32_t window) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = intern_atom(connection_, "WM_PROTOCOLS");
    event.data.data32[0] = intern_atom(connection_, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    sync();
}

// Sets the root property directly, as a window manager does, and does not change the input focus.
void XClient::set_active_window(std::uint32_t window) {
    if (const xcb_atom_t atom = intern_atom(connection_, "_NET_ACTIVE_WINDOW"))
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_, atom, XCB_ATOM_WINDOW, 32, 1, &window);
    sync();
}

// Returns 0 when the window is gone or the property is missing or of another type. The requested
// length of 1 counts 32-bit units, hence the test for 4 bytes.
std::uint32_t XClient::transient_for(std::uint32_t window) {
    auto* reply = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    std::uint32_t owner = 0;
    if (reply && xcb_get_property_value_length(reply) >= 4)
        std::memcpy(&owner, xcb_get_property_value(reply), 4);
    std::free(reply);
    return owner;
}

// The server handles one connection's requests in order, so a reply to this cheap query shows that
// those sent before it have been processed.
void XClient::sync() { std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); }

// The position is relative to the parent; an empty result means the server gave no reply, as for a
// destroyed window.
std::optional<Geometry> XClient::geometry(std::uint32_t window) {
    auto* reply = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
    if (!reply) return std::nullopt;
    Geometry g{reply->x, reply->y, reply->width, reply->height};
    std::free(reply);
    return g;
}

std::optional<Geometry> XClient::root_geometry(std::uint32_t window) {
    auto g = geometry(window);
    if (!g) return std::nullopt;
    // Translates the window's own origin into root coordinates. Without borders, a child at 10,20
    // inside a top-level window at 100,50 yields 110,70. The window can vanish after the first
    // query, so this reply is checked as well.
    auto* reply = xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr);
    if (!reply) return std::nullopt;
    g->x = reply->dst_x;
    g->y = reply->dst_y;
    std::free(reply);
    return g;
}

// Climbs until the parent is the root. For root > frame > content, passing content returns the
// frame. The root itself, a vanished window or more than 16 steps give 0.
std::uint32_t XClient::top_level(std::uint32_t window) {
    for (int depth = 0; depth < 16; ++depth) {
        auto* reply = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr);
        if (!reply) return 0;
        const std::uint32_t parent = reply->parent;
        std::free(reply);
        if (parent == root_) return window;
        window = parent;
    }
    return 0;
}

std::vector<std::uint32_t> XClient::children(std::uint32_t window) {
    std::vector<std::uint32_t> out;
    auto* reply = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr);
    if (!reply) return out;
    const xcb_window_t* c = xcb_query_tree_children(reply);
    // The ids live inside the reply, so they are copied before it is freed.
    out.assign(c, c + xcb_query_tree_children_length(reply));
    std::free(reply);
    return out;
}

bool XClient::viewable(std::uint32_t window) {
    auto* reply = xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr);
    if (!reply) return false;
    // Viewable means that the window and its ancestors are mapped; a mapped child of an unmapped
    // parent does not count.
    const bool v = reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return v;
}

std::string XClient::title(std::uint32_t window) {
    std::string out;
    // The order sets the preference: _NET_WM_NAME first, then WM_NAME if the former is missing or
    // empty.
    const xcb_atom_t properties[] = {intern_atom(connection_, "_NET_WM_NAME"), xcb_atom_t{XCB_ATOM_WM_NAME}};
    for (const xcb_atom_t property : properties) {
        if (property == XCB_ATOM_NONE) continue;
        auto* reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
        if (reply && xcb_get_property_value_length(reply) > 0) {
            out.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply)));
            std::free(reply);
            break;
        }
        std::free(reply);
    }
    return out;
}

// Walks the tree depth first and adds exact title matches. It descends into children that don't
// match too, since a window manager may have put the wanted window inside a frame. A window that
// vanishes midway merely contributes nothing.
void XClient::collect(std::uint32_t window, const std::string& title, std::vector<std::uint32_t>& out) {
    for (const std::uint32_t child : children(window)) {
        if (viewable(child) && this->title(child) == title) out.push_back(child);
        collect(child, title, out);
    }
}

std::vector<std::uint32_t> XClient::find_viewable(const std::string& title) {
    std::vector<std::uint32_t> out;
    collect(root_, title, out);
    return out;
}

// Captures the root window, so the result shows what is on screen, overlaps included. If a query
// fails the image is returned as constructed.
Image XClient::screenshot() {
    Image image;
    const auto g = geometry(root_);
    if (!g) return image;
    auto* reply = xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, 0, 0, static_cast<std::uint16_t>(g->width),
                      static_cast<std::uint16_t>(g->height), ~0u),
        nullptr);
    if (!reply) return image;
    image.width = g->width;
    image.height = g->height;
    image.pixels.resize(static_cast<std::size_t>(g->width) * g->height);
    // Counts 4 bytes per pixel: 800 by 600 is 480000 pixels or 1920000 bytes. Taking the smaller
    // size keeps the copy within both buffers.
    const std::size_t bytes = std::min<std::size_t>(image.pixels.size() * 4,
                                                    static_cast<std::size_t>(xcb_get_image_data_length(reply)));
    std::memcpy(image.pixels.data(), xcb_get_image_data(reply), bytes);
    std::free(reply);
    return image;
}

// The copy and its config and run folders lie in the rig's folder, giving each rig its own set.
// The filesystem calls throw on failure.
SaverRig::SaverRig() {
    fs::copy_file(MM_PROGRAM, program());
    fs::permissions(program(), fs::perms::owner_all);
    fs::create_directories(folder() / "config");
    fs::create_directories(folder() / "run");
    fs::permissions(folder() / "config", fs::perms::owner_all);
    // A runtime directory is expected to be accessible to its owner alone.
    fs::permissions(folder() / "run", fs::perms::owner_all);
}

fs::path SaverRig::program() const { return folder() / "mokemoke"; }
fs::path SaverRig::settings_file() const { return folder() / "config" / "mokemoke" / "もけもけ光線.ini"; }
// This path lies under XDG_CONFIG_DIRS, the system-wide defaults, whereas settings_file() lies
// under XDG_CONFIG_HOME, the user's own. Both must agree with environment().
fs::path SaverRig::default_set() const { return folder() / "xdg" / "mokemoke" / "もけもけ光線.ini"; }
fs::path SaverRig::desktop_settings() const { return folder() / "config" / "mokemoke" / "desktop.ini"; }

std::vector<std::string> SaverRig::environment(const std::string& display) const {
    return {"DISPLAY=" + display, "HOME=" + folder().string(), "XDG_CONFIG_HOME=" + (folder() / "config").string(),
            "XDG_CONFIG_DIRS=" + (folder() / "xdg").string(), "XDG_RUNTIME_DIR=" + (folder() / "run").string(),
            // A sanitizer build's program brings its own leak suppressions:
            // every mode run here must end clean without help.
            "QT_QPA_PLATFORM=xcb"};
}

// Runs started from one rig share output.log and append to it. The returned Process owns the child
// and kills it when destroyed.
Process SaverRig::start(const std::string& display, const std::vector<std::string>& args) const {
    std::vector<std::string> argv{program().string()};
    argv.insert(argv.end(), args.begin(), args.end());
    return Process(argv, environment(display), folder() / "output.log");
}

int SaverRig::xdotool(const std::string& display, const std::vector<std::string>& args) const {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_command(argv, environment(display));
}

// Starts from a default style, so edit needs to set just the fields that matter to the test.
void write_style(const fs::path& settings_file, const std::function<void(RayStyle&)>& edit) {
    RayStyle style;
    edit(style);
    fs::create_directories(settings_file.parent_path());
    SettingsFile file(settings_file);
    // ASSERT_TRUE returns from the enclosing function, which must therefore be void. The caller
    // carries on after a failed save unless it checks for the failure.
    ASSERT_TRUE(file.save_style(style, "RayStyle"));
}

}  // namespace mokemoke::qt::xtest

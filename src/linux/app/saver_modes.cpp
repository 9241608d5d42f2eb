#include "linux/app/saver_modes.h"

#include <QApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "linux/dialog/settings_dialog.h"
#include "linux/desktop/desktop_change_watch.h"
#include "linux/desktop/hack_loop.h"
#include "linux/desktop/monitor_savers.h"
#include "linux/desktop/password_dialogs.h"
#include "linux/desktop/quit_signals.h"
#include "linux/desktop/saver_session.h"
#include "linux/desktop/x11_display.h"
#include "linux/desktop/x11_window_watch.h"
#include "linux/app/toolkit_start.h"
#include "linux/dialog_boxes/dialog_boxes.h"
#include "core/dialog_model/preview_life.h"
#include "core/engine/preview_scale.h"

namespace mokemoke::qt {
namespace {

// Linux desktops have no desktop colour to ask for; the preview uses the
// one Windows has shown behind its icons for decades, RGB(0, 128, 128).
constexpr Colour desktop_colour = 0x00808000u;


// The default size of --window, as a share of the screen.
constexpr double window_share = 0.6;

// Ends the program's event loop now. Not quit(): that first asks every
// window to close, and a saver window refuses (its close is an exit request).
void end_event_loop() { QCoreApplication::exit(0); }

void say_no_x_display() {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || name[0] == '\0')
        std::fprintf(stderr, "mokemoke: no X display could be opened: DISPLAY is not set\n");
    else
        std::fprintf(stderr, "mokemoke: no X display could be opened (DISPLAY=%s)\n", name);
}

bool on_x11() { return QGuiApplication::platformName() == QStringLiteral("xcb"); }
bool on_wayland() { return QGuiApplication::platformName().startsWith(QStringLiteral("wayland")); }

SaverContext make_context(StartupState& state, RaySession& ray, PointerDisplay& pointer) {
    return SaverContext{state.style, ray, pointer, state.password_protected, default_desktop_settings_file()};
}

StartPicture picture_of(const std::optional<X11Pixels>& pixels) {
    if (!pixels) return {};
    return {pixels->pixels.data(), pixels->width, pixels->height,
            static_cast<std::size_t>(pixels->width)};
}

// The desktop's pixels, before our window covers them; nothing where there
// is no X11 (the saver then starts from black).
std::optional<X11Pixels> desktop_snapshot() {
    if (!on_x11()) return std::nullopt;
    const auto display = X11Display::open();
    if (!display) return std::nullopt;
    return display->grab_root();
}

// False when another instance's saver window exists (a start that raced
// ours got there first). Going ahead without any lock is said, since a second
// saver could then start beside this one.
bool single_instance(const SaverSession& session) {
    if (!session.first_instance()) return false;
    if (session.without_instance_lock())
        std::fprintf(stderr,
                     "mokemoke: going ahead without the single-instance lock: neither "
                     "$XDG_RUNTIME_DIR/mokemoke nor mokemoke in the cache folder is a folder of yours "
                     "closed to others\n");
    return true;
}

int run_full_screen(QApplication& app, SaverSession& session, StartupState& state, PointerDisplay& pointer) {
    SaverWindow& w = session.window();
    if (!single_instance(session)) return 0;
    const bool in_window = w.role() == SaverRole::windowed;
    const auto snapshot = desktop_snapshot();
    const QRect primary = primary_monitor_geometry();
    if (in_window) {
        // On a desktop: a key, a click or the close button ends it, never
        // the pointer passing over it (the role says so).
        w.setWindowFlags(Qt::Window);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        w.resize(static_cast<int>(screen.width() * window_share),
                 static_cast<int>(screen.height() * window_share));
    } else if (on_wayland()) {
        // A Wayland client can neither place its window nor keep it on top;
        // what the compositor puts above its panels is a full-screen window,
        // on one output.
        w.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        w.setGeometry(QGuiApplication::primaryScreen()->geometry());
    } else {
        w.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        w.setGeometry(primary);
    }
    if (!in_window && on_wayland()) w.showFullScreen();
    else w.show();
    if (!in_window) {
        w.raise();
        w.activateWindow();
        w.set_keyboard_grab(true);
    }
    w.record_pointer();
    const StartPicture desktop = picture_of(snapshot);
    // Full screen on X11 each monitor has a window and a ray of its own.
    const bool every_monitor = !in_window && on_x11();
    if (every_monitor && QGuiApplication::primaryScreen()) {
        const QRect part = device_geometry(*QGuiApplication::primaryScreen());
        w.start(part_of(desktop, part.x(), part.y(), part.width(), part.height()), start_head(w.role()));
    } else {
        w.start(desktop, start_head(w.role()));
    }
    MonitorSavers others(state.style, state.seed, state.ticks_per_second, state.password_protected, end_event_loop);
    if (every_monitor) others.follow_screens(desktop);
    if (state.style.hide_pointer == 1) {
        hide_pointer(pointer);
        others.hide_pointer();
    }
    // The process's window keeps the keyboard above the others.
    if (every_monitor && others.size() > 0) {
        w.raise();
        w.activateWindow();
    }
    QObject::connect(&session, &SaverSession::window_unloaded, &app, end_event_loop);
    // Taken away by another client: destroyed, or, full screen, unmapped
    // (a window on a desktop is unmapped when it is minimised). A window
    // manager that takes the full-screen window or gives it back leaves it
    // running; it then takes its place again, and its keyboard grab, which
    // the server dropped while it was unmapped.
    const auto take_place_again = [&w] {
        w.setGeometry(primary_monitor_geometry());
        w.raise();
        w.activateWindow();
        w.set_keyboard_grab(false);
        w.set_keyboard_grab(true);
    };
    X11WindowWatch taken_away(static_cast<std::uint32_t>(w.winId()), !in_window, end_event_loop,
                              in_window ? std::function<void()>() : std::function<void()>(take_place_again));
    // Full screen on X11, it covers the desktop as the monitors make it
    // now; the walker's area follows the window's size. (On Wayland the
    // compositor sizes a full-screen window to its output itself.)
    std::optional<DesktopChangeWatch> screens;
    if (!in_window && on_x11())
        screens.emplace(
            [&session, &others] {
                if (SaverWindow* current = session.current()) {
                    current->setGeometry(primary_monitor_geometry());
                    current->pointer_moved_by_desktop();
                }
                others.follow_screens({});
                others.pointer_moved_by_desktop();
            },
            // A monitor turned off or unplugged moves the pointer with it:
            // its new place starts afresh rather than ending the saver.
            [&session, &others] {
                if (SaverWindow* current = session.current()) current->pointer_moved_by_desktop();
                others.pointer_moved_by_desktop();
            });
    return app.exec();
}

// The size, in device pixels, of the monitor under `point` (root window
// coordinates), or of the primary one when no monitor is there.
QSize monitor_size_at(QPoint point) {
    QSize fallback;
    for (const QScreen* screen : QGuiApplication::screens()) {
        // A screen's origin is kept in device pixels; only its size is scaled.
        const QRect g = screen->geometry();
        const double r = screen->devicePixelRatio();
        const QRect device(g.topLeft(), QSize(static_cast<int>(std::lround(g.width() * r)),
                                              static_cast<int>(std::lround(g.height() * r))));
        if (device.contains(point)) return device.size();
        if (screen == QGuiApplication::primaryScreen()) fallback = device.size();
    }
    return fallback;
}

// Says why `host` cannot take our window. A preview on the root window
// covers the screen and no input ends it; a window that is no window, or one
// of our own, never goes, so neither would we.
void refuse_host(HostWindow kind, std::uint32_t host, bool preview) {
    const char* why = "";
    switch (kind) {
    case HostWindow::missing: why = "there is no such window"; break;
    case HostWindow::root: why = "it is the root window, which the preview would cover"; break;
    case HostWindow::input_only: why = "it is an input-only window, which shows nothing"; break;
    case HostWindow::own: why = "it is one of this program's own windows"; break;
    case HostWindow::usable: return;
    }
    if (preview)
        std::fprintf(stderr, "mokemoke: the preview cannot be shown in window %lu: %s\n",
                     static_cast<unsigned long>(host), why);
    else
        std::fprintf(stderr, "mokemoke: the hack cannot draw in window 0x%lx: %s\n",
                     static_cast<unsigned long>(host), why);
}

// The foreign window /p and the hack draw in: its number and its size.
struct Host {
    std::uint32_t window;
    X11Size size;
};

// The host named by `host` (0: the root window, for the hack), checked: a
// window of another client with pixels; the hack may also take the root
// window. Nullopt, said in one line, when it cannot be used.
std::optional<Host> usable_host(X11Display& display, std::uint32_t host, bool preview) {
    if (host == 0) host = display.root();
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const HostWindow kind = display.host_window(host, x11 ? x11->connection() : nullptr);
    if (kind != HostWindow::usable && !(kind == HostWindow::root && !preview)) {
        refuse_host(kind, host, preview);
        return std::nullopt;
    }
    const auto size = display.window_size(host);
    if (!size) {
        refuse_host(HostWindow::missing, host, preview);
        return std::nullopt;
    }
    return Host{host, *size};
}

// A child of our saver window filling the host, following its size,
// ending when it goes or when our own window is destroyed. The preview
// starts on the desktop's colour, the hack from xscreensaver's picture.
int run_embedded(QApplication& app, SaverSession& session, X11Display& display, const Host& host) {
    const bool preview = session.role() == SaverRole::preview;
    SaverWindow& w = session.window();
    std::unique_ptr<QWindow> host_window(QWindow::fromWinId(static_cast<WId>(host.window)));
    w.winId();
    QWindow* own = w.windowHandle();
    own->setFlag(Qt::WindowTransparentForInput);
    own->setParent(host_window.get());
    const double ratio = w.devicePixelRatioF();
    w.setGeometry(0, 0, static_cast<int>(std::lround(host.size.width / ratio)),
                  static_cast<int>(std::lround(host.size.height / ratio)));
    w.resize_surface(host.size.width, host.size.height);
    w.set_background(preview ? desktop_colour : 0);
    const auto shot = preview ? std::nullopt : display.screensaver_screenshot(host.window);
    w.show();
    w.start(picture_of(shot), start_head(w.role()));
    const auto own_id = static_cast<std::uint32_t>(w.winId());

    // The server tells of the host's size and of either window's end; a
    // connection that becomes readable with nothing to tell has lost its
    // server. Nothing is asked while the saver runs.
    X11Size last = host.size;
    const auto follow = [&](const X11Size& now) {
        if (now == last || !session.current()) return;
        last = now;
        SaverWindow& current = *session.current();
        const double r = current.devicePixelRatioF();
        current.setGeometry(0, 0, static_cast<int>(std::lround(now.width / r)),
                            static_cast<int>(std::lround(now.height / r)));
    };
    const auto server_lost = [] {
        X11Display::say_connection_lost();
        QCoreApplication::exit(1);
    };
    QSocketNotifier told(display.descriptor(), QSocketNotifier::Read);
    const auto read_changes = [&] {
        for (const X11WindowChange& change : display.take_changes()) {
            if (change.kind == X11WindowChange::Kind::destroyed) {
                told.setEnabled(false);
                end_event_loop();
                return;
            }
            if (change.kind == X11WindowChange::Kind::resized && change.window == host.window) follow(change.size);
        }
        if (display.connection_lost()) {
            told.setEnabled(false);
            server_lost();
        }
    };
    QObject::connect(&told, &QSocketNotifier::activated, &app, read_changes);
    // Our window, made on the toolkit's connection, exists for this one only
    // once the server has done that connection's requests.
    if (const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        X11Display::round_trip(x11->connection());
    const bool watched = display.watch(host.window) && display.watch(own_id);
    if (watched)
        if (const auto now = display.window_size(host.window)) follow(*now);  // resized before the watch began
    // From the event loop: an end asked for before it runs would be lost,
    // and replies to the requests above may have brought notices along.
    QTimer::singleShot(0, &app, [&] {
        if (watched) read_changes();
        else if (display.connection_lost()) server_lost();
        else end_event_loop();
    });
    QObject::connect(&session, &SaverSession::window_unloaded, &app, end_event_loop);
    const int status = app.exec();
    // Our window may already be gone with its host; Qt must not touch it.
    delete session.current();
    return status;
}

// /p: the preview, scaled for its small window, in the host's window.
int run_preview(QApplication& app, SaverSession& session, std::uint32_t host_number, RayStyle& style) {
    if (!on_x11()) return 0;
    const auto display = X11Display::open();
    if (!display) {
        say_no_x_display();
        return 1;
    }
    const auto host = usable_host(*display, host_number, true);
    if (!host) return 2;
    scale_for_preview(style);
    return run_embedded(app, session, *display, *host);
}

// The hack: drawn straight into xscreensaver's window by a loop of its own
// where that window can show our shared image, else as a child window as
// the preview is; with the preview's scaling, before the window's load
// step, when its host is as small as a preview.
int run_hack(QApplication& app, SaverSession& session, RaySession& ray, std::uint32_t host_number, RayStyle& style) {
    if (!on_x11()) return 0;
    const auto display = X11Display::open();
    if (!display) {
        say_no_x_display();
        return 1;
    }
    const auto host = usable_host(*display, host_number, false);
    if (!host) return 2;
    const auto at = display->root_position(host->window).value_or(std::pair<std::int32_t, std::int32_t>{0, 0});
    const QSize monitor = monitor_size_at(QPoint(at.first + host->size.width / 2, at.second + host->size.height / 2));
    if (preview_sized(host->size.width, host->size.height, monitor.width(), monitor.height())) scale_for_preview(style);

    if (const auto loop = HackLoop::open(*display, host->window)) {
        const auto shot = display->screensaver_screenshot(host->window);
        const QScreen* screen = QGuiApplication::primaryScreen();
        const double refresh = screen ? screen->refreshRate() : 60.0;
        start_deadline_met();
        const int status = loop->run({ray, picture_of(shot), start_head(SaverRole::hack), frame_period(refresh),
                                      frame_period(refresh, ray.tick_period()), quit_signal_descriptor()});
        // The toolkit cannot take down a connection whose server has gone;
        // where it notices that first, it ends the process itself, and so
        // does the hack.
        if (display->connection_lost()) {
            std::fflush(nullptr);
            std::exit(status);
        }
        return status;
    }
    return run_embedded(app, session, *display, *host);
}

int run_dialog(QApplication& app, SaverSession& session, StartupState& state, RaySession& ray) {
    // The hidden saver window the start-up makes, over the screen; from now
    // to the dialog's end it marks the instance, also after input on the
    // preview has closed it.
    PreviewLife life(session);
    life.open();
    if (!single_instance(session)) return 0;
    QObject::connect(&session, &SaverSession::window_unloaded, &app, [&life] { life.window_closed(); });

    // The preview covers the primary monitor as the monitors make it now,
    // and a pointer the server moves off a monitor that went is no input.
    std::optional<DesktopChangeWatch> screens;
    if (on_x11())
        screens.emplace(
            [&session] {
                SaverWindow* preview = session.current();
                if (!preview || !preview->isVisible()) return;
                preview->setGeometry(primary_monitor_geometry());
                preview->pointer_moved_by_desktop();
            },
            [&session] {
                if (SaverWindow* preview = session.current()) preview->pointer_moved_by_desktop();
            });

    SettingsDialog dialog(state.style, state.settings_file, life, &ray.shared());
    give_boxes(dialog);
    QObject::connect(&dialog, &SettingsDialog::end_program, &app, end_event_loop);
    dialog.show();
    return app.exec();
}

// Whether Qt will look for an X display: the xcb platform asked for, or no
// platform asked for outside a Wayland session.
bool wants_x_display() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty()) return platform == "xcb" || platform.startsWith("xcb:");
    return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Qt answers a missing display with abort() and a hint to reinstall; the
// user needs to hear which display could not be opened.
bool x_display_missing() {
    if (!wants_x_display() || X11Display::open()) return false;
    say_no_x_display();
    return true;
}

// Qt could not start after all, even where the display answered our own
// check (a server may refuse any one connection).
void say_no_window_system(const std::string& qt_said) {
    // Only a refused connection is a display that cannot be opened; Qt can
    // fail on a display that answers (its plugin not loaded for want of
    // memory), and then says why.
    if (wants_x_display() && qt_said.find("connect to display") != std::string::npos) {
        say_no_x_display();
        return;
    }
    std::string said = qt_said;
    while (!said.empty() && said.back() == '\n') said.pop_back();
    const std::string why = said.substr(said.rfind('\n') == std::string::npos ? 0 : said.rfind('\n') + 1);
    std::fprintf(stderr, "mokemoke: the window system could not be opened (Qt: %s)\n", why.c_str());
}

// The mode itself, once the toolkit runs.
int run_mode(QApplication& app, const LaunchRequest& request, StartupState& state, SaverContext& context,
             RaySession& ray, PointerDisplay& pointer) {
    switch (request.mode) {
    case LaunchMode::change_password: {
        // No number: the desktop's active window owns the dialog.
        std::uint64_t owner = request.window_number;
        if (owner == 0 && on_x11())
            if (const auto display = X11Display::open())
                owner = display->active_window().value_or(0);
        if (context.desktop_settings) change_screensaver_password(owner, *context.desktop_settings);
        return 0;
    }
    case LaunchMode::full_screen: {
        SaverSession session(context, *saver_role(request));
        return run_full_screen(app, session, state, pointer);
    }
    case LaunchMode::preview: {
        SaverSession session(context, SaverRole::preview);
        return run_preview(app, session, request.window_number, state.style);
    }
    case LaunchMode::xscreensaver_hack: {
        SaverSession session(context, SaverRole::hack);
        return run_hack(app, session, ray, request.hack_window, state.style);
    }
    case LaunchMode::dialog: {
        SaverSession session(context, SaverRole::dialog);
        return run_dialog(app, session, state, ray);
    }
    case LaunchMode::end_at_once:
        return 0;
    }
    return 0;
}

}  // namespace

int run_saver_mode(const LaunchRequest& request, StartupState& state, char* program_name) {
    const bool foreign_window =
        request.mode == LaunchMode::preview || request.mode == LaunchMode::xscreensaver_hack;
    // Window numbers are X11 ids, also inside a Wayland session.
    if (foreign_window && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    std::string no_threads;
    if (!toolkit_threads_available(no_threads)) {
        std::fprintf(stderr,
                     "mokemoke: the toolkit's threads cannot be started (%s): the process limit (ulimit -u) "
                     "or the memory limit (ulimit -v) is too low\n",
                     no_threads.c_str());
        return 1;
    }
    // Whatever else the start cannot get (a server that does not answer, a
    // thread the toolkit waits for), it ends rather than hang.
    static constexpr char stuck[] =
        "mokemoke: the window system or the toolkit did not answer within 5 seconds (a server that is "
        "stopped, or a thread or memory that cannot be had: see ulimit -u and ulimit -v)\n";
    arm_start_deadline(5, stuck);
    if (x_display_missing()) return 1;
    int qt_argc = 1;
    char* qt_argv[] = {program_name, nullptr};
    const std::unique_ptr<QApplication> toolkit = start_toolkit(qt_argc, qt_argv, say_no_window_system);
    QApplication& app = *toolkit;
    QApplication::setQuitOnLastWindowClosed(false);
    quit_event_loop_on_signals();
    // Met once the mode's event loop runs, its first window shown.
    QTimer::singleShot(0, &app, start_deadline_met);

    RaySession ray(state.style, state.seed);
    ray.set_pace(state.ticks_per_second);
    PointerDisplay pointer;
    SaverContext context = make_context(state, ray, pointer);

    const int status = run_mode(app, request, state, context, ray, pointer);
    if (on_wayland()) {
        // Qt 6.4's Wayland plugin can wait for ever in its display's
        // teardown (its event thread waits for a read that the main thread
        // never finishes). The mode has cleaned up after itself; the
        // compositor frees what the connection held.
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

}  // namespace mokemoke::qt

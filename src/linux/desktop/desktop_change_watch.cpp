/*
 * Joins two sources of screen changes, Qt's screen signals and the size of the X11 root window,
 * into one path. Both end in notice, which calls noticed_ directly and starts the timer that calls
 * changed_ later. The root window is followed by a native event filter, installed only when there
 * is an X11 connection and taken out by the destructor.
 */
#include "linux/desktop/desktop_change_watch.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>

#include <xcb/xcb.h>

namespace mokemoke::qt {
namespace {

// Both sides in one value to compare: 1920 x 1080 gives 0x07800438.
std::uint32_t packed_size(std::uint16_t width, std::uint16_t height) {
    return static_cast<std::uint32_t>(width) << 16 | height;
}

}  // namespace

DesktopChangeWatch::DesktopChangeWatch(std::function<void()> changed, std::function<void()> noticed)
    : changed_(std::move(changed)), noticed_(std::move(noticed)) {
    // Zero milliseconds still waits for the event loop, and starting a running timer restarts it,
    // so notices that come before it fires share one timeout.
    settle_.setSingleShot(true);
    settle_.setInterval(0);
    connect(&settle_, &QTimer::timeout, this, [this] { changed_(); });
    for (QScreen* screen : QGuiApplication::screens()) watch(screen);
    auto* app = qGuiApp;
    connect(app, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watch(screen);
        notice();
    });
    connect(app, &QGuiApplication::screenRemoved, this, [this] { notice(); });
    connect(app, &QGuiApplication::primaryScreenChanged, this, [this] { notice(); });

    // The toolkit selects structure events on the root window itself.
    const auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // Without X11 the screen signals above are the only source.
    if (!x11 || !x11->connection()) return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x11->connection())).data;
    if (!screen) return;
    root_ = screen->root;
    // The size to compare with. Were it left at 0, the first configure event of the root window
    // would count as a change even at the same size.
    if (xcb_get_geometry_reply_t* g =
            xcb_get_geometry_reply(x11->connection(), xcb_get_geometry(x11->connection(), root_), nullptr)) {
        root_size_ = packed_size(g->width, g->height);
        std::free(g);
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
    filtering_ = true;
}

DesktopChangeWatch::~DesktopChangeWatch() {
    // The application object may already be gone, and the filter with it.
    if (filtering_ && QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

void DesktopChangeWatch::watch(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, [this] { notice(); });
    connect(screen, &QScreen::virtualGeometryChanged, this, [this] { notice(); });
}

void DesktopChangeWatch::notice() {
    if (noticed_) noticed_();
    settle_.start();
}

bool DesktopChangeWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks an event sent by a client with SendEvent, so it is masked off.
    if ((event->response_type & 0x7F) != XCB_CONFIGURE_NOTIFY) return false;
    const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
    if (configure->window != root_) return false;
    const std::uint32_t size = packed_size(configure->width, configure->height);
    // A configure event that leaves the size alone is no change.
    if (size == root_size_) return false;
    root_size_ = size;
    notice();
    // False lets Qt handle the event as well.
    return false;
}

}  // namespace mokemoke::qt

#include "linux/desktop/x11_window_watch.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#include <xcb/xcb.h>

namespace mokemoke::qt {

X11WindowWatch::X11WindowWatch(std::uint32_t window, bool unmap_ends, std::function<void()> ended)
    : window_(window), unmap_ends_(unmap_ends), ended_(std::move(ended)) {
    // The toolkit selects structure events on its own windows, so the
    // server's notices reach its connection; they are only looked at here.
    if (window_ == 0 || QGuiApplication::platformName() != QStringLiteral("xcb")) return;
    QCoreApplication::instance()->installNativeEventFilter(this);
    installed_ = true;
}

X11WindowWatch::~X11WindowWatch() {
    if (installed_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11WindowWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (fired_ || type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    bool gone = false;
    switch (event->response_type & 0x7F) {
    case XCB_DESTROY_NOTIFY:
        gone = reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == window_;
        break;
    case XCB_UNMAP_NOTIFY:
        gone = unmap_ends_ && reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window == window_;
        break;
    default:
        break;
    }
    if (gone) {
        fired_ = true;
        // Not from inside the toolkit's event handling.
        QTimer::singleShot(0, QCoreApplication::instance(), ended_);
    }
    return false;
}

}  // namespace mokemoke::qt

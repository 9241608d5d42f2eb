#include "linux/desktop/x11_window_watch.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <xcb/xcb.h>

namespace mokemoke::qt {

X11WindowWatch::X11WindowWatch(std::uint32_t window, bool unmap_ends, std::function<void()> ended,
                               std::function<void()> taken_over)
    : window_(window), unmap_ends_(unmap_ends), ended_(std::move(ended)), taken_over_(std::move(taken_over)) {
    grace_.setSingleShot(true);
    grace_.setInterval(unmap_grace_ms);
    QObject::connect(&grace_, &QTimer::timeout, [this] { unmap_settled(); });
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

bool X11WindowWatch::held_by_manager() const {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return false;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window_), nullptr);
    if (!tree) return false;  // gone: its destroy ends the saver
    const bool framed = tree->parent != tree->root;
    std::free(tree);
    return framed;
}

void X11WindowWatch::unmap_settled() {
    if (fired_) return;
    if (reparented_ || held_by_manager()) {
        // A manager's: it keeps the window, or has just taken it.
        if (taken_over_) taken_over_();
        return;
    }
    fired_ = true;
    ended_();
}

bool X11WindowWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (fired_ || type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7F) {
    case XCB_DESTROY_NOTIFY:
        if (reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == window_) {
            fired_ = true;
            grace_.stop();
            // Not from inside the toolkit's event handling.
            QTimer::singleShot(0, QCoreApplication::instance(), ended_);
        }
        break;
    case XCB_UNMAP_NOTIFY:
        if (unmap_ends_ && reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window == window_) {
            reparented_ = false;
            grace_.start();
        }
        break;
    case XCB_REPARENT_NOTIFY:
        if (reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window == window_) reparented_ = true;
        break;
    case XCB_MAP_NOTIFY:
        if (reinterpret_cast<const xcb_map_notify_event_t*>(event)->window == window_ && grace_.isActive()) {
            // Shown again after the unmap: a manager took it or gave it back.
            grace_.stop();
            if (taken_over_) QTimer::singleShot(0, QCoreApplication::instance(), taken_over_);
        }
        break;
    default:
        break;
    }
    return false;
}

}  // namespace mokemoke::qt

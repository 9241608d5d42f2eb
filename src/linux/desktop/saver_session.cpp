#include "linux/desktop/saver_session.h"

#include <QGuiApplication>
#include <QScreen>

namespace mokemoke::qt {

QRect primary_monitor_geometry() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 640, 480);
}

SaverSession::SaverSession(SaverContext& context, SaverRole role, std::optional<std::filesystem::path> lock_file)
    : context_(context), role_(role), lock_(lock_file ? InstanceLock(std::move(lock_file)) : InstanceLock()) {}

SaverSession::~SaverSession() { delete window_.data(); }

SaverWindow& SaverSession::window() {
    if (!window_) {
        // A hack is one of xscreensaver's, one per monitor, and a preview
        // sits in a host's window: neither excludes another saver.
        if (marks_instance(role_)) lock_.acquire();
        window_ = new SaverWindow(context_, role_);
        connect(window_.data(), &SaverWindow::unloaded, this, [this] {
            // Cleared at once, so that the next use loads a new window even
            // before the old one is deleted.
            window_.clear();
            // The dialog marks the instance as long as it is open.
            if (role_ != SaverRole::dialog) lock_.release();
            emit window_unloaded();
        });
    }
    return *window_;
}

bool SaverSession::load() {
    // Made hidden over the screen; making it runs its load step.
    SaverWindow& w = window();
    w.setGeometry(primary_monitor_geometry());
    w.resize_surface(w.device_width(), w.device_height());
    return true;
}

void SaverSession::show_and_run() {
    SaverWindow& w = window();
    w.setGeometry(primary_monitor_geometry());
    w.show();
    // Shown again under a pointer that has not moved, it is no jump.
    w.record_pointer();
    // The dialog's preview continues the process's ray where it was.
    w.start({}, RaySession::Head::kept);
}

void SaverSession::hide_and_stop() {
    if (!window_) return;
    window_->hide();
    window_->stop();
}

void SaverSession::set_draw_mode(std::int32_t mode) { window().set_draw_mode(mode); }

void SaverSession::grow_rings() { window().trail_length_changed(); }

}  // namespace mokemoke::qt

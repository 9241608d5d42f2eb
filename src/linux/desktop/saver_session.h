// The saver window's lifetime: made on first use, released when an exit
// request unloads it, made afresh (a new load) by the next use. In a role
// that marks the instance it holds the single-instance lock while a window
// exists; behind the settings dialog, from the first window to the session's
// end, so that the instance stays marked while the dialog is open. It is
// the saver window behind the dialog that PreviewLife drives.
#pragma once

#include <QObject>
#include <QPointer>

#include <filesystem>
#include <optional>

#include "linux/desktop/instance_lock.h"
#include "core/dialog_model/preview_life.h"
#include "linux/desktop/saver_window.h"

namespace mokemoke::qt {

class SaverSession final : public QObject, public PreviewWindow {
    Q_OBJECT

public:
    // `context` must outlive the session; every window it makes has `role`.
    // `lock_file` replaces the default lock (tests).
    explicit SaverSession(SaverContext& context, SaverRole role = SaverRole::full_screen,
                          std::optional<std::filesystem::path> lock_file = std::nullopt);
    ~SaverSession() override;

    // The saver window, created (and loaded) when there is none; in a role
    // that marks the instance the lock is taken with it.
    SaverWindow& window();

    // False when another instance's saver window holds the single-instance
    // lock. Where no safe lock folder exists no saver can hold one, and the
    // session goes ahead without it, so that another user who took the
    // folder's name cannot keep the saver from starting.
    bool first_instance() const { return !marks_instance(role_) || lock_.held() || !lock_.usable(); }
    // True when a role that marks the instance goes ahead without the lock,
    // since none can be had.
    bool without_instance_lock() const { return marks_instance(role_) && !lock_.held(); }
    SaverRole role() const { return role_; }
    // The current window, or nullptr when none exists.
    SaverWindow* current() const { return window_.data(); }

    // PreviewWindow: the saver window behind the dialog. window_unloaded
    // is what PreviewLife::window_closed must hear.
    bool load() override;
    void show_and_run() override;
    void hide_and_stop() override;
    void set_draw_mode(std::int32_t mode) override;
    void grow_rings() override;

signals:
    // An exit request unloaded the window.
    void window_unloaded();

private:
    SaverContext& context_;
    SaverRole role_;
    InstanceLock lock_;
    QPointer<SaverWindow> window_;
};

// The primary monitor, in the coordinates of windows: where the process's
// saver window lies (the other monitors have windows of their own).
QRect primary_monitor_geometry();

}  // namespace mokemoke::qt

// The saver window's lifetime: made on first use, released when an exit
// request unloads it, made afresh (a new load) by the next use. It is also
// what the settings dialog's live preview drives.
#pragma once

#include <QObject>
#include <QPointer>

#include "linux/desktop/preview_host.h"
#include "linux/desktop/saver_window.h"

namespace mokemoke::qt {

class SaverSession final : public QObject, public PreviewHost {
    Q_OBJECT

public:
    // `context` must outlive the session; every window it makes has `role`.
    explicit SaverSession(SaverContext& context, SaverRole role = SaverRole::saver);
    ~SaverSession() override;

    // The saver window, created (and loaded) when there is none.
    SaverWindow& window();
    // The current window, or nullptr when none exists.
    SaverWindow* current() const { return window_.data(); }

    // PreviewHost
    void set_preview(bool on) override;
    void set_draw_mode(std::int32_t mode) override;
    void trail_length_changed() override;
    void on_preview_closed(std::function<void()> closed) override { preview_closed_ = std::move(closed); }

signals:
    // An exit request unloaded the window.
    void window_unloaded();

private:
    SaverContext& context_;
    SaverRole role_;
    QPointer<SaverWindow> window_;
    std::function<void()> preview_closed_;
};

// The whole virtual desktop, every monitor, in the coordinates of windows.
QRect desktop_geometry();

}  // namespace mokemoke::qt

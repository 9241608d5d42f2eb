// The live preview behind the settings dialog: a window over the virtual
// screen, just below the dialog, holding the saver's own window (as the
// small preview of Screen Saver Settings does) on the dialog's live record.
// Hidden until the preview switch is turned on.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "core/engine/ray_session.h"
#include "core/settings/ray_style.h"
#include "core/settings/tick_rate.h"
#include "windows/dialog/settings_window.h"
#include "windows/saver/desktop_services.h"
#include "windows/saver/saver_window.h"

namespace mokemoke::win32 {

class DialogPreview final : public DialogHost {
public:
    // `style` is the dialog's record and must outlive the preview.
    explicit DialogPreview(RayStyle& style, double ticks_per_second = default_ticks_per_second);
    ~DialogPreview() override;
    DialogPreview(const DialogPreview&) = delete;
    DialogPreview& operator=(const DialogPreview&) = delete;

    // The dialog the preview stays behind.
    void set_dialog(HWND dialog) { dialog_ = dialog; }
    // Called when the saver's window went by itself (Windows closed it).
    void on_closed(std::function<void()> closed) { closed_ = std::move(closed); }

    // The window over the screen, null before the first preview.
    HWND window() const { return window_; }
    // The saver's window inside it, null while there is none.
    HWND saver_window() const { return saver_ ? saver_->handle() : nullptr; }

    void set_preview(bool on) override;
    // The record already holds the new mode and length; the saver's window
    // is made again on it, so that the picture takes them at once.
    void set_draw_mode(std::int32_t mode) override;
    void trail_length_changed() override;

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    bool make_window();
    void start_saver();

    RayStyle& style_;
    RaySession session_;
    PasswordFacility passwords_;
    std::unique_ptr<SaverWindow> saver_;
    HWND dialog_ = nullptr;
    HWND window_ = nullptr;
    bool running_ = false;
    std::function<void()> closed_;
};

}  // namespace mokemoke::win32

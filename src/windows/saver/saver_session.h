// The saver window's lifetime behind the settings dialog: made hidden and
// maximised when the dialog opens (its title marks the instance, as the
// full-screen saver's does), shown below the dialog as the live preview,
// destroyed when input on it raises the exit request, and made afresh (a
// new load) by the next use. The ray session lives as long as the dialog,
// so the preview goes on from where it stopped.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "core/dialog_model/preview_host.h"
#include "core/engine/ray_session.h"
#include "core/settings/ray_style.h"
#include "core/settings/tick_rate.h"
#include "windows/saver/desktop_services.h"
#include "windows/saver/saver_window.h"

namespace mokemoke::win32 {

class SaverSession final : public PreviewHost {
public:
    // `style` is the dialog's record and must outlive the session; the
    // preview runs at `ticks_per_second`.
    SaverSession(RayStyle& style, std::uint64_t seed, double ticks_per_second = default_ticks_per_second);
    ~SaverSession() override;
    SaverSession(const SaverSession&) = delete;
    SaverSession& operator=(const SaverSession&) = delete;

    // The saver window, made (hidden, loaded) when there is none; nullptr
    // when Windows cannot make it.
    SaverWindow* window();
    // The current window, or nullptr when none exists.
    SaverWindow* current() const { return window_ && !window_->gone() ? window_.get() : nullptr; }
    RaySession& ray() { return ray_; }

    // The dialog the preview stays behind.
    void set_dialog(HWND dialog) { dialog_ = dialog; }

    // PreviewHost
    void set_preview(bool on) override;
    void set_draw_mode(std::int32_t mode) override;
    void trail_length_changed() override;
    void on_preview_closed(std::function<void()> closed) override { preview_closed_ = std::move(closed); }

private:
    void window_gone();

    RaySession ray_;
    PasswordFacility passwords_;
    std::int16_t password_protected_;
    // A window destroyed by input stays here, gone, until the next use: it
    // went inside its own message handler, which must not free it.
    std::unique_ptr<SaverWindow> window_;
    HWND dialog_ = nullptr;
    bool preview_ = false;
    std::function<void()> preview_closed_;
};

}  // namespace mokemoke::win32

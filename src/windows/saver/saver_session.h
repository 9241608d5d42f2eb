// The saver window behind the settings dialog, for the core's PreviewLife:
// made hidden over the screen by each load (its load step a new walker),
// shown below the dialog as the live preview, hidden with everything kept,
// and destroyed when input on it raises the exit request, which the session
// reports through on_closed. The ray session lives as long as the dialog,
// so the preview goes on from where it stopped. The instance stays marked
// for the session's whole life, also while no saver window exists.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "core/dialog_model/preview_life.h"
#include "core/engine/ray_session.h"
#include "core/settings/ray_style.h"
#include "core/settings/tick_rate.h"
#include "windows/saver/desktop_services.h"
#include "windows/saver/instance_mark.h"
#include "windows/saver/saver_window.h"

namespace mokemoke::win32 {

class SaverSession final : public PreviewWindow {
public:
    // `style` is the dialog's record and must outlive the session; the
    // preview runs at `ticks_per_second`.
    SaverSession(RayStyle& style, std::uint64_t seed, double ticks_per_second = default_ticks_per_second);
    ~SaverSession() override;
    SaverSession(const SaverSession&) = delete;
    SaverSession& operator=(const SaverSession&) = delete;

    // The current saver window, or nullptr when none exists.
    SaverWindow* current() const { return window_ && !window_->gone() ? window_.get() : nullptr; }
    RaySession& ray() { return ray_; }
    // The hidden window that marks the instance; null when Windows could not make it.
    HWND mark() const { return mark_.handle(); }

    // The dialog the preview stays behind.
    void set_dialog(HWND dialog) { dialog_ = dialog; }
    // `closed` runs when input (or Windows) destroyed the saver window.
    void on_closed(std::function<void()> closed) { closed_ = std::move(closed); }

    // PreviewWindow
    bool load() override;
    void show_and_run() override;
    void hide_and_stop() override;
    void set_draw_mode(std::int32_t mode) override;
    void grow_rings() override;

private:
    InstanceMark mark_;
    RaySession ray_;
    PasswordFacility passwords_;
    std::int16_t password_protected_;
    // A window destroyed by input stays here, gone, until the next load: it
    // went inside its own message handler, which must not free it.
    std::unique_ptr<SaverWindow> window_;
    HWND dialog_ = nullptr;
    std::function<void()> closed_;
};

}  // namespace mokemoke::win32

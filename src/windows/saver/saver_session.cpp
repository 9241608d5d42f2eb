#include "windows/saver/saver_session.h"

namespace mokemoke::win32 {

SaverSession::SaverSession(RayStyle& style, std::uint64_t seed, double ticks_per_second)
    : ray_(style, seed), password_protected_(read_password_flag()) {
    ray_.set_pace(ticks_per_second);
}

SaverSession::~SaverSession() = default;

SaverWindow* SaverSession::window() {
    if (current()) return current();
    window_.reset();
    SaverWindowSetup setup;
    setup.role = SaverRole::dialog;
    setup.password_protected = password_protected_;
    setup.on_gone = [this] { window_gone(); };
    window_ = SaverWindow::create(ray_, setup, passwords_);
    return window_.get();
}

void SaverSession::window_gone() {
    const bool was_shown = preview_;
    preview_ = false;
    if (was_shown && preview_closed_) preview_closed_();
}

void SaverSession::set_preview(bool on) {
    SaverWindow* w = window();
    if (!w) return;
    HWND handle = w->handle();
    if (!on) {
        preview_ = false;
        ShowWindow(handle, SW_HIDE);
        w->stop();
        return;
    }
    preview_ = true;
    // Over the virtual screen, just below the dialog, without taking the
    // focus from it.
    SetWindowPos(handle, dialog_ ? dialog_ : HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    w->record_pointer();
    // The dialog's preview continues the process's ray where it was.
    w->start();
    // Showing a window may raise it over the dialog (Wine does): the dialog
    // goes back on top.
    if (dialog_) SetWindowPos(dialog_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void SaverSession::set_draw_mode(std::int32_t mode) {
    if (SaverWindow* w = window()) w->set_draw_mode(mode);
}

void SaverSession::trail_length_changed() {
    if (SaverWindow* w = window()) w->trail_length_changed();
}

}  // namespace mokemoke::win32

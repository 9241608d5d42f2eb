#include "windows/saver/saver_session.h"

namespace mokemoke::win32 {

SaverSession::SaverSession(RayStyle& style, std::uint64_t seed, double ticks_per_second)
    : ray_(style, seed), password_protected_(read_password_flag()) {
    ray_.set_pace(ticks_per_second);
}

SaverSession::~SaverSession() = default;

bool SaverSession::load() {
    // What the previous window drew goes with it.
    window_.reset();
    SaverWindowSetup setup;
    setup.role = SaverRole::dialog;
    setup.password_protected = password_protected_;
    setup.on_gone = [this] {
        if (closed_) closed_();
    };
    window_ = SaverWindow::create(ray_, setup, passwords_);
    return window_ != nullptr;
}

void SaverSession::show_and_run() {
    SaverWindow* w = current();
    if (!w) return;
    // Over the screen, just below the dialog, without taking the focus from it.
    SetWindowPos(w->handle(), dialog_ ? dialog_ : HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    w->record_pointer();
    // The dialog's preview continues the process's ray where it was.
    w->start();
    // Showing a window may raise it over the dialog (Wine does): the dialog
    // goes back on top.
    if (dialog_) SetWindowPos(dialog_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void SaverSession::hide_and_stop() {
    SaverWindow* w = current();
    if (!w) return;
    ShowWindow(w->handle(), SW_HIDE);
    w->stop();
}

void SaverSession::set_draw_mode(std::int32_t mode) {
    if (SaverWindow* w = current()) w->set_draw_mode(mode);
}

void SaverSession::grow_rings() {
    if (SaverWindow* w = current()) w->trail_length_changed();
}

}  // namespace mokemoke::win32

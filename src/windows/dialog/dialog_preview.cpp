/*
 * Plays the saver behind the dialog: a popup over the virtual screen hosts a SaverWindow, and a
 * timer on that popup draws it frame by frame. Switching on makes the popup at first use, shows it
 * and starts a saver; switching off hides it and drops the saver but keeps the popup for next
 * time. Changes of mode or trail length start a new saver only while running_ is set. When the
 * saver's window goes by itself, the timer handler switches off and then calls closed_.
 */
#include "windows/dialog/dialog_preview.h"

#include <chrono>

#include "core/engine/random_source.h"

namespace mokemoke::win32 {

namespace {

constexpr wchar_t preview_class[] = L"mokemoke-dialog-preview";
constexpr UINT_PTR frame_timer = 1;

}  // namespace

DialogPreview::DialogPreview(RayStyle& style, double ticks_per_second)
    : style_(style), session_(style, RandomSource::clock_seed()) {
    session_.set_pace(ticks_per_second);
}

DialogPreview::~DialogPreview() {
    // The saver goes while its host window still exists; clearing the user data then keeps
    // messages sent by DestroyWindow away from this object.
    saver_.reset();
    if (window_) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

bool DialogPreview::make_window() {
    if (window_) return true;
    static const bool registered = [] {
        WNDCLASSEXW c{};
        c.cbSize = sizeof c;
        c.lpfnWndProc = &DialogPreview::procedure;
        c.hInstance = GetModuleHandleW(nullptr);
        c.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        c.lpszClassName = preview_class;
        return RegisterClassExW(&c) != 0;
    }();
    if (!registered) return false;
    window_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, preview_class, L"", WS_POPUP | WS_CLIPCHILDREN,
                              GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                              GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN), nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window_) return false;
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return true;
}

void DialogPreview::start_saver() {
    // The old saver is gone before a new one is made on the same session.
    saver_.reset();
    SaverWindowSetup setup;
    setup.mode_letter = "P";
    setup.host = window_;
    saver_ = SaverWindow::create(session_, setup, passwords_);
    if (saver_) {
        const auto period = std::chrono::duration_cast<std::chrono::milliseconds>(saver_->frame_period()).count();
        // The period is cut to whole milliseconds, 16.7 becoming 16, and kept at 1 or more.
        // Setting the same timer id again replaces the running timer.
        SetTimer(window_, frame_timer, static_cast<UINT>(std::max<long long>(period, 1)), nullptr);
    }
}

void DialogPreview::set_preview(bool on) {
    if (!on) {
        running_ = false;
        if (window_) {
            KillTimer(window_, frame_timer);
            ShowWindow(window_, SW_HIDE);
        }
        saver_.reset();
        return;
    }
    if (!make_window()) return;
    running_ = true;
    // Just below the dialog, without taking the focus from it.
    SetWindowPos(window_, dialog_ ? dialog_ : HWND_TOP, GetSystemMetrics(SM_XVIRTUALSCREEN),
                 GetSystemMetrics(SM_YVIRTUALSCREEN), GetSystemMetrics(SM_CXVIRTUALSCREEN),
                 GetSystemMetrics(SM_CYVIRTUALSCREEN), SWP_NOACTIVATE | SWP_SHOWWINDOW);
    start_saver();
    // Showing a window may raise it over the dialog (Wine does): the dialog
    // goes back on top.
    if (dialog_) SetWindowPos(dialog_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void DialogPreview::set_draw_mode(std::int32_t) {
    if (running_) start_saver();
}

void DialogPreview::trail_length_changed() {
    if (running_) start_saver();
}

LRESULT CALLBACK DialogPreview::procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    auto* self = reinterpret_cast<DialogPreview*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && message == WM_TIMER && w == frame_timer) {
        if (self->saver_) self->saver_->frame();
        // set_preview(false) resets saver_, so closed_ runs last and finds the preview already
        // stopped.
        if (self->saver_ && self->saver_->gone()) {
            self->set_preview(false);
            if (self->closed_) self->closed_();
        }
        return 0;
    }
    // A click on the picture leaves the dialog active.
    if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    return DefWindowProcW(window, message, w, l);
}

}  // namespace mokemoke::win32

#include "windows/saver/saver_window.h"

#include <windowsx.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "core/settings/product.h"
#include "windows/saver/wide_text.h"

// Windows 10 1803 and later; older headers lack the name.
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace mokemoke::win32 {
namespace {

// The first icon resource (see mokemoke.rc).
constexpr int icon_resource = 100;
// The dialog's window wakes by this timer.
constexpr UINT_PTR frame_timer = 1;

TickClock::Nanos steady_now() {
    return std::chrono::duration_cast<TickClock::Nanos>(std::chrono::steady_clock::now().time_since_epoch());
}

bool register_class(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXW cls{};
    if (GetClassInfoExW(instance, saver_window_class, &cls)) return true;
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = procedure;
    cls.hInstance = instance;
    cls.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(icon_resource));
    cls.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(icon_resource), IMAGE_ICON,
                                                GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    cls.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    cls.lpszClassName = saver_window_class;
    return RegisterClassExW(&cls) != 0;
}

}  // namespace

SaverWindow::SaverWindow(RaySession& session, const SaverWindowSetup& setup, const PasswordFacility& passwords)
    : session_(session), setup_(setup), passwords_(passwords) {
    // The pointer's count is Windows' own.
    pointer_.set_counter(&show_cursor);
    if (const wchar_t* file = _wgetenv(L"MOKEMOKE_MEASURE_FILE"); file && *file)
        measure_.emplace(std::filesystem::path(file));
}

SaverWindow::~SaverWindow() {
    if (measure_) measure_->write(session_.counts());
    if (window_) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

std::unique_ptr<SaverWindow> SaverWindow::create(RaySession& session, const SaverWindowSetup& setup,
                                                 const PasswordFacility& passwords) {
    std::unique_ptr<SaverWindow> window(new SaverWindow(session, setup, passwords));
    if (!window->open()) return nullptr;
    return window;
}

bool SaverWindow::open() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!register_class(instance, &SaverWindow::procedure)) {
        print_error_line("mokemoke: the saver's window class could not be registered");
        return false;
    }
    const bool preview = setup_.host != nullptr;
    std::int32_t left = 0, top = 0, width = 1, height = 1;
    if (preview) {
        RECT client{};
        GetClientRect(setup_.host, &client);
        width = std::max<std::int32_t>(client.right - client.left, 1);
        height = std::max<std::int32_t>(client.bottom - client.top, 1);
    } else {
        // Every monitor: the virtual screen, whose origin may be left of or
        // above the main monitor's.
        left = GetSystemMetrics(SM_XVIRTUALSCREEN);
        top = GetSystemMetrics(SM_YVIRTUALSCREEN);
        width = std::max(GetSystemMetrics(SM_CXVIRTUALSCREEN), 1);
        height = std::max(GetSystemMetrics(SM_CYVIRTUALSCREEN), 1);
    }

    auto memory = DibSection::create(width, height);
    if (!memory) {
        print_error_line("mokemoke: no picture of " + std::to_string(width) + " x " + std::to_string(height) +
                         " pixels could be made");
        return false;
    }
    pixels_ = memory.get();
    surface_ = std::make_unique<FramebufferSurface>(width, height, std::move(memory));

    if (preview) {
        // The preview starts on the desktop's colour, not on a picture.
        surface_->fill(static_cast<Colour>(GetSysColor(COLOR_DESKTOP)));
        window_ = CreateWindowExW(0, saver_window_class, wide_text(preview_title).c_str(), WS_CHILD, 0, 0, width, height, setup_.host,
                                  nullptr, instance, this);
    } else if (setup_.role == SaverRole::dialog) {
        // Hidden and maximised behind the dialog, marking the instance by
        // its title; black until the live preview draws on it. Not topmost,
        // so that it can stay below the dialog.
        window_ = CreateWindowExW(WS_EX_TOOLWINDOW, saver_window_class, wide_text(saver_title).c_str(), WS_POPUP, left, top, width,
                                  height, nullptr, nullptr, instance, this);
    } else {
        // The desktop as it is, before our window covers it: the ray starts
        // drawing over a frozen picture of it.
        if (HDC screen = GetDC(nullptr)) {
            BitBlt(pixels_->dc(), 0, 0, width, height, screen, left, top, SRCCOPY | CAPTUREBLT);
            ReleaseDC(nullptr, screen);
            GdiFlush();
        }
        window_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, saver_window_class, wide_text(saver_title).c_str(), WS_POPUP, left,
                                  top, width, height, nullptr, nullptr, instance, this);
    }
    if (!window_) {
        print_error_line("mokemoke: the saver's window could not be made");
        return false;
    }
    if (HDC dc = GetDC(window_)) {
        frame_period_ = mokemoke::frame_period(GetDeviceCaps(dc, VREFRESH));
        ReleaseDC(window_, dc);
    }
    exit_ = std::make_unique<SaverExit>(setup_.role, setup_.password_protected, pointer_, *this);
    // The window's load step.
    session_.load(*surface_);
    if (setup_.role == SaverRole::dialog) return true;
    start();
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    if (!preview) {
        SetForegroundWindow(window_);
        if (setup_.hide_pointer) hide_pointer(pointer_);
    }
    return true;
}

void SaverWindow::start() {
    if (!window_ || session_.running()) return;
    session_.start(*surface_, StartPicture{}, start_head(setup_.role), steady_now());
    if (setup_.role == SaverRole::dialog) {
        const auto period = std::chrono::duration_cast<std::chrono::milliseconds>(frame_period_).count();
        SetTimer(window_, frame_timer, static_cast<UINT>(std::max<long long>(period, 1)), nullptr);
    }
}

void SaverWindow::record_pointer() {
    POINT at{};
    if (!window_ || !exit_ || !GetCursorPos(&at) || !ScreenToClient(window_, &at)) return;
    exit_->mouse_move(at.x, at.y, false, session_.style().mouse_sensitivity);
}

void SaverWindow::stop() {
    session_.stop();
    if (!window_) return;
    KillTimer(window_, frame_timer);
    show_changed_tiles();
}

void SaverWindow::set_draw_mode(std::int32_t mode) { session_.set_draw_mode(*surface_, mode); }

void SaverWindow::trail_length_changed() {
    if (session_.running()) session_.grow_rings(*surface_);
}

void SaverWindow::frame() {
    if (!window_) return;
    if (setup_.host && !IsWindow(setup_.host)) {
        DestroyWindow(window_);
        return;
    }
    const FrameCounts& counts = session_.frame(*surface_, frame_period_, &steady_now, [this] { return show_changed_tiles(); });
    if (measure_) measure_->after_wake(counts);
}

bool SaverWindow::show_changed_tiles() {
    const std::vector<PixelRect> changed = surface_->take_dirty_rects();
    if (changed.empty()) return false;
    HDC dc = GetDC(window_);
    if (!dc) return false;
    for (const PixelRect& r : changed)
        BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, pixels_->dc(), r.left, r.top, SRCCOPY);
    ReleaseDC(window_, dc);
    // Our rasterizer writes the pixels next: GDI must be done reading them.
    GdiFlush();
    return true;
}

void SaverWindow::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window_, &ps);
    const RECT& r = ps.rcPaint;
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, pixels_->dc(), r.left, r.top, SRCCOPY);
    EndPaint(window_, &ps);
    GdiFlush();
}

bool SaverWindow::verify_password() {
    return passwords_.verify_password(window_);
}

void SaverWindow::clear_saver_running() {
    win32::clear_saver_running();
}

void SaverWindow::unload_window() {
    if (window_) DestroyWindow(window_);
}

LRESULT CALLBACK SaverWindow::procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<SaverWindow*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->window_ = window;
    }
    auto* self = reinterpret_cast<SaverWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return DefWindowProcW(window, message, w, l);
    return self->handle_message(message, w, l);
}

LRESULT SaverWindow::handle_message(UINT message, WPARAM w, LPARAM l) {
    HWND window = window_;
    switch (message) {
    case WM_PAINT:
        paint();
        return 0;
    case WM_ERASEBKGND:
        return 1;  // every pixel is painted from the picture
    case WM_TIMER:
        if (w == frame_timer) {
            frame();
            return 0;
        }
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
        if (exit_) exit_->request_exit();
        return 0;
    case WM_MOUSEMOVE:
        if (exit_)
            exit_->mouse_move(GET_X_LPARAM(l), GET_Y_LPARAM(l), session_.stepped(), session_.style().mouse_sensitivity);
        return 0;
    case WM_CLOSE:
        // Closing the full-screen saver from outside (Alt+F4 is a key and
        // ends it anyway) is an exit request, password and all; a preview
        // closes as its host asks.
        if (exit_ && input_ends(setup_.role)) {
            exit_->request_exit();
            return 0;
        }
        break;
    case WM_SYSCOMMAND:
        // Windows would start the screen saver again over this one.
        if ((w & 0xFFF0) == SC_SCREENSAVE || (w & 0xFFF0) == SC_MONITORPOWER) return 0;
        break;
    case WM_DESTROY:
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        window_ = nullptr;
        // The dialog's message loop goes on without its saver window.
        if (setup_.role != SaverRole::dialog) PostQuitMessage(0);
        if (setup_.on_gone) setup_.on_gone();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, w, l);
}

int run_saver_loop(SaverWindow& window) {
    // A high-resolution timer where Windows has one (10 1803 on), since an
    // ordinary one is rounded to the system's 10-16 ms tick.
    HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    if (!timer) timer = CreateWaitableTimerW(nullptr, FALSE, nullptr);
    if (timer) {
        const std::int64_t period_ns = window.frame_period().count();
        LARGE_INTEGER due;
        due.QuadPart = -(period_ns / 100);
        SetWaitableTimer(timer, &due, static_cast<LONG>(period_ns / 1'000'000), nullptr, nullptr, FALSE);
    }
    MSG message;
    for (;;) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                if (timer) CloseHandle(timer);
                return static_cast<int>(message.wParam);
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (timer) {
            if (MsgWaitForMultipleObjectsEx(1, &timer, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE) == WAIT_OBJECT_0)
                window.frame();
        } else if (MsgWaitForMultipleObjectsEx(0, nullptr, 33, QS_ALLINPUT, MWMO_INPUTAVAILABLE) == WAIT_TIMEOUT) {
            window.frame();
        }
    }
}

}  // namespace mokemoke::win32

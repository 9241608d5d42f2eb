#include "windows/saver/saver_window.h"

#include <windowsx.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "core/settings/product.h"
#include "windows/saver/blit_batches.h"
#include "windows/saver/wide_text.h"

namespace mokemoke::win32 {
namespace {

// The first icon resource (see mokemoke.rc).
constexpr int icon_resource = 100;
// The dialog's window wakes by this timer.
constexpr UINT_PTR frame_timer = 1;
// How long a jump of the pointer waits for Windows to list monitors that
// changed (under Wine the pointer's move can come first, by some hundred
// milliseconds when the machine is busy).
constexpr std::chrono::milliseconds jump_grace{500};

bool register_class(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXW cls{};
    if (GetClassInfoExW(instance, saver_window_class, &cls)) return true;
    cls.cbSize = sizeof cls;
    // A DC of the window's own, kept for its life: a cache DC is reset each
    // time it is taken (under Wine its font too, which reads the X
    // resources from disk every frame).
    cls.style = CS_OWNDC;
    cls.lpfnWndProc = procedure;
    cls.hInstance = instance;
    cls.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(icon_resource));
    cls.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(icon_resource), IMAGE_ICON,
                                                GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    cls.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    cls.lpszClassName = saver_window_class;
    return RegisterClassExW(&cls) != 0;
}

struct MonitorRect {
    RECT at;
    bool primary;
};

BOOL CALLBACK add_monitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info))
        reinterpret_cast<std::vector<MonitorRect>*>(list)->push_back(
            {info.rcMonitor, (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
    return TRUE;
}

// The monitors in Windows' order, the primary one marked; one of the main
// screen's size when Windows lists none.
std::vector<MonitorRect> monitor_rects() {
    std::vector<MonitorRect> list;
    EnumDisplayMonitors(nullptr, nullptr, &add_monitor, reinterpret_cast<LPARAM>(&list));
    if (list.empty())
        list.push_back({RECT{0, 0, std::max(GetSystemMetrics(SM_CXSCREEN), 1), std::max(GetSystemMetrics(SM_CYSCREEN), 1)},
                        true});
    if (std::none_of(list.begin(), list.end(), [](const MonitorRect& m) { return m.primary; })) list[0].primary = true;
    return list;
}

RECT virtual_screen() {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return RECT{left, top, left + std::max(GetSystemMetrics(SM_CXVIRTUALSCREEN), 1),
                top + std::max(GetSystemMetrics(SM_CYVIRTUALSCREEN), 1)};
}

BOOL CALLBACK add_monitor_rect(HMONITOR, HDC, LPRECT at, LPARAM list) {
    reinterpret_cast<std::vector<RECT>*>(list)->push_back(*at);
    return TRUE;
}

// Every monitor's rectangle in Windows' order: what the window was laid out
// for, from one call (under Wine each call that reads the monitors asks the
// wineserver three times, and this is asked once a second). The virtual
// screen is their bounding box and the primary monitor the one at 0,0, so
// a change of either changes these.
std::vector<RECT> layout_now() {
    std::vector<RECT> layout;
    EnumDisplayMonitors(nullptr, nullptr, &add_monitor_rect, reinterpret_cast<LPARAM>(&layout));
    return layout;
}

bool same_layout(const std::vector<RECT>& a, const std::vector<RECT>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const RECT& x, const RECT& y) { return EqualRect(&x, &y) != FALSE; });
}

std::int32_t width_of(const RECT& r) { return std::max<std::int32_t>(r.right - r.left, 1); }
std::int32_t height_of(const RECT& r) { return std::max<std::int32_t>(r.bottom - r.top, 1); }

// What the screen shows in `from` (screen coordinates), copied into the
// DIB section's top left.
void copy_screen(DibSection& into, const RECT& from) {
    if (HDC screen = GetDC(nullptr)) {
        BitBlt(into.dc(), 0, 0, width_of(from), height_of(from), screen, from.left, from.top, SRCCOPY | CAPTUREBLT);
        ReleaseDC(nullptr, screen);
        GdiFlush();
    }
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
    const bool full_screen = !preview && setup_.role != SaverRole::dialog;
    std::int32_t left = 0, top = 0, width = 1, height = 1;
    RECT primary{};
    if (preview) {
        host_ = std::make_unique<HostWatch>(setup_.host);
        RECT client{};
        GetClientRect(setup_.host, &client);
        width = width_of(client);
        height = height_of(client);
    } else {
        for (const MonitorRect& m : monitor_rects())
            if (m.primary) primary = m.at;
        if (full_screen) {
            // Every monitor: the virtual screen, whose origin may be left of
            // or above the main monitor's.
            const RECT all = virtual_screen();
            left = all.left;
            top = all.top;
            width = width_of(all);
            height = height_of(all);
            origin_ = POINT{primary.left - all.left, primary.top - all.top};
        } else {
            // The dialog's preview runs on the primary monitor.
            left = primary.left;
            top = primary.top;
            width = width_of(primary);
            height = height_of(primary);
        }
    }

    const std::int32_t surface_width = full_screen ? width_of(primary) : width;
    const std::int32_t surface_height = full_screen ? height_of(primary) : height;
    auto memory = DibSection::create(surface_width, surface_height);
    if (!memory) {
        print_error_line("mokemoke: no picture of " + std::to_string(surface_width) + " x " +
                         std::to_string(surface_height) + " pixels could be made");
        return false;
    }
    pixels_ = memory.get();
    surface_ = std::make_unique<FramebufferSurface>(surface_width, surface_height, std::move(memory));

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
        // The desktop as it is, before our window covers it: each ray starts
        // drawing over a frozen picture of its monitor.
        copy_screen(*pixels_, primary);
        if (!lay_out_monitors()) return false;
        window_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, saver_window_class, wide_text(saver_title).c_str(), WS_POPUP, left,
                                  top, width, height, nullptr, nullptr, instance, this);
        if (window_) lay_out_monitors();
    }
    if (!window_) {
        print_error_line("mokemoke: the saver's window could not be made");
        return false;
    }
    dc_ = GetDC(window_);
    if (dc_) {
        // The walker's share of a wake-up is counted from the screen's frame,
        // not from a slow pace's longer wake period, so that input is still
        // handled within a frame.
        frame_period_ = mokemoke::frame_period(GetDeviceCaps(dc_, VREFRESH));
        wake_period_ = mokemoke::frame_period(GetDeviceCaps(dc_, VREFRESH), session_.tick_period());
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
    const auto now = steady_now();
    session_.start(*surface_, StartPicture{}, start_head(setup_.role), now);
    for (Monitor& m : others_)
        if (!m.ray->running()) m.ray->start(*m.surface, StartPicture{}, start_head(setup_.role), now);
    if (setup_.role == SaverRole::dialog) {
        const auto period = std::chrono::duration_cast<std::chrono::milliseconds>(wake_period_).count();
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

void SaverWindow::follow_monitors() {
    const TickClock::Nanos now = steady_now();
    if (now - layout_checked_ < std::chrono::seconds(1)) return;
    layout_checked_ = now;
    relay_out_if_changed();
}

bool SaverWindow::relay_out_if_changed() {
    if (same_layout(layout_now(), layout_)) return false;
    lay_out_monitors();
    return true;
}

void SaverWindow::settle_jump() {
    if (relay_out_if_changed()) return;
    if (steady_now() - jump_->seen >= jump_grace) {
        const PendingJump jump = *jump_;
        jump_.reset();
        if (exit_) exit_->mouse_move(jump.x, jump.y, session_.stepped(), session_.style().mouse_sensitivity);
    }
}

bool SaverWindow::lay_out_monitors() {
    // The pointer's place is recorded anew below: a jump waiting to be told
    // from a move by the change is moot.
    jump_.reset();
    layout_ = layout_now();
    const RECT all = virtual_screen();
    const std::vector<MonitorRect> monitors = monitor_rects();
    const auto in_window = [&all](const RECT& r) { return POINT{r.left - all.left, r.top - all.top}; };
    std::vector<Monitor> kept;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const RECT& r = monitors[i].at;
        const POINT at = in_window(r);
        if (monitors[i].primary) {
            origin_ = at;
            if (!resize_primary(width_of(r), height_of(r), 0)) return false;
            continue;
        }
        const auto same = [&](const Monitor& m) {
            return m.at.x == at.x && m.at.y == at.y && m.surface->width() == width_of(r) &&
                   m.surface->height() == height_of(r);
        };
        if (auto found = std::find_if(others_.begin(), others_.end(), same); found != others_.end()) {
            kept.push_back(std::move(*found));
            others_.erase(found);
            continue;
        }
        auto memory = DibSection::create(width_of(r), height_of(r));
        if (!memory) {
            print_error_line("mokemoke: no picture of " + std::to_string(width_of(r)) + " x " +
                             std::to_string(height_of(r)) + " pixels could be made");
            return false;
        }
        Monitor m;
        m.at = at;
        m.pixels = memory.get();
        m.surface = std::make_unique<FramebufferSurface>(width_of(r), height_of(r), std::move(memory));
        // What the monitor shows now, the desktop, copied after the surface
        // is made: its constructor clears the pixels.
        copy_screen(*m.pixels, r);
        m.surface->take_dirty();
        m.ray = std::make_unique<RaySession>(session_.style(), setup_.seed + i);
        m.ray->set_pace(session_.ticks_per_second());
        m.ray->load(*m.surface);
        if (session_.running()) m.ray->start(*m.surface, StartPicture{}, start_head(setup_.role), steady_now());
        kept.push_back(std::move(m));
    }
    others_ = std::move(kept);
    if (!window_) return true;
    SetWindowPos(window_, HWND_TOPMOST, all.left, all.top, width_of(all), height_of(all), SWP_NOACTIVATE);
    if (others_.empty()) {
        SetWindowRgn(window_, nullptr, TRUE);
    } else {
        // Nothing of the window where no monitor shows it.
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        for (const MonitorRect& m : monitors) {
            const POINT at = in_window(m.at);
            HRGN part = CreateRectRgn(at.x, at.y, at.x + width_of(m.at), at.y + height_of(m.at));
            CombineRgn(region, region, part, RGN_OR);
            DeleteObject(part);
        }
        SetWindowRgn(window_, region, TRUE);  // the window owns it now
    }
    InvalidateRect(window_, nullptr, FALSE);
    // Where the pointer is after the change starts the moves anew: Windows
    // may have moved it, and the window's origin may have moved under it.
    record_pointer();
    return true;
}

bool SaverWindow::resize_primary(std::int32_t width, std::int32_t height, Colour background) {
    if (surface_->width() == width && surface_->height() == height) return true;
    auto memory = DibSection::create(width, height);
    if (!memory) return false;
    DibSection* pixels = memory.get();
    auto fresh = std::make_unique<FramebufferSurface>(width, height, std::move(memory));
    fresh->fill(background);
    fresh->copy_from(surface_->pixels(), surface_->width(), surface_->height(),
                     static_cast<std::size_t>(surface_->width()));
    fresh->set_raster_mode(session_.draw_mode());
    fresh->take_dirty();
    surface_ = std::move(fresh);
    pixels_ = pixels;
    if (session_.running()) session_.resize(width, height);
    return true;
}

void SaverWindow::frame() {
    if (!window_) return;
    if (host_ && host_->gone()) {
        DestroyWindow(window_);
        // A host's process that ended may have taken our child window with
        // it, unannounced: then nothing is left to destroy, and we end here.
        if (window_) {
            window_ = nullptr;
            PostQuitMessage(0);
        }
        return;
    }
    if (host_) {
        // The preview follows its host's size.
        RECT client{};
        if (GetClientRect(host_->window(), &client) &&
            (width_of(client) != surface_->width() || height_of(client) != surface_->height()) &&
            resize_primary(width_of(client), height_of(client), static_cast<Colour>(GetSysColor(COLOR_DESKTOP)))) {
            MoveWindow(window_, 0, 0, surface_->width(), surface_->height(), TRUE);
        }
    }
    if (setup_.role == SaverRole::full_screen && !host_) {
        if (jump_) settle_jump();
        follow_monitors();
    }
    if (!window_) return;
    // The message loop's look for input since the last frame sent its batches.
    unsent_ = false;
    // The monitors share the frame's time.
    const TickClock::Nanos share = frame_period_ / static_cast<std::int64_t>(1 + others_.size());
    const FrameCounts& counts = session_.frame(*surface_, share, &steady_now, [this] { return show_changed_tiles(); });
    for (Monitor& m : others_)
        m.ray->frame(*m.surface, share, &steady_now, [this, &m] { return show_changed_tiles(*m.surface, *m.pixels, m.at); });
    if (measure_) measure_->after_wake(counts);
}

bool SaverWindow::show_changed_tiles() { return show_changed_tiles(*surface_, *pixels_, origin_); }

bool SaverWindow::show_changed_tiles(FramebufferSurface& surface, const DibSection& pixels, POINT at) {
    const std::vector<PixelRect> changed = surface.take_dirty_rects();
    if (changed.empty() || !dc_) return false;
    for (const PixelRect& batch : blit_batches(changed)) {
        // What the last batch drew goes to the screen before this one grows
        // Wine's rectangle of changes: a look for input sends it (under Wine
        // without a wineserver request, but for one at most every 50 ms).
        if (unsent_) GetAsyncKeyState(VK_SHIFT);
        unsent_ = true;
        // A copy for each rectangle, not one of the batch: the pixels between
        // them stay where they are (one clipped copy, through a region of
        // the rectangles, costs more under Wine than a dozen copies).
        for (const PixelRect& r : changed)
            if (batch.left <= r.left && r.right <= batch.right && batch.top <= r.top && r.bottom <= batch.bottom)
                BitBlt(dc_, at.x + r.left, at.y + r.top, r.right - r.left, r.bottom - r.top, pixels.dc(), r.left,
                       r.top, SRCCOPY);
    }
    // Our rasterizer writes the pixels next: GDI must be done reading them.
    GdiFlush();
    return true;
}

void SaverWindow::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window_, &ps);
    const auto put = [&](const DibSection& pixels, POINT at, std::int32_t width, std::int32_t height) {
        RECT part{at.x, at.y, at.x + width, at.y + height}, shown{};
        if (!IntersectRect(&shown, &part, &ps.rcPaint)) return;
        BitBlt(dc, shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top, pixels.dc(),
               shown.left - at.x, shown.top - at.y, SRCCOPY);
    };
    put(*pixels_, origin_, surface_->width(), surface_->height());
    for (const Monitor& m : others_) put(*m.pixels, m.at, m.surface->width(), m.surface->height());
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
    // WM_DESTROY is handled before DestroyWindow returns, so window_ is already null afterwards.
    if (window_) DestroyWindow(window_);
}

LRESULT CALLBACK SaverWindow::procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    // The object arrives as the last argument of CreateWindowExW. Storing the handle here lets
    // handle_message use window_ before that call has returned; messages that come earlier still
    // get the default treatment.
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
        if (exit_) {
            const std::int32_t x = GET_X_LPARAM(l), y = GET_Y_LPARAM(l);
            const std::int32_t sensitivity = session_.style().mouse_sensitivity;
            if (setup_.role == SaverRole::full_screen && !host_ && exit_->is_jump(x, y, session_.stepped(), sensitivity)) {
                // The pointer moved off a monitor that changed or went is a
                // new start, not the user's jump; the move may come before
                // Windows lists the new monitors, so a jump waits for them
                // a moment (in frame()).
                if (!relay_out_if_changed() && !jump_) jump_ = PendingJump{x, y, steady_now()};
                return 0;
            }
            if (!jump_) exit_->mouse_move(x, y, session_.stepped(), sensitivity);
        }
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
    case WM_DISPLAYCHANGE:
        // The monitors changed: the window covers them as they are now.
        if (setup_.role == SaverRole::full_screen && !host_) lay_out_monitors();
        break;
    case WM_SYSCOMMAND:
        // Windows would start the screen saver again over this one; the
        // display's power saving goes on to Windows as the user set it.
        if ((w & 0xFFF0) == SC_SCREENSAVE) return 0;
        break;
    case WM_DESTROY:
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        window_ = nullptr;
        dc_ = nullptr;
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
    // Sleep, not a wait on a timer or on the queue: under Wine every wait,
    // timer and message check is a round trip through the wineserver, while
    // a Sleep is a plain select in the process. One look for messages a
    // wake-up, which also sends the frame to the screen; input waits at most
    // a frame. Windows' coarser Sleep only moves a frame within its tick:
    // the wake-ups keep to their own schedule.
    TickClock::Nanos due = steady_now() + window.wake_period();
    MSG message;
    for (;;) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) return static_cast<int>(message.wParam);
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        TickClock::Nanos now = steady_now();
        if (now < due) {
            // Whole milliseconds, rounded up; a slow pace's long wait is cut
            // into frames, so that input is still seen within one.
            const TickClock::Nanos wait = std::min(due - now, window.frame_period());
            Sleep(static_cast<DWORD>((wait + std::chrono::milliseconds(1) - TickClock::Nanos{1}) /
                                     std::chrono::milliseconds(1)));
            now = steady_now();
            if (now < due) continue;
        }
        window.frame();
        due = next_wake(due, now, window.wake_period());
    }
}

}  // namespace mokemoke::win32

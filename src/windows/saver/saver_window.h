// The saver window on Win32: full screen over every monitor (the topmost
// popup over the virtual screen, its region cut to the monitors, started
// from a copy of the desktop), a preview filling a host window, or the
// window behind the settings dialog (over the primary monitor, hidden
// until the live preview shows it). The ray's pixels live in a DIB section
// that our rasterizer draws into; full screen, each monitor has a DIB
// section and a ray of its own, so that no ray wanders where no monitor
// shows it. Each wake-up runs the ticks owed and copies only the changed
// tiles to the window. Input goes to the engine's exit logic. Destroyed, the full-screen
// saver and the preview end the message loop; the dialog's window only
// says it is gone.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/engine/ray_session.h"
#include "core/engine/saver_exit.h"
#include "core/engine/saver_role.h"
#include "core/raster/framebuffer_surface.h"
#include "windows/gdi/dib_section.h"
#include "windows/saver/desktop_services.h"
#include "windows/saver/host_window.h"

namespace mokemoke::win32 {

struct SaverWindowSetup {
    SaverRole role = SaverRole::full_screen;
    std::int16_t password_protected = 0;
    bool hide_pointer = false;        // the record's hide_pointer is 1 (full screen only)
    HWND host = nullptr;              // the preview's host window
    // The process's seed; the ray of the n-th monitor (but the primary's,
    // which is the process's session) is seeded with seed + n.
    std::uint64_t seed = 0;
    // Called when the window has been destroyed (by input, by Windows).
    std::function<void()> on_gone;
};

class SaverWindow final : public ExitHost {
public:
    // Makes and places the window and runs its load step (RaySession::load);
    // but for the dialog's window, which stays hidden until start(), shows
    // it and starts the ray. nullptr, with a line on standard error, when
    // Windows cannot make it.
    static std::unique_ptr<SaverWindow> create(RaySession& session, const SaverWindowSetup& setup,
                                               const PasswordFacility& passwords);
    ~SaverWindow() override;
    SaverWindow(const SaverWindow&) = delete;
    SaverWindow& operator=(const SaverWindow&) = delete;

    HWND handle() const { return window_; }
    // What the window shows, for tests.
    const FramebufferSurface& surface() const { return *surface_; }
    // The window has been destroyed (by input, by its host, by Windows).
    bool gone() const { return window_ == nullptr; }

    // Starts the ray on the window's surface (the head where the role puts
    // it) unless it runs; the dialog's window then wakes by WM_TIMER, once a
    // frame, through the dialog's message loop.
    void start();
    // A mouse move at where the pointer is now, which only records it: a
    // window shown again under a pointer that has not moved gets a move
    // from Windows, and that must not count as a jump.
    void record_pointer();
    // The ray and the timer stopped; what was drawn is shown and kept.
    void stop();
    void set_draw_mode(std::int32_t mode);
    // The walker made afresh when its rings are shorter than trail_length,
    // while the ray runs.
    void trail_length_changed();

    // One wake-up: the ticks owed, within most of a frame, then the changed
    // tiles shown. A preview whose host has gone (its window, or the
    // process that made it) is destroyed here.
    void frame();
    // The period of the wake-ups: a frame at the refresh of the window's
    // monitor, or a tick where the pace is slower.
    TickClock::Nanos wake_period() const { return wake_period_; }
    // A frame at the refresh of the window's monitor: the longest the
    // message loop may leave input waiting.
    TickClock::Nanos frame_period() const { return frame_period_; }

    // ExitHost
    bool verify_password() override;
    void clear_saver_running() override;
    void unload_window() override;

private:
    SaverWindow(RaySession& session, const SaverWindowSetup& setup, const PasswordFacility& passwords);
    bool open();
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT handle_message(UINT message, WPARAM w, LPARAM l);
    // A ray on a monitor besides the primary one, full screen.
    struct Monitor {
        POINT at{};  // in the window
        DibSection* pixels = nullptr;  // owned by surface
        std::unique_ptr<FramebufferSurface> surface;
        std::unique_ptr<RaySession> ray;
    };
    // Full screen: the window over the virtual screen, the primary surface
    // at its monitor's place, a Monitor for each other one (new ones from
    // what the screen shows there), the region cut to the monitors.
    bool lay_out_monitors();
    // Lays the window out again when the monitors are no longer those it
    // was laid out for; asked once a second, since Wine sends no
    // WM_DISPLAYCHANGE when the X server's monitors change.
    void follow_monitors();
    // Lays the window out again when the monitors are not those it was laid
    // out for; true when it did.
    bool relay_out_if_changed();
    // A jump waiting to be told from a pointer moved by a monitor change:
    // a new start when the monitors changed, else, after a moment, the jump.
    void settle_jump();
    // The primary surface at this size: what was drawn is kept at the top
    // left, new parts get `background`; the ray's area follows.
    bool resize_primary(std::int32_t width, std::int32_t height, Colour background);
    // Shows the changed tiles; false when nothing changed.
    bool show_changed_tiles();
    bool show_changed_tiles(FramebufferSurface& surface, const DibSection& pixels, POINT at);
    void paint();

    RaySession& session_;
    SaverWindowSetup setup_;
    const PasswordFacility& passwords_;
    PointerDisplay pointer_;
    std::unique_ptr<SaverExit> exit_;
    std::unique_ptr<HostWatch> host_;
    HWND window_ = nullptr;
    HDC dc_ = nullptr;  // the window's own (CS_OWNDC), for its life
    // A batch has been copied to the window since the message loop last
    // looked for input, which sends what was drawn to the screen.
    bool unsent_ = false;
    DibSection* pixels_ = nullptr;  // owned by surface_
    std::unique_ptr<FramebufferSurface> surface_;
    POINT origin_{};  // of surface_ in the window
    std::vector<Monitor> others_;
    // The monitors' rectangles the window was laid out for, and when they
    // were last compared with Windows' own.
    std::vector<RECT> layout_;
    TickClock::Nanos layout_checked_{0};
    struct PendingJump {
        std::int32_t x, y;
        TickClock::Nanos seen;
    };
    std::optional<PendingJump> jump_;
    TickClock::Nanos frame_period_{33'333'333};
    TickClock::Nanos wake_period_{33'333'333};
    // $MOKEMOKE_MEASURE_FILE, when set, for the measurements.
    std::optional<FrameCountsFile> measure_;
};

// Runs the thread's messages, waking `window` once a wake period (looking
// for messages at least once a frame), until the window is gone; the exit
// status of the message loop.
int run_saver_loop(SaverWindow& window);

}  // namespace mokemoke::win32

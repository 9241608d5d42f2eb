// The saver window on Win32: full screen over every monitor (the topmost
// popup over the virtual screen, started from a copy of the desktop), or a
// preview filling a host window. The ray's pixels live in a DIB section that
// our rasterizer draws into; each wake-up runs the ticks owed and copies
// only the changed tiles to the window. Input goes to the engine's exit
// logic; the window ends the message loop when it is destroyed.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/engine/ray_session.h"
#include "core/engine/saver_exit.h"
#include "core/raster/framebuffer_surface.h"
#include "windows/gdi/dib_section.h"
#include "windows/saver/desktop_services.h"

namespace mokemoke::win32 {

struct SaverWindowSetup {
    std::string mode_letter;          // "S" or "P"
    std::int16_t password_protected = 0;
    bool hide_pointer = false;        // the record's hide_pointer is 1 (full screen only)
    HWND host = nullptr;              // the preview's host window
};

class SaverWindow final : public ExitHost {
public:
    // Makes, places and shows the window and starts the ray; nullptr, with
    // a line on standard error, when Windows cannot make it.
    static std::unique_ptr<SaverWindow> create(RaySession& session, const SaverWindowSetup& setup,
                                               const PasswordFacility& passwords);
    ~SaverWindow() override;
    SaverWindow(const SaverWindow&) = delete;
    SaverWindow& operator=(const SaverWindow&) = delete;

    HWND handle() const { return window_; }
    // The window has been destroyed (by input, by its host, by Windows).
    bool gone() const { return window_ == nullptr; }

    // One wake-up: the ticks owed, within most of a frame, then the changed
    // tiles shown. A preview whose host has gone is destroyed here.
    void frame();
    // The period of the wake-ups, from the refresh of the window's monitor
    // and the pace.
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
    // Shows the changed tiles; false when nothing changed.
    bool show_changed_tiles();
    void paint();
    // $MOKEMOKE_MEASURE_FILE, when set, receives the tick and frame counts
    // with the time of the wake-up that ran them, once a second and at the
    // end, as the Linux saver writes them for the measurements.
    void write_measurement(TickClock::Nanos now);

    RaySession& session_;
    SaverWindowSetup setup_;
    const PasswordFacility& passwords_;
    PointerDisplay pointer_;
    std::unique_ptr<SaverExit> exit_;
    HWND window_ = nullptr;
    DibSection* pixels_ = nullptr;  // owned by surface_
    std::unique_ptr<FramebufferSurface> surface_;
    TickClock::Nanos frame_period_{33'333'333};
    std::wstring measure_file_;
    std::uint64_t ticks_ = 0;
    std::uint64_t frames_ = 0;
    TickClock::Nanos last_wake_{0};
    TickClock::Nanos measured_at_{0};
};

// Runs the thread's messages, waking `window` once a frame by a waitable
// timer, until the window is gone; the exit status of the message loop.
int run_saver_loop(SaverWindow& window);

}  // namespace mokemoke::win32

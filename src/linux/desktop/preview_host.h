// What the settings dialog asks of the saver window behind it: the live
// preview switch, the raster mode picked from the list, and a changed trail
// length. The saver side implements it; the dialog never sees the window.
#pragma once

#include <cstdint>
#include <functional>

namespace mokemoke::qt {

class PreviewHost {
public:
    virtual ~PreviewHost() = default;

    // The preview check box. On: the saver window (loaded afresh if an exit
    // request unloaded it) covers the screen behind the dialog, the drawing
    // area becomes its client size and its timer runs on the live record;
    // off: hidden, timer stopped, walker state kept. The trail rings are at
    // least trail_length long whenever the timer runs.
    virtual void set_preview(bool on) = 0;

    // The draw-mode list: the saver window's raster mode, at once.
    virtual void set_draw_mode(std::int32_t mode) = 0;

    // trail_length changed while the preview may run (a preset load).
    virtual void trail_length_changed() = 0;

    // `closed` is called whenever the preview goes other than by
    // set_preview(false): input on it unloaded the saver window. An empty
    // function stops the calls.
    virtual void on_preview_closed(std::function<void()> closed) = 0;
};

}  // namespace mokemoke::qt

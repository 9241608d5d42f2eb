// What the settings dialog asks of the saver window behind it: the live
// preview switch, the raster mode picked from the list, and a changed trail
// length. Each front end's saver session implements it; the dialog's views
// never see the window, and carry out the model's requests through
// carry_out alone.
#pragma once

#include <cstdint>
#include <functional>

#include "core/dialog_model/dialog_model.h"

namespace mokemoke {

class PreviewHost {
public:
    virtual ~PreviewHost() = default;

    // The preview check box. On: the saver window (loaded afresh if an exit
    // request unloaded it) covers the screen behind the dialog, the drawing
    // area becomes its client size and its timer runs on the live record,
    // the ray going on from where it was; off: hidden, timer stopped,
    // walker state and picture kept. The trail rings are at least
    // trail_length long whenever the timer runs.
    virtual void set_preview(bool on) = 0;

    // The draw-mode list: the saver window's raster mode, at once, for the
    // lines drawn next; nothing restarts and nothing is cleared.
    virtual void set_draw_mode(std::int32_t mode) = 0;

    // trail_length changed while the preview may run (a preset load).
    virtual void trail_length_changed() = 0;

    // `closed` is called whenever the preview goes other than by
    // set_preview(false): input on it unloaded the saver window. An empty
    // function stops the calls.
    virtual void on_preview_closed(std::function<void()> closed) = 0;
};

// What a handler of DialogModel returned, done on the host in the order
// the model means it: the raster mode before the preview starts with it,
// the rings grown once it runs.
void carry_out(const HostRequests& requests, PreviewHost& host);

}  // namespace mokemoke

// The saver on a canvas: the ray over a picture standing in for the desktop,
// advanced once a frame by the tick clock; what the ray drew is copied into
// the canvas's pixels, and the rectangles copied are what the page puts on
// the canvas. Input ends it by the saver's rule, as a full-screen run (/s).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/engine/ray_session.h"
#include "core/engine/saver_exit.h"
#include "web/session/canvas_pixels.h"

namespace mokemoke::web {

class WebSaver final : public ExitHost {
public:
    // `style` must outlive the saver; the dialog may change it between frames.
    WebSaver(RayStyle& style, std::uint64_t seed);

    // A new surface of the size from `picture` (R, G, B, A bytes of that
    // size; empty: black), the head placed by `head` (the dialog's preview
    // continues the ray where it was), the clock started at `now_ms`.
    // `full_screen`: input ends the run (the pointer hidden when the record
    // says so); otherwise it runs in the page.
    void start(std::int32_t width, std::int32_t height, const std::vector<std::uint8_t>& picture, double now_ms,
               bool full_screen, RaySession::Head head = RaySession::Head::centre);
    void stop() { session_.stop(); }
    bool running() const { return session_.running(); }
    // Ticks a second (RaySession::set_pace).
    void set_pace(double ticks_per_second) { session_.set_pace(ticks_per_second); }
    std::uint64_t ticks_finished() const { return session_.ticks_finished(); }

    // One wake-up of a page shown once every `frame_period_ms`
    // (RaySession::frame): the ticks owed at `now_ms` within the walker's
    // share of the period; the changed rectangles copied into the canvas's
    // pixels, as left, top, right, bottom each.
    std::vector<std::int32_t> frame(double now_ms, double frame_period_ms);

    void set_draw_mode(std::int32_t mode);
    void grow_rings();

    // Input while running full screen; ended() once it unloaded the saver.
    void key_or_button();
    void mouse_move(double x, double y);
    // Where the pointer is, unknown at the start (nothing moved it over the
    // page yet): its first move then only records it.
    void pointer_position_unknown() {
        if (exit_) exit_->pointer_position_unknown();
    }
    bool ended() const { return ended_; }
    bool pointer_visible() const { return pointer_.visible(); }

    // What lives as long as the page: the dialog's swatch is the colour
    // target of its colour fade.
    SharedRayState& shared() { return session_.shared(); }

    std::uint8_t* pixels() { return canvas_.data(); }
    std::size_t pixel_bytes() const { return canvas_.size(); }
    std::int32_t width() const { return surface_ ? surface_->width() : 0; }
    std::int32_t height() const { return surface_ ? surface_->height() : 0; }

    // The saver window's part of the exit.
    bool verify_password() override { return true; }  // the browser has no saver password
    void clear_saver_running() override {}
    void unload_window() override;

private:
    RayStyle& style_;
    RaySession session_;
    std::unique_ptr<FramebufferSurface> surface_;
    CanvasPixels canvas_;
    PointerDisplay pointer_;
    std::unique_ptr<SaverExit> exit_;
    bool ended_ = false;
};

}  // namespace mokemoke::web

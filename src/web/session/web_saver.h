// The saver on a canvas: the ray over a picture standing in for the desktop,
// advanced once a frame by the tick clock; what the ray drew is copied into
// the canvas's pixels, and the rectangles copied are what the page puts on
// the canvas. Input ends it by the saver's rule, full screen (/s) and as the
// dialog's live preview.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/engine/ray_session.h"
#include "core/engine/saver_exit.h"
#include "core/engine/saver_role.h"
#include "web/session/canvas_pixels.h"

namespace mokemoke::web {

class WebSaver final : public ExitHost {
public:
    // `style` must outlive the saver; the dialog may change it between frames.
    WebSaver(RayStyle& style, std::uint64_t seed);

    // A new run of the page: load() then run() with the head at the centre,
    // or kept where asked. `full_screen`: input ends the run (the pointer
    // hidden when the record says so); otherwise it runs in the page.
    void start(std::int32_t width, std::int32_t height, const std::vector<std::uint8_t>& picture, double now_ms,
               bool full_screen, RaySession::Head head = RaySession::Head::centre);

    // A saver window's load step: a new walker; the picture (R, G, B, A
    // bytes of that size; empty: the surface's own, black on a new one)
    // copied onto a surface of this size, made anew only when the size is
    // another. `role` decides what input does (none: nothing).
    void load(std::int32_t width, std::int32_t height, const std::vector<std::uint8_t>& picture,
              std::optional<SaverRole> role);
    // The picture (the same bytes as load's) onto a surface of a new size;
    // the walker stays. For a canvas resized while the saver was hidden.
    void resize(std::int32_t width, std::int32_t height, const std::vector<std::uint8_t>& picture);
    // The clock started at `now_ms` on the walker there is, the head as asked.
    void run(double now_ms, RaySession::Head head);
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
    // The canvas changed whole since the last call (a picture copied in).
    bool take_repaint() { return std::exchange(repaint_, false); }

    void set_draw_mode(std::int32_t mode);
    std::int32_t draw_mode() const { return session_.draw_mode(); }
    void grow_rings();
    std::size_t ring_size() const { return session_.walker().trail_x.size(); }

    // Input on the saver, by its role's rule; ended() once it unloaded.
    void key_or_button();
    void mouse_move(double x, double y);
    // Where the pointer is, unknown at the start (nothing moved it over the
    // page yet): its first move then only records it.
    void pointer_position_unknown() {
        if (exit_) exit_->pointer_position_unknown();
    }
    // The pointer as a window that appears under it sees it: recorded, not
    // measured; unknown when nothing moved it over the page yet.
    void pointer_appears(std::optional<std::pair<double, double>> at);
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
    void put_picture(std::int32_t width, std::int32_t height, const std::vector<std::uint8_t>& picture);

    RayStyle& style_;
    RaySession session_;
    std::unique_ptr<FramebufferSurface> surface_;
    CanvasPixels canvas_;
    PointerDisplay pointer_;
    std::unique_ptr<SaverExit> exit_;
    bool ended_ = false;
    bool repaint_ = false;
};

}  // namespace mokemoke::web

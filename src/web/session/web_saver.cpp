/*
 * Joins the ray session, the surface it draws on, the canvas's pixels and the exit rule. load()
 * puts a picture on the surface and gives the session a new walker, run() starts the clock, and
 * frame() advances the ray and copies what it changed into the canvas. Input goes to the exit
 * rule, which has this object as its host; unload_window() then sets ended_ and stops the clock.
 * There is no surface before the first load() or resize(), so what may be called earlier checks
 * for it.
 */
#include "web/session/web_saver.h"

#include <chrono>
#include <utility>

namespace mokemoke::web {
namespace {

RaySession::Nanos nanos(double ms) {
    return std::chrono::duration_cast<RaySession::Nanos>(std::chrono::duration<double, std::milli>(ms));
}

}  // namespace

WebSaver::WebSaver(RayStyle& style, std::uint64_t seed) : style_(style), session_(style, seed) {}

void WebSaver::start(std::int32_t width, std::int32_t height, const std::vector<std::uint8_t>& picture,
                     double now_ms, bool full_screen, RaySession::Head head) {
    load(width, height, picture, full_screen ? std::optional{SaverRole::full_screen} : std::nullopt);
    run(now_ms, head);
    // Comes after load(), which shows the pointer again and would undo the hiding.
    if (full_screen && style_.hide_pointer == 1) hide_pointer(pointer_);
}

void WebSaver::put_picture(std::int32_t width, std::int32_t height, const std::vector<std::uint8_t>& picture) {
    if (!surface_ || surface_->width() != width || surface_->height() != height) {
        surface_ = std::make_unique<FramebufferSurface>(width, height);
        // The draw mode was set on the surface now replaced, so one other than 0 is handed on to
        // the new surface.
        if (session_.draw_mode() != 0) surface_->set_raster_mode(session_.draw_mode());
        canvas_.resize(width, height);
        repaint_ = true;
    }
    // Any other byte count, an empty vector included, leaves the surface's picture alone; 2 by 2
    // pixels need 16 bytes.
    if (picture.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        std::vector<std::uint32_t> desktop(picture.size() / 4);
        // Packs each pixel as 0xRRGGBB and drops the fourth byte: 0x12, 0x34, 0x56 become
        // 0x123456.
        for (std::size_t i = 0; i < desktop.size(); ++i)
            desktop[i] = std::uint32_t{picture[i * 4]} << 16 | std::uint32_t{picture[i * 4 + 1]} << 8 |
                         picture[i * 4 + 2];
        surface_->copy_from(desktop.data(), width, height, static_cast<std::size_t>(width));
        repaint_ = true;
    }
    if (repaint_) {
        canvas_.copy_all(*surface_);
        // The whole surface has just been copied, so the pending rectangles are dropped rather
        // than copied again by the next frame().
        surface_->take_dirty_rects();
    }
}

void WebSaver::load(std::int32_t width, std::int32_t height, const std::vector<std::uint8_t>& picture,
                    std::optional<SaverRole> role) {
    // Stopped first, as put_picture() may replace the surface the session was drawing on.
    session_.stop();
    put_picture(width, height, picture);
    session_.load(*surface_);
    ended_ = false;
    // A new window's input rule, from last_mouse 0, 0.
    exit_.reset();
    show_pointer(pointer_);
    if (role) exit_ = std::make_unique<SaverExit>(*role, std::int16_t{0}, pointer_, *this);
}

void WebSaver::resize(std::int32_t width, std::int32_t height, const std::vector<std::uint8_t>& picture) {
    put_picture(width, height, picture);
}

void WebSaver::run(double now_ms, RaySession::Head head) {
    if (!surface_) return;
    session_.start(static_cast<DrawSurface&>(*surface_), surface_->width(), surface_->height(), head, nanos(now_ms));
}

std::vector<std::int32_t> WebSaver::frame(double now_ms, double frame_period_ms) {
    std::vector<std::int32_t> rects;
    if (!surface_ || !session_.running()) return rects;
    // The page's clock at the call, carried on by the steady clock for the
    // walker's deadline within the frame.
    const auto called = std::chrono::steady_clock::now();
    const auto now = [&] { return nanos(now_ms) + (std::chrono::steady_clock::now() - called); };
    session_.frame(*surface_, nanos(frame_period_ms), now, [&] {
        for (const PixelRect& r : surface_->take_dirty_rects()) {
            canvas_.copy(*surface_, r);
            rects.insert(rects.end(), {r.left, r.top, r.right, r.bottom});
        }
        // rects gathers over the whole frame, so the answer stays true once anything was copied.
        return !rects.empty();
    });
    return rects;
}

void WebSaver::set_draw_mode(std::int32_t mode) {
    if (surface_) session_.set_draw_mode(*surface_, mode);
}

void WebSaver::grow_rings() {
    if (surface_) session_.grow_rings(*surface_);
}

void WebSaver::key_or_button() {
    if (exit_) exit_->request_exit();
}

void WebSaver::mouse_move(double x, double y) {
    if (exit_) exit_->mouse_move(x, y, session_.stepped(), style_.mouse_sensitivity);
}

void WebSaver::pointer_appears(std::optional<std::pair<double, double>> at) {
    if (!exit_) return;
    // With the position unknown the move below is only recorded: a pointer resting at 300, 200
    // does not count as having come there from 0, 0.
    exit_->pointer_position_unknown();
    if (at) exit_->mouse_move(at->first, at->second, session_.stepped(), style_.mouse_sensitivity);
}

void WebSaver::unload_window() {
    ended_ = true;
    session_.stop();
}

}  // namespace mokemoke::web

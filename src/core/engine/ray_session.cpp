#include "core/engine/ray_session.h"

#include <algorithm>

namespace mokemoke {

StartPicture part_of(const StartPicture& whole, std::int32_t left, std::int32_t top, std::int32_t width,
                     std::int32_t height) {
    // The surface takes a picture at its top left, so a rectangle that
    // starts outside the picture has no part to give.
    if (!whole.pixels || left < 0 || top < 0 || left >= whole.width || top >= whole.height || width <= 0 ||
        height <= 0)
        return {};
    const std::int64_t x0 = left, y0 = top;
    const std::int64_t x1 = std::min<std::int64_t>(x0 + width, whole.width);
    const std::int64_t y1 = std::min<std::int64_t>(y0 + height, whole.height);
    return {whole.pixels + static_cast<std::size_t>(y0) * whole.stride + static_cast<std::size_t>(x0),
            static_cast<std::int32_t>(x1 - x0), static_cast<std::int32_t>(y1 - y0), whole.stride};
}

RaySession::RaySession(RayStyle& style, std::uint64_t seed) : style_(style), random_(seed) {}

void RaySession::make_walker(DrawSurface& surface) {
    walker_ = create_walker(style_, shared_, surface, random_);
    draw_mode_ = style_.draw_mode;
}

void RaySession::load(DrawSurface& surface) {
    make_walker(surface);
    clock_ = TickClock{clock_.ticks_per_second()};
    counts_ = FrameCounts{};
    loaded_ = true;
}

void RaySession::start(DrawSurface& surface, std::int32_t width, std::int32_t height, Head head,
                       Nanos now) {
    if (!loaded_) load(surface);
    resize(width, height);
    if (head == Head::centre) {
        // Exact halves: a width of 1023 puts the head at 511.5.
        shared_.head_x = static_cast<float>(width / 2.0);
        shared_.head_y = static_cast<float>(height / 2.0);
    }
    grow_rings(surface);
    if (!clock_.running()) clock_.start(now);
}

void RaySession::start(FramebufferSurface& surface, const StartPicture& picture, Head head, Nanos now) {
    if (!loaded_) load(surface);
    if (picture.pixels) {
        surface.copy_from(picture.pixels, picture.width, picture.height, picture.stride);
        // What the surface starts from is shown whole by the first paint.
        surface.take_dirty();
    }
    start(static_cast<DrawSurface&>(surface), surface.width(), surface.height(), head, now);
}

void RaySession::resize(std::int32_t width, std::int32_t height) {
    shared_.area_left = 0.0f;
    shared_.area_top = 0.0f;
    shared_.area_width = static_cast<float>(width);
    shared_.area_height = static_cast<float>(height);
}

void RaySession::set_draw_mode(DrawSurface& surface, std::int32_t mode) {
    draw_mode_ = mode;
    surface.set_raster_mode(mode);
}

void RaySession::grow_rings(DrawSurface& surface) {
    if (static_cast<std::int64_t>(walker_.trail_x.size()) >= style_.trail_length) return;
    const std::int32_t mode = draw_mode_;
    make_walker(surface);
    // The list's pick stays, and the clock runs on: only the walker is new.
    set_draw_mode(surface, mode);
}

}  // namespace mokemoke

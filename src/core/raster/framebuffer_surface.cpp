#include "core/raster/framebuffer_surface.h"

#include <algorithm>
#include <bit>

#include "core/numeric/numeric.h"
#include "core/raster/thin_line.h"

namespace mokemoke {
namespace {

constexpr std::uint32_t slot_bits = 16;
constexpr std::uint32_t slot_mask = (1u << slot_bits) - 1;
// Slots are numbered 1..65535 in a handle's low half, so 0 stays "no pen".
constexpr std::size_t most_pens = slot_mask;


}  // namespace

FramebufferSurface::FramebufferSurface(std::int32_t width, std::int32_t height,
                                       std::unique_ptr<PixelMemory> memory)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), memory_(std::move(memory)),
      dirty_(width_, height_) {
    if (memory_) {
        pixels_ = memory_->data();
        std::fill(pixels_, pixels_ + pixel_count(), 0xFF000000u);
    } else {
        own_pixels_.assign(pixel_count(), 0xFF000000u);
        pixels_ = own_pixels_.data();
    }
    spans_.reserve(static_cast<std::size_t>(height_) * 2 + 16);
}

void FramebufferSurface::fill(Colour c) {
    std::fill(pixels_, pixels_ + pixel_count(), stored_pixel(c));
    mark_dirty({0, 0, width_, height_});
}

void FramebufferSurface::copy_from(const std::uint32_t* source, std::int32_t width,
                                   std::int32_t height, std::size_t source_stride_pixels) {
    if (!source) return;
    const std::int32_t w = std::min(width, width_), h = std::min(height, height_);
    if (w <= 0 || h <= 0) return;
    for (std::int32_t y = 0; y < h; ++y) {
        const std::uint32_t* from = source + static_cast<std::size_t>(y) * source_stride_pixels;
        std::uint32_t* to = pixels_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
        for (std::int32_t x = 0; x < w; ++x) to[x] = from[x] | 0xFF000000u;
    }
    mark_dirty({0, 0, w, h});
}

void FramebufferSurface::set_raster_mode(std::int32_t mode) {
    mode_ = mode;
    update_pen_masks();
}

const FramebufferSurface::Pen* FramebufferSurface::live_pen(PenHandle pen) const {
    const std::uint32_t slot = pen & slot_mask;
    if (slot == 0 || slot > pens_.size()) return nullptr;
    const Pen& p = pens_[slot - 1];
    if (!p.alive || p.generation != (pen >> slot_bits)) return nullptr;
    return &p;
}

PenHandle FramebufferSurface::create_pen(const PenSpec& pen_spec) {
    std::uint32_t slot;
    if (!free_slots_.empty()) {
        slot = free_slots_.back();
        free_slots_.pop_back();
    } else {
        if (pens_.size() >= most_pens) return 0;
        pens_.emplace_back();
        slot = static_cast<std::uint32_t>(pens_.size());
    }
    Pen& p = pens_[slot - 1];
    p.pen_spec = pen_spec;
    p.pen_spec.width = std::max(pen_spec.width, 1);
    p.alive = true;
    // Generation 0 is skipped so that no handle of a live pen is ever 0.
    if (++p.generation == 0) p.generation = 1;
    return (std::uint32_t{p.generation} << slot_bits) | slot;
}

void FramebufferSurface::select_pen(PenHandle pen) {
    selected_ = live_pen(pen) ? pen : 0;
    update_pen_masks();
}

void FramebufferSurface::delete_pen(PenHandle pen) {
    if (!live_pen(pen)) return;
    if (selected_ == pen) {
        selected_ = 0;
        update_pen_masks();
    }
    const std::uint32_t slot = pen & slot_mask;
    pens_[slot - 1].alive = false;
    free_slots_.push_back(slot);
}

void FramebufferSurface::update_pen_masks() {
    const Pen* p = live_pen(selected_);
    pen_draws_ = p && valid_raster_mode(mode_);
    if (!pen_draws_) return;
    pen_masks_ = raster_masks(mode_, stored_pixel(p->pen_spec.colour));
    pen_width_ = p->pen_spec.width;
}

void FramebufferSurface::move_to(std::int32_t x, std::int32_t y) {
    pos_x_ = x;
    pos_y_ = y;
}

void FramebufferSurface::line_to(std::int32_t x, std::int32_t y) {
    const std::int32_t from_x = pos_x_, from_y = pos_y_;
    pos_x_ = x;
    pos_y_ = y;
    if (!pen_draws_) return;
    spans_.clear();
    if (pen_width_ <= 1) {
        thin_line_spans(from_x, from_y, x, y, width_, height_, spans_);
    } else {
        // A short step comes as a kept shape, painted where it lies.
        const WideLineShapes::Placed placed =
            wide_lines_.spans(from_x, from_y, x, y, pen_width_, width_, height_, spans_);
        if (placed.count) {
            paint_placed(placed, pen_masks_);
            return;
        }
    }
    paint_spans(pen_masks_);
}

void FramebufferSurface::box(double x1, double y1, double x2, double y2, Colour colour) {
    if (!valid_raster_mode(mode_)) return;
    // Each corner rounds to its nearest pixel (ties to even); both corners'
    // pixels belong to the border.
    const std::int64_t ax = round_to_long(x1), ay = round_to_long(y1);
    const std::int64_t bx = round_to_long(x2), by = round_to_long(y2);
    const std::int64_t left = std::min(ax, bx), right = std::max(ax, bx);
    const std::int64_t top = std::min(ay, by), bottom = std::max(ay, by);

    spans_.clear();
    const auto add = [this](std::int64_t y, std::int64_t l, std::int64_t r) {
        if (y < 0 || y >= height_) return;
        l = std::max<std::int64_t>(l, 0);
        r = std::min<std::int64_t>(r, width_);
        if (l < r) spans_.push_back({static_cast<std::int32_t>(y), static_cast<std::int32_t>(l),
                                     static_cast<std::int32_t>(r)});
    };
    add(top, left, right + 1);
    if (bottom != top) add(bottom, left, right + 1);
    // The sides, between the top and bottom rows, on the surface only.
    const std::int64_t first = std::max<std::int64_t>(top + 1, 0);
    const std::int64_t last = std::min<std::int64_t>(bottom - 1, height_ - 1);
    for (std::int64_t y = first; y <= last; ++y) {
        add(y, left, left + 1);
        if (right != left) add(y, right, right + 1);
    }
    paint_spans(raster_masks(mode_, stored_pixel(colour)));
}

Colour FramebufferSurface::get_pixel(std::int32_t x, std::int32_t y) const {
    // The ray reads one pixel a step, a few pixels on from the last: the
    // next read, guessed as this one moved by as much again, is asked of the
    // cache now, so that it does not wait for memory then.
    const std::int64_t next_x = 2 * std::int64_t{x} - last_read_x_;
    const std::int64_t next_y = 2 * std::int64_t{y} - last_read_y_;
    last_read_x_ = x;
    last_read_y_ = y;
    if (next_x >= 0 && next_y >= 0 && next_x < width_ && next_y < height_)
        __builtin_prefetch(pixels_ + next_y * width_ + next_x);
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return outside_pixel;
    return shown_colour(pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                static_cast<std::size_t>(x)]);
}

void FramebufferSurface::paint_placed(const WideLineShapes::Placed& placed, RasterMasks masks) {
    std::uint32_t* const base = pixels_;
    const auto stride = static_cast<std::size_t>(width_);
    for (std::size_t i = 0; i < placed.count; ++i) {
        const Span& s = placed.first[i];
        paint_span(base + static_cast<std::size_t>(s.y + placed.dy) * stride, s.x0 + placed.dx,
                   s.x1 + placed.dx, masks);
    }
    prefetch_next_placed(placed);
    // A kept shape is only placed when it lies wholly on the surface.
    mark_dirty_on({placed.left, placed.top, placed.right, placed.bottom});
}

void FramebufferSurface::prefetch_next_placed(const WideLineShapes::Placed& placed) {
    // A step paints a dozen rows, each a page of its own on a wide surface.
    // The saver sleeps between frames, and by its next wake-up the pages'
    // translations have left the processor's cache, so every row's first
    // touch waited for a page walk. Asked for one step early, the walks run
    // while this step's work goes on.
    const std::int64_t move_x = std::int64_t{placed.dx} - last_placed_dx_;
    const std::int64_t move_y = std::int64_t{placed.dy} - last_placed_dy_;
    last_placed_dx_ = placed.dx;
    last_placed_dy_ = placed.dy;
    if (placed.left + move_x < 0 || placed.top + move_y < 0 || placed.right + move_x > width_ ||
        placed.bottom + move_y > height_)
        return;
    const std::int64_t dx = placed.dx + move_x, dy = placed.dy + move_y;
    const auto stride = static_cast<std::int64_t>(width_);
    for (std::size_t i = 0; i < placed.count; ++i) {
        const Span& s = placed.first[i];
        const std::uint32_t* row = pixels_ + (s.y + dy) * stride;
        __builtin_prefetch(row + s.x0 + dx, 1);
        __builtin_prefetch(row + s.x1 - 1 + dx, 1);
    }
}

void FramebufferSurface::paint_spans(RasterMasks masks) {
    if (spans_.empty()) return;
    PixelRect touched{width_, height_, 0, 0};
    std::uint32_t* const base = pixels_;
    const auto stride = static_cast<std::size_t>(width_);
    for (const Span& s : spans_) {
        paint_span(base + static_cast<std::size_t>(s.y) * stride, s.x0, s.x1, masks);
        touched.left = std::min(touched.left, s.x0);
        touched.right = std::max(touched.right, s.x1);
        touched.top = std::min(touched.top, s.y);
        touched.bottom = std::max(touched.bottom, s.y + 1);
    }
    mark_dirty(touched);
}

}  // namespace mokemoke

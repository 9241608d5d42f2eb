// Our own drawing surface on a 32-bit framebuffer, reproducing the Windows
// drawing model the ray was designed on: the sixteen binary raster
// operations, one-pixel Bresenham lines, wide lines with round caps painted
// as one region per call, one-pixel boxes, and GetPixel.
//
// Pixels are stored as 0xFFRRGGBB (QImage::Format_RGB32), row-major, so a
// window can show the buffer without copying it; colours cross the
// DrawSurface interface as 0x00BBGGRR.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/raster/draw_surface.h"
#include "core/raster/raster_op.h"
#include "core/raster/span_painter.h"
#include "core/raster/wide_line.h"

namespace mokemoke {

// A rectangle of pixels, right and bottom exclusive.
struct PixelRect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The smallest rectangle holding both; an empty one adds nothing.
inline PixelRect bounding_box(const PixelRect& a, const PixelRect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
            a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}

// 0x00BBGGRR <-> 0xFFRRGGBB.
inline std::uint32_t stored_pixel(Colour c) {
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
inline Colour shown_colour(std::uint32_t p) {
    return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16);
}

// Memory for a surface's pixels that must lie somewhere particular (shared
// with a display server): room for width x height pixels, kept as long as
// the object lives.
class PixelMemory {
public:
    virtual ~PixelMemory() = default;
    virtual std::uint32_t* data() = 0;
};

class FramebufferSurface final : public DrawSurface {
public:
    // A black surface of this size (negative sizes count as 0), in memory of
    // its own or in `memory`, which it keeps.
    FramebufferSurface(std::int32_t width, std::int32_t height,
                       std::unique_ptr<PixelMemory> memory = nullptr);

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    // Row-major pixels, width() per row, stored as 0xFFRRGGBB.
    std::uint32_t* pixels() { return pixels_; }
    const std::uint32_t* pixels() const { return pixels_; }

    // Fills the whole surface with one colour (0x00BBGGRR).
    void fill(Colour c);
    // A plain copy of 0x??RRGGBB pixels into the surface at (0, 0), clipped
    // to both sizes; the top byte is made opaque. The screen snapshot.
    void copy_from(const std::uint32_t* source, std::int32_t width, std::int32_t height,
                   std::size_t source_stride_pixels);

    // The bounding rectangle of what changed since the last call, and reset
    // (the dirty tiles too).
    PixelRect take_dirty();

    // What changed since the last call, as few rectangles of whole tiles
    // (dirty_tile pixels square, clipped to the surface), and reset. A
    // winding path has a bounding box many times its area; a window that
    // repaints these copies far fewer pixels. A step of the default pen
    // covers a tile or two: larger tiles sent the screen several times the
    // pixels that changed.
    std::vector<PixelRect> take_dirty_rects();
    static constexpr std::int32_t dirty_tile = 16;

    // DrawSurface
    void set_raster_mode(std::int32_t mode) override;
    PenHandle create_pen(const PenSpec& pen_spec) override;
    void select_pen(PenHandle pen) override;
    void delete_pen(PenHandle pen) override;
    void move_to(std::int32_t x, std::int32_t y) override;
    void line_to(std::int32_t x, std::int32_t y) override;
    void box(double x1, double y1, double x2, double y2, Colour colour) override;
    Colour get_pixel(std::int32_t x, std::int32_t y) const override;

private:
    // A pen slot; handles carry the slot and a generation, so a handle kept
    // after delete_pen never reaches the pen that reuses its slot.
    struct Pen {
        PenSpec pen_spec{};
        std::uint16_t generation = 0;
        bool alive = false;
    };

    const Pen* live_pen(PenHandle pen) const;
    // Recomputes the selected pen's masks after the pen or the mode changed.
    void update_pen_masks();
    // Paints spans_ with these masks and grows the dirty rectangle.
    void paint_spans(RasterMasks masks);
    // Paints a kept wide-line shape in place, likewise.
    void paint_placed(const WideLineShapes::Placed& placed, RasterMasks masks);
    // Asks the cache for the rows the next step's shape will likely cover:
    // this one's, moved by as much again.
    void prefetch_next_placed(const WideLineShapes::Placed& placed);

    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::unique_ptr<PixelMemory> memory_;
    std::vector<std::uint32_t> own_pixels_;  // when no memory_ was given
    std::uint32_t* pixels_ = nullptr;
    std::size_t pixel_count() const {
        return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    }
    PixelRect dirty_{};
    // The dirty tiles: per band of dirty_tile rows, a mask of its columns
    // of dirty_tile pixels, band_words_ 64-bit words of it, so marking a
    // rectangle is a few mask operations.
    std::size_t band_words_ = 0;
    std::vector<std::uint64_t> dirty_bands_;
    // Grows the dirty rectangle and marks `r`, clipped to the surface.
    void mark_dirty(const PixelRect& r);
    // The same for a rectangle known to lie on the surface.
    void mark_dirty_on(const PixelRect& on) {
        dirty_ = bounding_box(dirty_, on);
        const auto first = static_cast<std::uint32_t>(on.left / dirty_tile);
        const auto last = static_cast<std::uint32_t>((on.right - 1) / dirty_tile);
        for (std::int32_t band = on.top / dirty_tile; band <= (on.bottom - 1) / dirty_tile; ++band) {
            std::uint64_t* words = dirty_bands_.data() + static_cast<std::size_t>(band) * band_words_;
            for (std::uint32_t w = first / 64; w <= last / 64; ++w) {
                const std::uint32_t low = w == first / 64 ? first % 64 : 0;
                const std::uint32_t high = w == last / 64 ? last % 64 : 63;
                words[w] |= (~std::uint64_t{0} >> (63 - high)) & (~std::uint64_t{0} << low);
            }
        }
    }

    std::int32_t mode_ = 13;
    std::vector<Pen> pens_;  // slot s holds the handles with low half s + 1
    std::vector<std::uint32_t> free_slots_;
    PenHandle selected_ = 0;
    bool pen_draws_ = false;  // a pen is selected and the mode is valid
    RasterMasks pen_masks_{};
    std::int32_t pen_width_ = 1;
    std::int32_t pos_x_ = 0;
    std::int32_t pos_y_ = 0;
    // Where get_pixel read last, to guess where it reads next.
    mutable std::int32_t last_read_x_ = 0;
    mutable std::int32_t last_read_y_ = 0;
    // Where the last kept shape was placed, to guess where the next goes.
    std::int32_t last_placed_dx_ = 0;
    std::int32_t last_placed_dy_ = 0;

    // Scratch reused by every call, so drawing does not allocate.
    std::vector<Span> spans_;
    WideLineShapes wide_lines_;
};

}  // namespace mokemoke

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

#include "core/raster/dirty_tiles.h"
#include "core/raster/draw_surface.h"
#include "core/raster/pixel_rect.h"
#include "core/raster/raster_op.h"
#include "core/raster/span_painter.h"
#include "core/raster/wide_line.h"

namespace mokemoke {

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

    // What was drawn since a window last showed the surface (DirtyTiles):
    // its bounding rectangle, and reset (the tiles too).
    PixelRect take_dirty() { return dirty_.take_bounds(); }
    // The same as few rectangles of whole tiles, and reset.
    std::vector<PixelRect> take_dirty_rects() { return dirty_.take_rects(); }
    static constexpr std::int32_t dirty_tile = DirtyTiles::tile;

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
    DirtyTiles dirty_;
    void mark_dirty(const PixelRect& r) { dirty_.mark(r); }
    void mark_dirty_on(const PixelRect& on) { dirty_.mark_on(on); }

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

// Lines of pens wider than one pixel: the union of the segment's body and a
// round cap at each end, scan-converted as one region.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/raster/span_painter.h"

namespace mokemoke {

// The round cap of width w covers a w x w box of pixels at offsets
// -(w / 2) .. (w - 1) / 2 around its point (even widths lean to the top
// left), shaped as GDI shapes an elliptic region: the rows an integer
// ellipse tracer (A. Zingl's, in its diameter form) gives for the box, the
// upper half the mirror of the lower. Row j of the box then covers columns
// inset(j) .. w - 1 - inset(j); the middle rows cover the whole box.
//
// round_cap_rows runs the tracer and gives the insets of all w rows;
// round_cap_inset gives one row's inset from the tracer's error in closed
// form, for widths too wide for a table. Both give the same rows.
std::vector<std::int32_t> round_cap_rows(std::int32_t w);
std::int64_t round_cap_inset(std::int64_t w, std::int64_t j);

// Cap rows of the widths in use, made once per width and kept.
class RoundCaps {
public:
    // The insets of width w's rows, or nullptr when w is too wide to keep
    // (callers then use round_cap_inset row by row).
    const std::int32_t* table(std::int32_t w);

private:
    static constexpr std::int32_t largest_kept = 2048;
    std::vector<std::vector<std::int32_t>> tables_;  // by width
};

// Appends to `out` the spans of the segment (x0, y0) - (x1, y1) drawn with a
// round pen of width w >= 2, clipped to a width x height surface; each pixel
// of the region appears in exactly one span. `insets` is the cap table of w
// or nullptr.
//
// Horizontal and vertical bodies are rectangles w pixels across, from
// y - w / 2 (or x - w / 2), spanning min .. max - 1 along the segment. Any
// other body is a parallelogram: the perpendicular offset has the
// components c = w |dy| / len across x and c = w |dx| / len across y, each
// split into a narrow half round(c / 2) and a wide half round((c + 1) / 2),
// halves rounded away from zero. Its corners are the end points moved by
// (+wide_x, -wide_y) and (-narrow_x, +narrow_y) when the segment runs
// down-right or up-left, and by (-narrow_x, -narrow_y) and (+wide_x, +wide_y)
// otherwise, so the region does not depend on the segment's direction.
// It is filled with the top-left rule: the pixel centred at (x, y) is in when
// left(y) <= x < right(y).
void wide_line_spans(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                     std::int32_t w, const std::int32_t* insets, std::int32_t width,
                     std::int32_t height, std::vector<Span>& out);

// The same spans as wide_line_spans, faster for the ray's short steps: a
// region depends only on the pen width and on the step (dx, dy), not on
// where it is drawn, so the shapes of short steps are scan-converted once,
// kept, and moved into place. Memory is bounded (a fixed number of slots
// whose buffers are reused), so steady drawing does not allocate.
class WideLineShapes {
public:
    // A kept shape moved into place: its spans, each to be moved by
    // (dx, dy), and their bounding box after the move (right and bottom
    // exclusive). All of it lies on the surface.
    struct Placed {
        const Span* first = nullptr;
        std::size_t count = 0;
        std::int32_t dx = 0, dy = 0;
        std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    };

    // The segment's spans: when they come from a kept shape that lies wholly
    // on the surface, they are returned in place and `out` is untouched;
    // otherwise they are appended to `out`, clipped, and the result is empty.
    Placed spans(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t w,
                 std::int32_t width, std::int32_t height, std::vector<Span>& out);

private:
    static constexpr std::int32_t longest_step = 32;
    static constexpr std::int32_t widest = 256;
    static constexpr std::size_t slot_count = 512;

    // Spans relative to the start point; bounds are inclusive-exclusive.
    struct Shape {
        std::int32_t w = 0, dx = 0, dy = 0;
        std::int32_t left = 0, right = 0, top = 0, bottom = 0;
        std::vector<Span> spans;
    };

    RoundCaps caps_;
    std::vector<Shape> slots_;  // slot_count of them, made on first use
};

}  // namespace mokemoke

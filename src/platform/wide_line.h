// Lines of pens wider than one pixel: the union of the segment's body and a
// round cap at each end, scan-converted as one region.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/span_painter.h"

namespace mokemoke {

// The round cap of width w covers a w x w box of pixels at offsets
// -(w / 2) .. (w - 1) / 2 around its point (even widths lean to the top
// left), shaped as the ellipse inscribed in that box: a pixel is in when its
// centre lies strictly inside the circle of diameter w about the box's
// centre. (Pixel centres never fall exactly on that circle.) Row j of the box
// then covers columns inset(j) .. w - 1 - inset(j).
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
// other body is the parallelogram whose corners are the end points moved by
// a narrow half of the perpendicular offset on their top/left side and by a
// wide half on their bottom/right side, filled with the top-left rule.
void wide_line_spans(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                     std::int32_t w, const std::int32_t* insets, std::int32_t width,
                     std::int32_t height, std::vector<Span>& out);

}  // namespace mokemoke

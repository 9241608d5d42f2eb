// One-pixel lines: Bresenham from the start point, the end pixel excluded.
#pragma once

#include <cstdint>
#include <vector>

#include "core/raster/span_painter.h"

namespace mokemoke {

// Appends to `out` the spans of the one-pixel line from (x0, y0) to (x1, y1),
// clipped to a width x height surface. The end point is not drawn and a
// point to itself draws nothing. Where the ideal line passes exactly between
// two pixels the upper one is taken on flat lines and the left one on steep
// lines, so a line and its reverse cover the same pixels apart from their
// ends. Clipping computes the exact Bresenham position at the surface edge,
// so a clipped line covers the same pixels as the unclipped one, and the work
// is bounded by the surface size whatever the coordinates.
void thin_line_spans(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                     std::int32_t width, std::int32_t height, std::vector<Span>& out);

}  // namespace mokemoke

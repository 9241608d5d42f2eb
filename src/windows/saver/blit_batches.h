// The batches a frame's changed rectangles are copied to the window in. Wine
// sends a window's changes to the X server as one rectangle, the bounding
// box of all that was drawn since it last sent them: two tiles at opposite
// corners cost the whole screen. Each batch is sent on its own (see
// SaverWindow), so rectangles share a batch only where that copies fewer
// pixels than a batch of its own would cost.
#pragma once

#include <cstdint>
#include <vector>

#include "core/raster/framebuffer_surface.h"

namespace mokemoke::win32 {

// What sending one more batch costs, in pixels the X server copies: a look
// for input, and a request and a wake-up of the X server's (see
// docs/measurements.md; at a quarter and at four times this the savers'
// CPU was the same or more).
inline constexpr std::int64_t batch_cost_pixels = 65536;

// Batches covering every rectangle of `rects` (which do not overlap), each
// the bounding box of some of them, none overlapping another: two are one
// batch wherever the pixels the joint batch adds (those of neither) are at
// most `batch_cost`. At most `most_batches`, whatever they add; none for none.
std::vector<PixelRect> blit_batches(const std::vector<PixelRect>& rects,
                                    std::int64_t batch_cost = batch_cost_pixels, std::size_t most_batches = 16);

}  // namespace mokemoke::win32

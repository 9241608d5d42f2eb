// The one place where pixels change: a horizontal span painted with the
// current raster masks. Every primitive is scan-converted into spans first.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/raster_op.h"

namespace mokemoke {

// Pixels x0 <= x < x1 of row y, already clipped to the surface.
struct Span {
    std::int32_t y = 0;
    std::int32_t x0 = 0;
    std::int32_t x1 = 0;
    friend bool operator==(const Span&, const Span&) = default;
};

inline void paint_span(std::uint32_t* row, std::int32_t x0, std::int32_t x1, RasterMasks m) {
    std::uint32_t* p = row + x0;
    std::uint32_t* const end = row + x1;
    if (m.and_mask == 0xFF000000u) {
        // The result ignores the pixel: a plain store, no read.
        std::fill(p, end, 0xFF000000u | m.xor_mask);
        return;
    }
    const std::uint32_t a = m.and_mask, x = m.xor_mask;
    for (; p != end; ++p) *p = (*p & a) ^ x;
}

}  // namespace mokemoke

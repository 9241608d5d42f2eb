// The one place where pixels change: a horizontal span painted with the
// current raster masks. Every primitive is scan-converted into spans first.
#pragma once

#include <cstdint>
#include <cstring>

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
    const std::int32_t n = x1 - x0;
    const std::uint32_t a = m.and_mask, x = m.xor_mask;
#if defined(__GNUC__)
    // Four pixels at a time; spans are short, so the ragged end is one
    // more group of four that overlaps the last full one. Its result is
    // computed from the pixels as they were, before the loop writes them,
    // so every pixel is still combined exactly once.
    typedef std::uint32_t Quad __attribute__((vector_size(16)));
    if (n >= 4) {
        const auto load = [](const std::uint32_t* at) {
            Quad q;
            std::memcpy(&q, at, sizeof q);
            return q;
        };
        const auto store = [](std::uint32_t* at, Quad q) { std::memcpy(at, &q, sizeof q); };
        const Quad qa = {a, a, a, a}, qx = {x, x, x, x};
        std::uint32_t* const last = p + n - 4;
        if (a == 0xFF000000u) {
            // The result ignores the pixel (the top byte is always opaque).
            const Quad v = qx | 0xFF000000u;
            for (; p < last; p += 4) store(p, v);
            store(last, v);
            return;
        }
        const Quad tail = (load(last) & qa) ^ qx;
        for (; p < last; p += 4) store(p, (load(p) & qa) ^ qx);
        store(last, tail);
        return;
    }
#endif
    for (std::int32_t i = 0; i < n; ++i) p[i] = (p[i] & a) ^ x;
}

}  // namespace mokemoke

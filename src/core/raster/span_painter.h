// The one place where pixels change: a horizontal span painted with the
// current raster masks. Every primitive is scan-converted into spans first.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/raster/raster_op.h"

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
    // Four pixels at a time. A span that is not a multiple of four ends in a
    // group that overlaps the one before; results are computed from the
    // pixels as they were, before any group of this span is written, so
    // every pixel is still combined exactly once. Short spans, the usual
    // case, take a fixed set of groups without a loop.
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
            store(p, v);
            store(last, v);
            if (n > 8) {
                store(p + 4, v);
                store(last - 4, v);
                for (std::uint32_t* q = p + 8; q < last - 4; q += 4) store(q, v);
            }
            return;
        }
        if (n <= 8) {
            const Quad head = (load(p) & qa) ^ qx, tail = (load(last) & qa) ^ qx;
            store(p, head);
            store(last, tail);
            return;
        }
        if (n <= 16) {
            const Quad q0 = (load(p) & qa) ^ qx, q1 = (load(p + 4) & qa) ^ qx;
            const Quad q2 = (load(last - 4) & qa) ^ qx, q3 = (load(last) & qa) ^ qx;
            store(p, q0);
            store(p + 4, q1);
            store(last - 4, q2);
            store(last, q3);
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

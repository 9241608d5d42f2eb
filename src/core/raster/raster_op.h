// The sixteen binary raster operations reduced to two masks, so that painting
// a pixel is always `pixel = (pixel & and_mask) ^ xor_mask`.
#pragma once

#include <cstdint>

namespace mokemoke {

struct RasterMasks {
    std::uint32_t and_mask = 0xFFFFFFFFu;
    std::uint32_t xor_mask = 0;
    friend bool operator==(const RasterMasks&, const RasterMasks&) = default;
};

inline bool valid_raster_mode(std::int32_t mode) { return mode >= 1 && mode <= 16; }

// Masks for a valid raster mode and a pen colour in stored order (0x??RRGGBB;
// the operations are bitwise, so channel order does not matter). Only the 24
// colour bits are combined; the top byte is kept as it is.
//
// Bit (2P + D) of (mode - 1) is the result for pen bit P and pixel bit D.
// For a fixed P the result is D-independent or follows D, possibly inverted,
// which is exactly (D & a) ^ x with x the result at D = 0 and a the change
// at D = 1.
inline RasterMasks raster_masks(std::int32_t mode, std::uint32_t pen) {
    constexpr std::uint32_t colour_bits = 0x00FFFFFFu;
    const auto table = static_cast<std::uint32_t>(mode - 1);
    const auto all = [table](int bit) { return ((table >> bit) & 1u) ? colour_bits : 0u; };
    const std::uint32_t x_off = all(0), a_off = all(0) ^ all(1);  // pen bit 0
    const std::uint32_t x_on = all(2), a_on = all(2) ^ all(3);    // pen bit 1
    const std::uint32_t p = pen & colour_bits;
    const std::uint32_t q = ~pen & colour_bits;
    return {0xFF000000u | (a_on & p) | (a_off & q), (x_on & p) | (x_off & q)};
}

}  // namespace mokemoke

// The numeric rules every engine file follows: expressions in double,
// rounded once on store into a Single, and real-to-integer conversions to the
// nearest integer with ties to even.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace mokemoke {

// Stores a double-precision result into a Single.
inline float to_single(double v) { return static_cast<float>(v); }

// Nearest integer, ties to even (12.5 gives 12, 13.5 gives 14), saturated to
// the 32-bit range; NaN gives 0. Saturation keeps a runaway value from
// becoming undefined behaviour on the way to the rasterizer.
inline std::int32_t round_to_long(double v) {
    const double r = std::nearbyint(v);  // default rounding mode: ties to even
    if (!(r == r)) return 0;
    if (r <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (r >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(r);
}

}  // namespace mokemoke

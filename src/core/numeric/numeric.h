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

// Nearest integer as a double, ties to even, as nearbyint in the default
// rounding mode gives it. Adding 2^52 and taking it away again rounds in two
// plain additions; MinGW's nearbyint saves and restores the FPU's control
// word around the rounding, which took a sixth of the Windows saver's time.
inline double nearest_even(double v) {
    if (!(std::fabs(v) < 0x1p52)) return v;  // whole already, or not a number
    const double shift = std::copysign(0x1p52, v);
    return (v + shift) - shift;
}

// Nearest integer, ties to even (12.5 gives 12, 13.5 gives 14), saturated to
// the 32-bit range; NaN gives 0. Saturation keeps a runaway value from
// becoming undefined behaviour on the way to the rasterizer.
inline std::int32_t round_to_long(double v) {
    const double r = nearest_even(v);
    if (!(r == r)) return 0;
    if (r <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (r >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(r);
}

}  // namespace mokemoke

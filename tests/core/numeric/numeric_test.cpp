// Rounding to the nearest integer, ties to even, on every system alike: the
// engine's own rounding against the C library's nearbyint.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "core/numeric/numeric.h"

namespace mokemoke {
namespace {

TEST(RoundToLong, TiesGoToTheEvenNeighbourAndTheRangeSaturates) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct {
        double v;
        std::int32_t expected;
    } cases[] = {
        {12.5, 12}, {13.5, 14}, {-12.5, -12}, {-13.5, -14}, {0.5, 0}, {1.5, 2}, {-0.5, 0}, {-1.5, -2},
        {0.49999999999999994, 0}, {2.5000000000000004, 3}, {-0.0, 0}, {511.5, 512}, {1023.4999, 1023},
        {2147483646.5, 2147483646}, {2147483647.5, 2147483647}, {3e9, 2147483647}, {-2147483648.5, -2147483648},
        {-3e9, -2147483647 - 1}, {4503599627370497.0, 2147483647}, {inf, 2147483647}, {-inf, -2147483647 - 1},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(round_to_long(c.v), c.expected);
    }
}

TEST(NearestEven, IsNearbyintForHalvesFractionsAndLargeValues) {
    std::mt19937_64 random(20261220);
    std::uniform_real_distribution<double> near(-70000.0, 70000.0);
    std::uniform_int_distribution<std::int64_t> whole(-(std::int64_t{1} << 53), std::int64_t{1} << 53);
    for (int i = 0; i < 200000; ++i) {
        const double values[] = {near(random), std::floor(near(random)) + 0.5,
                                 static_cast<double>(whole(random)) + 0.5, static_cast<double>(whole(random)),
                                 std::ldexp(near(random), static_cast<int>(i % 60))};
        for (const double v : values) {
            const double expected = std::nearbyint(v);
            // The sign of a zero result is the only thing allowed to differ.
            ASSERT_EQ(nearest_even(v), expected) << v;
        }
    }
}

}  // namespace
}  // namespace mokemoke

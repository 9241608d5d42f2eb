// One-pixel lines: Bresenham with the end pixel excluded and the platform's
// tie rule, clipping that keeps the unclipped pixels, far-off coordinates.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include "canvas.h"
#include "core/raster/framebuffer_surface.h"

namespace mokemoke {
namespace {

using testing::Pixel;
using testing::painted;

constexpr std::int32_t lo = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t hi = std::numeric_limits<std::int32_t>::max();

std::set<Pixel> thin(std::int32_t w, std::int32_t h, std::int32_t x0, std::int32_t y0,
                     std::int32_t x1, std::int32_t y1) {
    FramebufferSurface s(w, h);
    testing::draw_segment(s, 13, 1, 0xFFFFFF, x0, y0, x1, y1);
    return painted(s);
}

TEST(ThinLine, CoversTheBresenhamPixels) {
    struct Case {
        std::int32_t x0, y0, x1, y1;
        std::set<Pixel> expected;
    };
    const std::vector<Case> cases = {
        // Exact ties go up on flat lines...
        {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {4, 2, 0, 0, {{4, 2}, {3, 1}, {2, 1}, {1, 0}}},
        {0, 4, 4, 2, {{0, 4}, {1, 3}, {2, 3}, {3, 2}}},
        // ...and left on steep ones.
        {0, 0, 2, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        {2, 4, 0, 0, {{2, 4}, {1, 3}, {1, 2}, {0, 1}}},
        // No tie: plain nearest pixels.
        {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
        {5, 0, 2, 3, {{5, 0}, {4, 1}, {3, 2}}},
        // Horizontal and vertical runs, both directions.
        {1, 3, 5, 3, {{1, 3}, {2, 3}, {3, 3}, {4, 3}}},
        {5, 3, 1, 3, {{5, 3}, {4, 3}, {3, 3}, {2, 3}}},
        {2, 1, 2, 4, {{2, 1}, {2, 2}, {2, 3}}},
        {2, 4, 2, 1, {{2, 4}, {2, 3}, {2, 2}}},
        // Neighbours and a point to itself.
        {3, 3, 4, 3, {{3, 3}}},
        {3, 3, 3, 3, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(thin(8, 8, c.x0, c.y0, c.x1, c.y1), c.expected)
            << "(" << c.x0 << "," << c.y0 << ") to (" << c.x1 << "," << c.y1 << ")";
}

TEST(ThinLine, ReverseCoversTheSamePixelsApartFromTheEnds) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::int32_t> coord(0, 39);
    for (int i = 0; i < 2000; ++i) {
        const std::int32_t x0 = coord(rng), y0 = coord(rng), x1 = coord(rng), y1 = coord(rng);
        if (x0 == x1 && y0 == y1) continue;
        auto forward = thin(40, 40, x0, y0, x1, y1);
        auto backward = thin(40, 40, x1, y1, x0, y0);
        EXPECT_TRUE(forward.count({x0, y0}) && !forward.count({x1, y1}));
        forward.insert({x1, y1});
        backward.insert({x0, y0});
        ASSERT_EQ(forward, backward) << "(" << x0 << "," << y0 << ") to (" << x1 << "," << y1 << ")";
    }
}

// A line drawn on a small surface covers exactly the part, on that surface,
// of the same line drawn where it fits whole.
TEST(ThinLine, ClippedLinesKeepTheUnclippedPixels) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<std::int32_t> coord(-40, 56);
    constexpr std::int32_t shift = 48;
    for (int i = 0; i < 3000; ++i) {
        const std::int32_t x0 = coord(rng), y0 = coord(rng), x1 = coord(rng), y1 = coord(rng);
        const auto small = thin(16, 16, x0, y0, x1, y1);
        std::set<Pixel> window;
        for (const auto& [x, y] : thin(160, 160, x0 + shift, y0 + shift, x1 + shift, y1 + shift))
            if (x >= shift && x < shift + 16 && y >= shift && y < shift + 16)
                window.insert({x - shift, y - shift});
        ASSERT_EQ(small, window) << "(" << x0 << "," << y0 << ") to (" << x1 << "," << y1 << ")";
    }
}

TEST(ThinLine, FarOffAndHugeCoordinates) {
    // The full diagonal of the 32-bit plane crosses the surface on its diagonal.
    std::set<Pixel> diagonal;
    for (std::int32_t i = 0; i < 16; ++i) diagonal.insert({i, i});
    EXPECT_EQ(thin(16, 16, lo, lo, hi, hi), diagonal);
    EXPECT_EQ(thin(16, 16, hi, hi, lo, lo), diagonal);

    // From one end of the plane to the other, 16 rows down: the ideal line
    // is within 1e-8 of row 8 over the whole surface.
    std::set<Pixel> row8;
    for (std::int32_t x = 0; x < 16; ++x) row8.insert({x, 8});
    EXPECT_EQ(thin(16, 16, lo, 0, hi, 16), row8);

    // A steep line through the top-left pixel only.
    EXPECT_EQ(thin(16, 16, -1, lo, 1, hi), (std::set<Pixel>{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4},
                                                            {0, 5}, {0, 6}, {0, 7}, {0, 8}, {0, 9},
                                                            {0, 10}, {0, 11}, {0, 12}, {0, 13},
                                                            {0, 14}, {0, 15}}));

    // Entirely off the surface: nothing, and nothing dirty.
    for (const auto& [a, b] : std::vector<std::pair<Pixel, Pixel>>{
             {{lo, lo}, {lo, hi}}, {{hi, lo}, {lo, -1}}, {{-1000000, -5}, {1000000, -5}},
             {{16, 0}, {hi, 15}}, {{lo, 20}, {hi, hi}}}) {
        FramebufferSurface s(16, 16);
        testing::draw_segment(s, 13, 1, 0xFFFFFF, a.first, a.second, b.first, b.second);
        EXPECT_TRUE(painted(s).empty());
        EXPECT_TRUE(s.take_dirty().empty());
    }
}

}  // namespace
}  // namespace mokemoke

// The sixteen binary raster operations, checked through the surface against
// their textbook formulas on every pair of pen and pixel bits.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "canvas.h"
#include "core/raster/framebuffer_surface.h"

namespace mokemoke {
namespace {

struct Operation {
    std::int32_t mode;
    const char* name;
    std::function<std::uint32_t(std::uint32_t pen, std::uint32_t pixel)> f;
};

const std::vector<Operation>& operations() {
    static const std::vector<Operation> ops = {
        {1, "black", [](std::uint32_t, std::uint32_t) { return 0u; }},
        {2, "not merge pen", [](std::uint32_t p, std::uint32_t d) { return ~(d | p); }},
        {3, "mask not pen", [](std::uint32_t p, std::uint32_t d) { return d & ~p; }},
        {4, "not copy pen", [](std::uint32_t p, std::uint32_t) { return ~p; }},
        {5, "mask pen not", [](std::uint32_t p, std::uint32_t d) { return p & ~d; }},
        {6, "not", [](std::uint32_t, std::uint32_t d) { return ~d; }},
        {7, "xor pen", [](std::uint32_t p, std::uint32_t d) { return p ^ d; }},
        {8, "not mask pen", [](std::uint32_t p, std::uint32_t d) { return ~(p & d); }},
        {9, "mask pen", [](std::uint32_t p, std::uint32_t d) { return p & d; }},
        {10, "not xor pen", [](std::uint32_t p, std::uint32_t d) { return ~(p ^ d); }},
        {11, "nop", [](std::uint32_t, std::uint32_t d) { return d; }},
        {12, "merge not pen", [](std::uint32_t p, std::uint32_t d) { return ~p | d; }},
        {13, "copy pen", [](std::uint32_t p, std::uint32_t) { return p; }},
        {14, "merge pen not", [](std::uint32_t p, std::uint32_t d) { return p | ~d; }},
        {15, "merge pen", [](std::uint32_t p, std::uint32_t d) { return p | d; }},
        {16, "white", [](std::uint32_t, std::uint32_t) { return 0xFFFFFFu; }},
    };
    return ops;
}

// Pen and pixel colours whose bits meet in all four combinations, in every
// channel, with distinct channels so that a byte-order slip shows too.
TEST(RasterOperations, AllSixteenOnEveryBitPair) {
    const Colour pen = 0x00F0CC33;    // 1111 0000 / 1100 1100 / 0011 0011
    const Colour pixel = 0x00AA3C5A;  // 1010 1010 / 0011 1100 / 0101 1010
    for (const Operation& op : operations()) {
        FramebufferSurface s(4, 1);
        s.fill(pixel);
        // A line for the pen, a box for its own colour: both paint one pixel.
        testing::draw_segment(s, op.mode, 1, pen, 0, 0, 1, 0);
        s.box(2, 0, 2, 0, pen);
        const Colour expected = op.f(pen, pixel) & 0xFFFFFFu;
        EXPECT_EQ(s.get_pixel(0, 0), expected) << "line, mode " << op.mode << " " << op.name;
        EXPECT_EQ(s.get_pixel(2, 0), expected) << "box, mode " << op.mode << " " << op.name;
        EXPECT_EQ(s.get_pixel(1, 0), pixel) << "the end pixel stays, mode " << op.mode;
        EXPECT_EQ(s.pixels()[0] >> 24, 0xFFu) << "stored pixels stay opaque, mode " << op.mode;
    }
}

TEST(RasterOperations, ModesOutsideTheRangeDrawNothing) {
    for (const std::int32_t mode : {0, 17, -1, 1 << 30}) {
        FramebufferSurface s(8, 8);
        s.fill(0x00123456);
        s.take_dirty();
        testing::draw_segment(s, mode, 1, 0xFFFFFF, 0, 0, 7, 7);
        testing::draw_segment(s, mode, 5, 0xFFFFFF, 4, 4, 4, 4);
        s.box(1, 1, 6, 6, 0xFFFFFF);
        EXPECT_TRUE(testing::painted(s, 0x00123456).empty()) << "mode " << mode;
        EXPECT_TRUE(s.take_dirty().empty()) << "mode " << mode;
    }
}

}  // namespace
}  // namespace mokemoke

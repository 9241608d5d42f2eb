// The hue wheel, the paling toward white and the packing of a colour.
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "core/engine/colour.h"

namespace mokemoke {
namespace {

struct WheelCase {
    std::int32_t hue;
    double low;
    Rgb expected;
};

// Each segment's first and last hue, then one inside each segment with low 1
// to show which channel is off.
const WheelCase wheel_cases[] = {
    {0, 0, {255, 0, 0}},       {255, 0, {255, 255, 0}},   {256, 0, {255, 255, 0}},
    {511, 0, {0, 255, 0}},     {512, 0, {0, 255, 0}},     {767, 0, {0, 255, 255}},
    {768, 0, {0, 255, 255}},   {1023, 0, {0, 0, 255}},    {1024, 0, {0, 0, 255}},
    {1279, 0, {255, 0, 255}},  {1280, 0, {255, 0, 255}},  {1535, 0, {255, 0, 0}},
    {100, 1, {255, 100, 1}},   {356, 1, {155, 255, 1}},   {612, 1, {1, 255, 100}},
    {868, 1, {1, 155, 255}},   {1124, 1, {100, 1, 255}},  {1380, 1, {255, 1, 155}},
    {700, 0, {0, 255, 188}},
    // A channel that reaches 0 is off as well and takes low.
    {0, 1, {255, 1, 1}},       {511, 1, {1, 255, 1}},     {1535, 1, {255, 1, 1}},
};

TEST(HueWheel, SixSegmentsOf256) {
    for (const auto& c : wheel_cases) {
        Rgb out{-1, -1, -1};
        ASSERT_TRUE(hue_to_rgb(c.hue, c.low, out)) << c.hue;
        EXPECT_EQ(out.red, c.expected.red) << "hue " << c.hue;
        EXPECT_EQ(out.green, c.expected.green) << "hue " << c.hue;
        EXPECT_EQ(out.blue, c.expected.blue) << "hue " << c.hue;
    }
}

TEST(HueWheel, HueOffTheWheelLeavesTheColour) {
    for (std::int32_t hue : {-1, 1536, std::numeric_limits<std::int32_t>::min(),
                             std::numeric_limits<std::int32_t>::max()}) {
        Rgb out{7, 8, 9};
        EXPECT_FALSE(hue_to_rgb(hue, 0, out)) << hue;
        EXPECT_EQ(out.red, 7) << hue;
        EXPECT_EQ(out.green, 8) << hue;
        EXPECT_EQ(out.blue, 9) << hue;
    }
}

TEST(Pale, MovesTowardWhiteByPOver255) {
    struct Case {
        double v, p, expected;
    };
    const Case cases[] = {
        {0, 0, 0},    {100, 0, 100},   {0, 255, 255},      {100, 255, 255},
        {255, 50, 255}, {1, 127.5, 128}, {0, 51, 51},        {0, 256, 256},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(pale(c.v, c.p), c.expected) << c.v << " paled by " << c.p;
}

TEST(Rgb, PacksRedLowRoundsToEvenAndCaps) {
    struct Case {
        double r, g, b;
        Colour expected;
    };
    const Case cases[] = {
        {0, 0, 0, 0x000000},
        {255, 0, 0, 0x0000FF},
        {0, 255, 0, 0x00FF00},
        {0, 0, 255, 0xFF0000},
        {1, 2, 3, 0x030201},
        {12.5, 13.5, 254.5, 0xFE0E0C},  // ties to even
        {255.4, 255.5, 0.5, 0x00FFFF},  // 255.5 rounds to 256, counted as 255
        {256, 300, 1e9, 0xFFFFFF},
        {-1, -0.4, -1e9, 0x000000},     // below 0 counts as 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(rgb(c.r, c.g, c.b), c.expected) << c.r << ", " << c.g << ", " << c.b;
}

}  // namespace
}  // namespace mokemoke

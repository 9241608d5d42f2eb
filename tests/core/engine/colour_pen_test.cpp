// The pen colour of a step: the fade, the sample ahead, or a mix of the two.
#include <cstdint>

#include <gtest/gtest.h>

#include "colour_rig.h"

namespace mokemoke::testing {
namespace {

struct PenCase {
    std::int32_t scheme;
    Rgb fade;
    Colour sample;  // what step 6 left in pen_color
    Colour expected;
};

const PenCase pen_cases[] = {
    // The fade, rounded to even and capped; the sample plays no part.
    {0, {254.5, 255.5, 0.5}, 0x00123456, 0x00FFFE},
    {1, {12.5, 13.5, 300}, 0x00123456, 0xFF0E0C},
    {8, {8, 91, 1}, outside_pixel, 0x015B08},
    {42, {1, 2, 3}, 0x00FFFFFF, 0x030201},
    {4, {-3, -0.6, 255.9}, 0x00123456, 0xFF0000},  // below 0 counts as 0
    // The sample as it is; off the surface, its colour bits only: white.
    {6, {10, 20, 30}, 0x00123456, 0x00123456},
    {6, {10, 20, 30}, 0x00000000, 0x00000000},
    {6, {10, 20, 30}, outside_pixel, 0x00FFFFFF},
    // Half fade, half sample, each channel rounded to even.
    {7, {100, 0, 255}, 0x00FF8001, 0xFF4032},  // (50.5, 64, 255) -> (50, 64, 255)
    {7, {0, 1, 100}, outside_pixel, 0xB28080},  // white: (127.5, 128, 177.5)
    {7, {255.9, 0, 0}, 0x000000FF, 0x0000FF},   // 255.45 -> 255
    {7, {256, 0, 0}, 0x000000FF, 0x0000FF},     // 255.5 -> 256, counted as 255
};

TEST(PenColour, ByScheme) {
    for (const auto& c : pen_cases) {
        SCOPED_TRACE(::testing::Message() << "scheme " << c.scheme << ", sample " << std::hex
                                          << c.sample);
        ColourRig rig;
        rig.style.color_scheme = c.scheme;
        rig.set_fade(c.fade.red, c.fade.green, c.fade.blue);
        rig.walker.pen_color = c.sample;
        set_pen_color(rig.ray);
        EXPECT_EQ(rig.walker.pen_color, c.expected) << std::hex << rig.walker.pen_color;
    }
}

// The dialog's ranges keep the fade within 0..256; a long run with every
// scheme never leaves the colour bits.
TEST(PenColour, LongRunsStayInsideTheColourBits) {
    for (std::int32_t scheme = 0; scheme <= 8; ++scheme) {
        ColourRig rig(31);
        rig.style.color_scheme = scheme;
        rig.style.color_slowness = 7;
        rig.style.color_random = 3;
        rig.style.pastel = 0;
        rig.surface.pixel = [](std::int32_t x, std::int32_t) {
            return x % 2 ? outside_pixel : Colour{0x00806040};
        };
        for (int i = 0; i < 2000; ++i) {
            update_color(rig.ray);
            rig.walker.pen_color = rig.surface.get_pixel(i, 0);
            set_pen_color(rig.ray);
            ASSERT_EQ(rig.walker.pen_color & 0xFF000000u, 0u) << "scheme " << scheme << " step " << i;
            ASSERT_GE(rig.shared.fade_red, 0);
            ASSERT_LT(rig.shared.fade_red, 256);
            ASSERT_GE(rig.shared.fade_blue, 0);
            ASSERT_LT(rig.shared.fade_blue, 256);
        }
    }
}

}  // namespace
}  // namespace mokemoke::testing

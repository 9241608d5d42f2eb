// The nine ways to choose a new target, their draws and their order.
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "colour_rig.h"

namespace mokemoke::testing {
namespace {

// Each case makes one change: a fresh walker has counter 1 and interval 0, so the first step
// already passes the change test. Scheme 5 is not in the table because its number of draws depends
// on a drawn value: two if the velocity is left alone, three if it drifts.
TEST(ColourScheme, DrawsPerChange) {
    struct Case {
        std::int32_t scheme;
        double previous_red;  // scheme 4 looks at it
        int draws;            // the interval's draw included
    };
    const Case cases[] = {
        {0, 0, 1}, {1, 0, 4}, {2, 0, 2}, {3, 0, 2}, {4, 0, 1}, {4, 1, 4},
        {6, 0, 1}, {7, 0, 1}, {8, 0, 2}, {9, 0, 1}, {-1, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "scheme " << c.scheme << ", red " << c.previous_red);
        ColourRig rig(5);
        rig.style.color_scheme = c.scheme;
        // Set before the step, because scheme 4 decides by the red of the target the last change
        // left: 0 leads to the flash (interval draw only), 1 to a random colour (three draws
        // more).
        rig.shared.target_red = c.previous_red;
        rig.step();
        rig.expect_in_step_with_twin(c.draws);
    }
}

TEST(ColourScheme, RandomColourDrawsRedGreenBlueAfterTheInterval) {
    ColourRig rig(9);
    rig.style.color_scheme = 1;
    rig.style.pastel = 55;
    rig.step();
    rig.twin.random();  // the interval
    // Declarators in one declaration are evaluated from left to right, so the twin's draws go to
    // red, green and blue in that order. Written as macro arguments they would hide the order
    // being tested.
    const double r = rig.twin.random(), g = rig.twin.random(), b = rig.twin.random();
    // Pastel 55 squeezes each channel into the range from 55 up: a draw of 0 gives 55, a draw of
    // 0.5 gives 155.
    EXPECT_TARGET(rig, r * 200 + 55, g * 200 + 55, b * 200 + 55);
}

TEST(ColourScheme, GreyIsOneDrawForAllChannels) {
    ColourRig rig(9);
    rig.style.color_scheme = 2;
    rig.style.pastel = 0;
    rig.step();
    rig.twin.random();
    // The cast makes the product a double, so no rounding to float enters the expected value.
    const double v = static_cast<double>(rig.twin.random()) * 255;
    EXPECT_TARGET(rig, v, v, v);
}

// Schemes 0 and 7 share the rainbow walk; one change each.
TEST(ColourScheme, RainbowHueSteps) {
    struct Case {
        float hue_before;
        std::int32_t rainbow_speed;
        float hue_after;
        Rgb target;  // pastel 0
    };
    // The hue moves first and the new hue gives the colour: 255.9 + 0.16 = 256.06 is read as hue
    // 256, yellow. Hues 0 and 1535 are both pure red, so hue_after has to tell a restart from a
    // stay. For -0.16 the target is kept although the nearest whole hue, 0, is on the wheel.
    const Case cases[] = {
        {0.0f, 16, 0.16f, {255, 0, 0}},
        {255.9f, 16, 256.06f, {255, 255, 0}},
        {700.0f, 0, 700.0f, {0, 255, 188}},
        {1534.94f, 16, 0.0f, {255, 0, 0}},         // 1535.1 is past the end
        {1535.0f, 0, 1535.0f, {255, 0, 0}},        // 1535 itself stays
        {1500.0f, 5000, 0.0f, {255, 0, 0}},
        {0.0f, -16, -0.16f, {10, 20, 30}},         // off the wheel: target kept
    };
    for (std::int32_t scheme : {0, 7}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << "scheme " << scheme << ", hue " << c.hue_before << " + "
                         << c.rainbow_speed << "/100");
            ColourRig rig;
            rig.style.color_scheme = scheme;
            rig.style.pastel = 0;
            rig.style.rainbow_speed = c.rainbow_speed;
            rig.walker.rainbow_hue = c.hue_before;
            // A colour that no case on the wheel produces, so a kept target can be told from a
            // newly chosen one.
            rig.set_target(10, 20, 30);
            rig.step();
            EXPECT_FLOAT_EQ(rig.walker.rainbow_hue, c.hue_after);
            EXPECT_TARGET(rig, c.target.red, c.target.green, c.target.blue);
        }
    }
}

TEST(ColourScheme, RainbowMovesAHundredthOfTheSpeedPerChange) {
    ColourRig rig;  // rainbow_speed 16
    rig.step(100);
    EXPECT_NEAR(rig.walker.rainbow_hue, 16.0, 1e-3);
}

TEST(ColourScheme, FixedHueBaseThenRandomPaleness) {
    struct Case {
        float wander_hue;  // the window's start_hue
        Rgb base;          // hue_to_rgb with low 1, pastel 0
    };
    // Hue 300 lies 44 into the second segment, so red is 255 - 44 = 211, green is full and blue,
    // the channel that is off, takes the low value 1.
    const Case cases[] = {
        {0.0f, {255, 1, 1}},
        {300.0f, {211, 255, 1}},
        {300.5f, {211, 255, 1}},  // rounds to even
        {1000.0f, {1, 23, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "wander_hue " << c.wander_hue);
        ColourRig rig(13);
        rig.style.color_scheme = 3;
        rig.style.pastel = 0;
        rig.walker.wander_hue = c.wander_hue;
        rig.step();
        rig.twin.random();  // the interval
        const float paleness = static_cast<float>(rig.twin.random() * 256.0);
        // Scheme 3 keeps its paleness in hue_velocity, the same shared field that scheme 5 uses as
        // the speed of its hue.
        EXPECT_FLOAT_EQ(rig.shared.hue_velocity, paleness);
        EXPECT_FLOAT_EQ(rig.walker.wander_hue, c.wander_hue);  // never moves
        EXPECT_TARGET(rig, pale(c.base.red, paleness), pale(c.base.green, paleness),
                      pale(c.base.blue, paleness));
    }
}

// Paling shrinks a channel's distance to 255: by 51 it leaves four fifths, so 1 becomes 255 - 254
// * 0.8 = 51.8. Red is already 255 and no paling moves it.
TEST(ColourScheme, FixedHuePalesWithPastelBeforeTheRandomPaleness) {
    ColourRig rig(13);
    rig.style.color_scheme = 3;
    rig.style.pastel = 51;  // (255, 1, 1) paled by 51: (255, 51.8, 51.8)
    rig.step();
    rig.twin.random();
    // Narrowed to float first, as the stored paleness is; an unrounded double could miss the few
    // units in the last place that EXPECT_TARGET allows.
    const double p = static_cast<float>(rig.twin.random() * 256.0);
    EXPECT_TARGET(rig, 255, pale(51.8, p), pale(51.8, p));
}

TEST(ColourScheme, FlashingAlternatesOnThePreviousRed) {
    ColourRig rig(17);
    rig.style.color_scheme = 4;
    rig.style.pastel = 0;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(::testing::Message() << "change " << i);
        rig.step();
        rig.twin.random();
        if (i % 2 == 0) {
            EXPECT_TARGET(rig, 1, 1, 1);
        } else {
            const double r = rig.twin.random(), g = rig.twin.random(), b = rig.twin.random();
            EXPECT_TARGET(rig, r * 255, g * 255, b * 255);
        }
    }
    // The loop has already moved the twin along by hand, so no draws are passed over here. The
    // check itself takes one number from both sources, which leaves them level for the part below.
    rig.expect_in_step_with_twin(0);

    // Only the red counts: (1, 50, 50) is taken as the flash.
    rig.set_target(1, 50, 50);
    rig.step();
    EXPECT_NE(rig.shared.target_green, 1);
    rig.expect_in_step_with_twin(4);
}

// With a first draw of 0.6 or more the velocity is left alone and the hue
// only rounds, reflects and wraps; the hues here are the sums hue + velocity
// that a moving change would leave.
TEST(ColourScheme, WanderingHueRoundsReflectsAndWraps) {
    struct Case {
        float hue, hue_after;
    };
    // Rounding comes first, ties to even, then the sign is dropped, then the hue wraps: -0.8
    // becomes -1, then 1; -1536 becomes 1536, then 0. The wrap is a full remainder: 3073 gives 1,
    // where a single subtraction of 1536 would leave 1537.
    const Case cases[] = {
        {100.3f, 100},   {100.5f, 100},  {101.5f, 102}, {-0.8f, 1},  {1535.8f, 0},
        {1534.5f, 1534}, {-0.4f, 0},     {-1536.0f, 0}, {3073.0f, 1}, {700, 700},
    };
    // The search starts a new source for each seed, so a rig built with the seed found gets the
    // same opening draws.
    const std::uint64_t seed = seed_where([](RandomSource& r) {
        r.random();  // the interval
        return r.random() >= 0.6;
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "wander_hue " << c.hue);
        ColourRig rig(seed);
        rig.style.color_scheme = 5;
        rig.style.pastel = 0;
        rig.walker.wander_hue = c.hue;
        // Not zero, so that adding it by mistake would show: 100.3 + 0.3 would round to 101
        // instead of 100.
        rig.shared.hue_velocity = 0.3f;
        rig.step();
        EXPECT_EQ(rig.walker.wander_hue, c.hue_after);
        EXPECT_EQ(rig.shared.hue_velocity, 0.3f);
        Rgb expected;
        ASSERT_TRUE(hue_to_rgb(static_cast<std::int32_t>(c.hue_after), 0, expected));
        EXPECT_TARGET(rig, expected.red, expected.green, expected.blue);
        rig.expect_in_step_with_twin(2);
    }
}

TEST(ColourScheme, WanderingVelocityDriftsWithinOne) {
    struct Case {
        float velocity;
        bool second_above_half;  // which way the drift goes
        float expected_bound;    // NaN: no bound reached
        float hue, hue_after;
    };
    // The velocity drifts and is held within -1 to 1 before it is added to the hue. From 0.3 an
    // upward drift gives more than 0.305, so 100.4 passes 100.7 and rounds to 101. At the ends of
    // the wheel 0 - 1 reflects to 1 and 1535 + 1 wraps to 0.
    const Case cases[] = {
        {0.0f, true, NAN, 700, 700},       {0.0f, false, NAN, 700, 700},
        {1.0f, true, 1.0f, 700, 701},      {-1.0f, false, -1.0f, 700, 699},
        {-1.0f, false, -1.0f, 0, 1},       {1.0f, true, 1.0f, 1535, 0},
        {0.3f, true, NAN, 100.4f, 101},    {-0.3f, false, NAN, 100, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "velocity " << c.velocity);
        const std::uint64_t seed = seed_where([&](RandomSource& r) {
            r.random();
            if (r.random() >= 0.6) return false;
            const float d = r.random();
            // The gap around 0.5 keeps the drift at least about 0.005 in size, so a velocity that
            // starts at 1 or -1 really is pushed past its bound.
            return c.second_above_half ? d > 0.55f : d < 0.45f;
        });
        ColourRig rig(seed);
        rig.style.color_scheme = 5;
        // Full pastel turns any hue white, so the target check below does not depend on where the
        // hue lands.
        rig.style.pastel = 255;
        rig.walker.wander_hue = c.hue;
        rig.shared.hue_velocity = c.velocity;
        rig.step();
        rig.twin.random();
        rig.twin.random();
        const double drift = (rig.twin.random() - 0.5) / 10;
        const float velocity =
            std::isnan(c.expected_bound) ? static_cast<float>(c.velocity + drift) : c.expected_bound;
        EXPECT_FLOAT_EQ(rig.shared.hue_velocity, velocity);
        EXPECT_EQ(rig.walker.wander_hue, c.hue_after);
        EXPECT_TARGET(rig, 255, 255, 255);
        rig.expect_in_step_with_twin(0);
    }
}

// The draw times 4, cut to a whole number, picks the entry: 0.3 gives 1 and 0.8 gives 3. This
// relies on draws staying below 1, since k also indexes the arrays here.
TEST(ColourScheme, PaletteByAQuarterOfOneDraw) {
    const Rgb palette[] = {{8, 91, 1}, {77, 48, 19}, {139, 122, 76}, {10, 10, 10}};
    ColourRig rig(21);
    rig.style.color_scheme = 8;
    rig.style.pastel = 255;  // no paling
    bool seen[4] = {};
    for (int i = 0; i < 40; ++i) {
        rig.step();
        rig.twin.random();
        const int k = static_cast<int>(rig.twin.random() * 4);
        seen[k] = true;
        EXPECT_TARGET(rig, palette[k].red, palette[k].green, palette[k].blue);
    }
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(seen[k]) << "entry " << k << " never drawn with this seed";
}

// Schemes 4 and 8 are left out because pastel does not reach all their colours: the flash stays at
// 1 and the palette is not paled. The preset hues, 600 and 1100, are far from white, so the white
// can only come from the paling.
TEST(ColourScheme, PastelWhiteMakesTheHueAndRandomSchemesWhite) {
    for (std::int32_t scheme : {0, 1, 2, 3, 5, 7}) {
        ColourRig rig(23);
        rig.style.color_scheme = scheme;
        rig.style.pastel = 255;
        rig.walker.rainbow_hue = 600;
        rig.walker.wander_hue = 1100;
        for (int i = 0; i < 5; ++i) {
            rig.step();
            SCOPED_TRACE(::testing::Message() << "scheme " << scheme << ", change " << i);
            EXPECT_TARGET(rig, 255, 255, 255);
        }
    }
}

TEST(ColourScheme, PastelWhiteFlashesBetweenOneAndWhite) {
    ColourRig rig(23);
    rig.style.color_scheme = 4;
    rig.style.pastel = 255;
    for (int i = 0; i < 4; ++i) {
        rig.step();
        if (i % 2 == 0) {
            EXPECT_TARGET(rig, 1, 1, 1);
        } else {
            // The random channels are scaled by 255 - 255 = 0, so the draws no longer matter and
            // only the pastel remains.
            EXPECT_TARGET(rig, 255, 255, 255);
        }
    }
}

TEST(ColourScheme, SampledAndUnknownSchemesKeepTheTarget) {
    for (std::int32_t scheme : {6, 9, -1, 1000}) {
        ColourRig rig;
        rig.style.color_scheme = scheme;
        rig.set_target(12, 34, 56);
        rig.step(3);
        EXPECT_TARGET(rig, 12, 34, 56);
        // The interval is 1 by default, so the fade arrives at the kept target in the first step
        // and stays there: these schemes still fade, they only choose no new colour.
        EXPECT_DOUBLE_EQ(rig.shared.fade_green, 34) << "scheme " << scheme;
    }
}

}  // namespace
}  // namespace mokemoke::testing

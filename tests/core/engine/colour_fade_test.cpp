// The fade: when a colour change comes, how long it lasts, and how far each
// step moves the colour.
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "colour_rig.h"

namespace mokemoke::testing {
namespace {

TEST(ColourFade, DefaultsReachANewTargetInEveryStep) {
    ColourRig rig;  // color_slowness 0, color_random 1, scheme 0, pastel 72
    rig.step();
    EXPECT_TARGET(rig, 255, 72, 72);  // hue 0.16, paled by 72
    for (int i = 0; i < 20; ++i) {
        if (i > 0) rig.step();
        EXPECT_EQ(rig.walker.color_interval, 1.0);
        EXPECT_EQ(rig.walker.color_counter, 2);
        EXPECT_DOUBLE_EQ(rig.shared.fade_red, rig.shared.target_red) << "step " << i;
        EXPECT_DOUBLE_EQ(rig.shared.fade_green, rig.shared.target_green) << "step " << i;
        EXPECT_DOUBLE_EQ(rig.shared.fade_blue, rig.shared.target_blue) << "step " << i;
    }
    rig.expect_in_step_with_twin(20);  // one draw per change: the interval
}

TEST(ColourFade, RandomSchemeDefaultsFadeInOneStep) {
    ColourRig rig(7);
    rig.style.color_scheme = 1;
    for (int i = 0; i < 10; ++i) {
        rig.step();
        EXPECT_DOUBLE_EQ(rig.shared.fade_red, rig.shared.target_red) << "step " << i;
        EXPECT_DOUBLE_EQ(rig.shared.fade_green, rig.shared.target_green) << "step " << i;
        EXPECT_DOUBLE_EQ(rig.shared.fade_blue, rig.shared.target_blue) << "step " << i;
    }
}

// With a fixed target (scheme 6) the equal steps and the strict change test
// show: interval 4 changes at steps 1 and 5, not 4.
TEST(ColourFade, EqualStepsAndAChangeFloorIntervalStepsLater) {
    ColourRig rig;
    rig.style.color_scheme = 6;
    rig.style.color_random = 4;
    rig.set_target(200, 100, 0);
    rig.set_fade(0, 50, 100);

    const double red[] = {50, 100, 150, 200};
    const double green[] = {62.5, 75, 87.5, 100};
    const double blue[] = {75, 50, 25, 0};
    for (int i = 0; i < 4; ++i) {
        rig.step();
        EXPECT_EQ(rig.walker.color_interval, 4.0);
        EXPECT_EQ(rig.walker.color_counter, i + 2);
        EXPECT_DOUBLE_EQ(rig.shared.fade_red, red[i]) << "step " << i + 1;
        EXPECT_DOUBLE_EQ(rig.shared.fade_green, green[i]) << "step " << i + 1;
        EXPECT_DOUBLE_EQ(rig.shared.fade_blue, blue[i]) << "step " << i + 1;
    }
    rig.step();  // step 5: the next change, toward the same target
    EXPECT_EQ(rig.walker.color_counter, 2);
    EXPECT_DOUBLE_EQ(rig.shared.fade_red, 200);
    EXPECT_DOUBLE_EQ(rig.shared.fade_step_red, 0);
    rig.expect_in_step_with_twin(2);
}

// color_random 2, color_slowness 1: interval 2 + r, a change every second
// step, each fade covering 2 / (2 + r) of the way (80 % for r = 0.5).
TEST(ColourFade, FractionalIntervalStopsShortOfTheTarget) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        ColourRig rig(seed);
        rig.style.color_scheme = 6;
        rig.style.color_random = 2;
        rig.style.color_slowness = 1;
        rig.set_target(100, 200, 0);
        rig.set_fade(0, 0, 100);

        const double r = rig.twin.random();
        const double interval = r + 2;
        const double covered = 2 / interval;

        rig.step(2);
        EXPECT_DOUBLE_EQ(rig.walker.color_interval, interval) << "seed " << seed;
        EXPECT_NEAR(rig.shared.fade_red, 100 * covered, 1e-9) << "seed " << seed;
        EXPECT_NEAR(rig.shared.fade_green, 200 * covered, 1e-9) << "seed " << seed;
        EXPECT_NEAR(rig.shared.fade_blue, 100 - 100 * covered, 1e-9) << "seed " << seed;
        EXPECT_EQ(rig.walker.color_counter, 3);

        rig.step();  // the third step changes again, from the point reached
        EXPECT_EQ(rig.walker.color_counter, 2);
        const double interval2 = rig.twin.random() + 2.0;
        EXPECT_DOUBLE_EQ(rig.walker.color_interval, interval2);
        EXPECT_NEAR(rig.shared.fade_step_red, (100 - 100 * covered) / interval2, 1e-9);
        rig.expect_in_step_with_twin(0);
    }
}

TEST(ColourFade, StepsWithoutAChangeDrawNothing) {
    ColourRig rig;
    rig.walker.color_interval = 5;
    rig.walker.color_counter = 3;
    rig.shared.fade_step_red = 1.5;
    rig.shared.fade_step_blue = -2;
    rig.set_fade(10, 20, 30);
    rig.step(2);
    EXPECT_EQ(rig.walker.color_counter, 5);
    EXPECT_DOUBLE_EQ(rig.shared.fade_red, 13);
    EXPECT_DOUBLE_EQ(rig.shared.fade_green, 20);
    EXPECT_DOUBLE_EQ(rig.shared.fade_blue, 26);
    rig.expect_in_step_with_twin(0);
}

// Only hand-edited files get an interval below 1. The fade then reaches its
// target in the step, with no division by zero and no runaway.
TEST(ColourFade, IntervalBelowOneReachesTheTargetAtOnce) {
    struct Case {
        std::int32_t color_random, color_slowness;
    };
    const Case cases[] = {{0, 0}, {-5, 0}, {0, 1}, {1, -10},
                          {std::numeric_limits<std::int32_t>::min(), 0}};
    for (const auto& c : cases) {
        ColourRig rig(3);
        rig.style.color_scheme = 1;
        rig.style.color_random = c.color_random;
        rig.style.color_slowness = c.color_slowness;
        for (int i = 0; i < 50; ++i) {
            rig.step();
            if (rig.walker.color_interval >= 1) continue;  // {0, 1} and {1, -10} can land there
            ASSERT_TRUE(std::isfinite(rig.shared.fade_red));
            EXPECT_DOUBLE_EQ(rig.shared.fade_red, rig.shared.target_red)
                << c.color_random << "/" << c.color_slowness << " step " << i;
            EXPECT_DOUBLE_EQ(rig.shared.fade_blue, rig.shared.target_blue);
            EXPECT_EQ(rig.walker.color_counter, 2);
        }
        EXPECT_GE(rig.shared.fade_red, 0);
        EXPECT_LE(rig.shared.fade_red, 255);
    }
}

TEST(ColourFade, AHugeIntervalDoesNotOverflowTheCounter) {
    ColourRig rig;
    rig.walker.color_interval = 1e12;
    rig.walker.color_counter = std::numeric_limits<std::int32_t>::max() - 1;
    rig.step(3);
    EXPECT_EQ(rig.walker.color_counter, std::numeric_limits<std::int32_t>::max());
    rig.expect_in_step_with_twin(0);
}

TEST(ColourFade, IntervalIsOneDrawTimesSlownessPlusRandom) {
    ColourRig rig(11);
    rig.style.color_slowness = 300;
    rig.style.color_random = 7;
    rig.step();
    EXPECT_DOUBLE_EQ(rig.walker.color_interval, rig.twin.random() * 300.0 + 7);
    EXPECT_EQ(rig.walker.color_counter, 2);
}

}  // namespace
}  // namespace mokemoke::testing

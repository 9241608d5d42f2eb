/*
 * Checks the scaling that turns a style into its preview size in place: the pen width becomes
 * floor(width / 10) + 1 and the speed becomes speed / 10 + 1, while the width and speed bounds are
 * left as they were.
 */
#include "engine/preview_scale.h"

#include <gtest/gtest.h>

#include <limits>

namespace mokemoke {
namespace {

TEST(PreviewScale, WidthIsFlooredTenthPlusOneAndSpeedATenthPlusOne) {
    struct Case {
        std::int32_t width, scaled_width;
        float speed, scaled_speed;
    };
    // A width of 19 gives 1 + 1 = 2. For -11 the floor is -2, so the result is -1, where cutting
    // off would give 0.
    const Case cases[] = {
        {12, 2, 192.0f, 20.2f},
        {5, 1, 0.0f, 1.0f},
        {100, 11, 10.0f, 2.0f},
        {9, 1, 1.0f, 1.1f},
        {19, 2, -30.0f, -2.0f},
        {0, 1, 192.0f, 20.2f},
        // Floor, not truncation, below 0.
        {-5, 0, 192.0f, 20.2f},
        {-10, 0, 192.0f, 20.2f},
        {-11, -1, 192.0f, 20.2f},
        {std::numeric_limits<std::int32_t>::min(), -214748364, 192.0f, 20.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        RayStyle style;
        style.pen_width = c.width;
        style.speed = c.speed;
        scale_for_preview(style);
        EXPECT_EQ(style.pen_width, c.scaled_width);
        // Computed in double and rounded once: 192 / 10 + 1 as a Single.
        EXPECT_EQ(style.speed, static_cast<float>(static_cast<double>(c.speed) / 10.0 + 1.0));
        // Checks the formula above against a value worked out by hand, with a tolerance of a few
        // float steps.
        EXPECT_FLOAT_EQ(style.speed, c.scaled_speed);
    }
}

TEST(PreviewScale, BoundsStay) {
    RayStyle style;
    const RayStyle before = style;
    scale_for_preview(style);
    EXPECT_EQ(style.width_min, before.width_min);
    EXPECT_EQ(style.width_max, before.width_max);
    EXPECT_EQ(style.speed_min, before.speed_min);
    EXPECT_EQ(style.speed_max, before.speed_max);
}

}  // namespace
}  // namespace mokemoke

/*
 * Pins the two preview rules with tables of inputs and expected results. scale_for_preview
 * rewrites a RayStyle's pen width and speed in place and leaves its bounds alone, while
 * preview_sized weighs a window's area against its monitor's. The rows sit at the edges: negative
 * and extreme widths, the exact quarter, empty sizes.
 */
#include "core/engine/preview_scale.h"

#include <gtest/gtest.h>

#include <limits>

namespace mokemoke {
namespace {

TEST(PreviewScale, WidthIsFlooredTenthPlusOneAndSpeedATenthPlusOne) {
    struct Case {
        std::int32_t width, scaled_width;
        float speed, scaled_speed;
    };
    // Width 12 gives floor(1.2) + 1 = 2, and -11 gives floor(-1.1) + 1 = -1, where truncation
    // would give 0. The smallest int32 floors to -214748365 before the 1 is added.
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

TEST(PreviewSized, LessThanAQuarterOfTheMonitorByArea) {
    struct Case {
        std::int64_t width, height, monitor_width, monitor_height;
        bool small;
    };
    // Four times the window's area has to stay below the monitor's: 4 * 959 * 540 = 2071440 is
    // under 2073600, while a width of 960 reaches it exactly. A window of zero width is refused
    // although its area is less than a quarter. 65535 squared is already past int32, so the
    // products need 64 bits.
    const Case cases[] = {
        {725, 407, 1920, 1080, true},    // a settings program's preview box
        {725, 407, 1280, 1024, true},    // wider than half the monitor, still small
        {152, 112, 640, 480, true},
        {1920, 1080, 1920, 1080, false},  // the hack's usual full-monitor window
        {960, 540, 1920, 1080, false},    // exactly a quarter is not less
        {959, 540, 1920, 1080, true},
        {1920, 269, 1920, 1080, true},    // a strip
        {3840, 1080, 1920, 1080, false},  // a window spanning two monitors
        {0, 100, 1920, 1080, false},
        {100, 100, 0, 0, false},
        {65535, 65535, 65535, 65535, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(preview_sized(c.width, c.height, c.monitor_width, c.monitor_height), c.small)
            << c.width << "x" << c.height << " on " << c.monitor_width << "x" << c.monitor_height;
    }
}

}  // namespace
}  // namespace mokemoke

// A ray with hand-made trail rings on a recording surface, for the join and
// erase tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/engine/random_source.h"
#include "core/engine/ray_state.h"
#include "support/recording_surface.h"

namespace mokemoke::testing {

class TrailTest : public ::testing::Test {
protected:
    RayStyle style;
    SharedRayState shared;
    WalkerState walker;
    RecordingSurface surface;
    RandomSource random{1};
    Ray ray{style, shared, walker, surface, random};

    TrailTest() {
        // An odd width shows where the head is rounded: before or after the
        // mirror transform.
        shared.area_width = 801.0f;
        shared.area_height = 601.0f;
        shared.head_x = 100.5f;
        shared.head_y = 200.5f;
        make_rings(4);
        walker.linked = 1;
    }

    // Rings of this size, all zero, and trail_length to match.
    void make_rings(std::int32_t size) {
        style.trail_length = size;
        walker.trail_x.assign(static_cast<std::size_t>(size), 0);
        walker.trail_y.assign(static_cast<std::size_t>(size), 0);
        walker.trail_width.assign(static_cast<std::size_t>(size), 0);
    }

    void set_point(std::int32_t slot, std::int32_t x, std::int32_t y, std::int32_t width = 0) {
        const auto s = static_cast<std::size_t>(slot);
        walker.trail_x[s] = x;
        walker.trail_y[s] = y;
        walker.trail_width[s] = width;
    }

    // Only one copy enabled, chosen by its flag.
    void only_copy(std::int32_t RayStyle::*flag) {
        style.draw_original = 0;
        style.mirror_origin = 0;
        style.mirror_x = 0;
        style.mirror_y = 0;
        style.*flag = 1;
    }

    void all_copies() {
        style.draw_original = 1;
        style.mirror_origin = 1;
        style.mirror_x = 1;
        style.mirror_y = 1;
    }

    // A pen selected as the walker's step 10 leaves it.
    void select_step_pen(std::int32_t width, Colour colour) {
        walker.pen_spec = PenSpec{width, colour};
        walker.pen = surface.create_pen(walker.pen_spec);
        surface.select_pen(walker.pen);
        surface.calls.clear();
    }

    using Calls = std::vector<std::string>;
};

}  // namespace mokemoke::testing

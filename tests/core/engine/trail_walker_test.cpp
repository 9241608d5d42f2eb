// Joins and erasing as the walker drives them, tick by tick and step by
// step, on a recording surface.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/engine/ray_walker.h"
#include "walker_rig.h"

namespace mokemoke::testing {
namespace {

using Calls = std::vector<std::string>;

// The calls of each step: every step begins by making its pen.
std::vector<Calls> split_steps(const Calls& calls) {
    std::vector<Calls> steps;
    for (const auto& c : calls) {
        if (c.rfind("pen ", 0) == 0 || steps.empty()) steps.emplace_back();
        steps.back().push_back(c);
    }
    return steps;
}

bool draws(const Calls& step) {
    for (const auto& c : step)
        if (c.rfind("line ", 0) == 0) return true;
    return false;
}

// Numbers (from 1, counted over all ticks) of the steps that drew.
std::vector<int> drawing_steps(WalkerRig& rig, int ticks) {
    rig.surface.calls.clear();
    for (int t = 0; t < ticks; ++t) run_tick(rig.ray);
    const auto steps = split_steps(rig.surface.calls);
    std::vector<int> out;
    for (std::size_t k = 0; k < steps.size(); ++k)
        if (draws(steps[k])) out.push_back(static_cast<int>(k) + 1);
    return out;
}

// Dots are counted per tick: with 32 steps a tick the last dot of a tick
// (step 31) and the first of the next (step 33 overall) are two apart. The
// very first step after creation has nothing to link to.
TEST(TrailWalkerTest, DotsAreCountedAfreshInEveryTick) {
    RayStyle style = quiet_style();
    style.join_style = 1;
    style.steps_per_tick = 32;
    WalkerRig rig(style);
    EXPECT_EQ(drawing_steps(rig, 2),
              (std::vector<int>{7, 13, 19, 25, 31, 33, 39, 45, 51, 57, 63}));

    // Six steps a tick: one dot a tick, on its first step.
    rig.style.steps_per_tick = 6;
    EXPECT_EQ(drawing_steps(rig, 3), (std::vector<int>{1, 7, 13}));
}

// Speed 192 is 6 pixels a step; at width 12 the progress grows by 500 a
// step, so every second step strings a bead, and only those steps leave a
// width to erase later.
TEST(TrailWalkerTest, BeadsEverySecondStepAtSpeedSixWidthTwelve) {
    RayStyle style = quiet_style();
    style.join_style = 2;
    style.speed = 192.0f;
    style.pen_width = 12;
    style.trail_length = 8;
    style.steps_per_tick = 8;
    WalkerRig rig(style);
    EXPECT_EQ(drawing_steps(rig, 1), (std::vector<int>{2, 4, 6, 8}));
    EXPECT_EQ(rig.walker.trail_width, (std::vector<std::int32_t>{0, 12, 0, 12, 0, 12, 0, 12}));
}

// "pen 5 w12 c0x00ff00" -> handle "5" and colour "c0x00ff00".
std::string pen_handle(const std::string& pen) { return pen.substr(4, pen.find(' ', 4) - 4); }
std::string pen_colour(const std::string& pen) { return pen.substr(pen.rfind(' ') + 1); }

// A join drawn in step k is erased in step k + trail_length - 1, after that
// step's own join, in black, from the join's end back to its start, with the
// width it was drawn with; the exchanged pen is the one the walker releases.
// A one-slot ring erases the previous point with the previous width.
TEST(TrailWalkerTest, EachJoinIsErasedTrailLengthMinusOneStepsLater) {
    for (const std::int32_t length : {1, 2, 3, 5}) {
        SCOPED_TRACE(length);
        RayStyle style = quiet_style();
        style.leave_painted = 0;
        style.trail_length = length;
        style.draw_mode = 7;
        WalkerRig rig(style);

        std::vector<Calls> joins;  // the join calls of each step, from step 1
        for (int k = 1; k <= 12; ++k) {
            SCOPED_TRACE(k);
            rig.style.pen_width = 10 + k;  // a different width every step
            rig.surface.calls.clear();
            rig.step(k);
            const Calls& c = rig.surface.calls;
            ASSERT_GE(c.size(), 5u);
            const std::string pen = c[0];
            Calls join;
            if (c[2].rfind("move ", 0) == 0) join = {c[2], c[3]};
            EXPECT_EQ(join.empty(), k == 1);  // nothing to link the first step to
            joins.push_back(join);

            Calls expected{pen, "select " + pen_handle(pen)};
            expected.insert(expected.end(), join.begin(), join.end());
            expected.push_back("mode 1");
            std::string released = pen_handle(pen);
            const int drawn_in = length == 1 ? k - 1 : k - (length - 1);
            if (drawn_in >= 2) {
                const Calls& old = joins[static_cast<std::size_t>(drawn_in - 1)];
                released = std::to_string(std::stoi(pen_handle(pen)) + 1);
                expected.push_back("delete " + pen_handle(pen));
                expected.push_back("pen " + released + " w" + std::to_string(10 + drawn_in) + " " +
                                   pen_colour(pen));
                expected.push_back("select " + released);
                if (length == 1) {  // a dot where the newest join starts
                    expected.push_back(join.at(0));
                    expected.push_back("line" + join.at(0).substr(4));
                } else {
                    expected.push_back("move" + old.at(1).substr(4));
                    expected.push_back("line" + old.at(0).substr(4));
                }
            }
            expected.push_back("mode 7");
            expected.push_back("delete " + released);
            EXPECT_EQ(c, expected);
        }
    }
}

// With leave_painted other than 0 nothing is erased and the raster mode is
// never touched, but the rings are still recorded.
TEST(TrailWalkerTest, LeavePaintedNeverErases) {
    for (const std::int32_t leave : {1, 2, -1}) {
        RayStyle style = quiet_style();
        style.leave_painted = leave;
        style.trail_length = 2;
        WalkerRig rig(style);
        rig.surface.calls.clear();
        for (int k = 1; k <= 6; ++k) rig.step(k);
        EXPECT_EQ(rig.surface.only({"mode"}), Calls{});
        EXPECT_EQ(rig.walker.trail_width, (std::vector<std::int32_t>{12, 12}));
    }
}

}  // namespace
}  // namespace mokemoke::testing

// The four join styles in every copy, checked call by call on a recording
// surface.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/engine/trail.h"
#include "trail_fixture.h"

namespace mokemoke::testing {
namespace {

struct CopyCase {
    const char* name;
    std::int32_t RayStyle::*flag;
    std::vector<std::string> calls;
};

// Area 801 x 601, head (100.5, 200.5), previous point (10, 20). The head is
// rounded after the transform: 801 - 100.5 = 700.5 rounds to 700 (ties to
// even), where 801 - round(100.5) would give 701.
TEST_F(TrailTest, LineInEachCopyUsesItsTransformAndRoundsTheHeadAfterIt) {
    const CopyCase cases[] = {
        {"original", &RayStyle::draw_original, {"move 10 20", "line 100 200"}},
        {"origin", &RayStyle::mirror_origin, {"move 791 581", "line 700 400"}},
        {"x axis", &RayStyle::mirror_x, {"move 10 581", "line 100 400"}},
        {"y axis", &RayStyle::mirror_y, {"move 791 20", "line 700 200"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        surface.calls.clear();
        only_copy(c.flag);
        walker.trail_slot = 1;
        set_point(0, 10, 20);
        draw_join(ray, 1);
        EXPECT_EQ(surface.calls, c.calls);
        EXPECT_EQ(walker.linked, 1);
    }
}

TEST_F(TrailTest, LineCopiesAreDrawnInFixedOrder) {
    all_copies();
    walker.trail_slot = 1;
    set_point(0, 10, 20);
    draw_join(ray, 1);
    EXPECT_EQ(surface.calls, (Calls{"move 10 20", "line 100 200",     // original
                                    "move 791 581", "line 700 400",   // point mirror
                                    "move 10 581", "line 100 400",    // about the horizontal line
                                    "move 791 20", "line 700 200"}));  // about the vertical line
}

// A copy is drawn only when its flag is exactly 1.
TEST_F(TrailTest, OnlyFlagsOfExactlyOneEnableACopy) {
    for (const std::int32_t flag : {0, 2, -1, 255}) {
        SCOPED_TRACE(flag);
        surface.calls.clear();
        style.draw_original = flag;
        style.mirror_origin = flag;
        style.mirror_x = flag;
        style.mirror_y = flag;
        for (const std::int32_t join_style : {0, 1, 2, 3}) {
            style.join_style = join_style;
            walker.linked = 1;
            walker.bead_progress = 1000.0f;
            draw_join(ray, 1);
        }
        EXPECT_EQ(surface.calls, Calls{});
    }
}

// The previous point is (trail_slot + len - 1) mod len, with len the ring
// length; rings of one and two slots are where an off-by-one shows.
TEST_F(TrailTest, LineStartsAtThePreviousSlot) {
    struct Case {
        std::int32_t length;
        std::int32_t trail_slot;
        std::int32_t previous;
    };
    const Case cases[] = {{1, 0, 0}, {2, 0, 1}, {2, 1, 0}, {4, 0, 3}, {4, 3, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "length " << c.length << " slot " << c.trail_slot);
        surface.calls.clear();
        make_rings(c.length);
        for (std::int32_t s = 0; s < c.length; ++s) set_point(s, 10 * s + 1, 10 * s + 2);
        walker.trail_slot = c.trail_slot;
        draw_join(ray, 1);
        const std::string from =
            "move " + std::to_string(10 * c.previous + 1) + " " + std::to_string(10 * c.previous + 2);
        EXPECT_EQ(surface.calls, (Calls{from, "line 100 200"}));
    }
}

// Lines and boxes draw nothing when unlinked and never clear linked
// themselves; unknown styles draw nothing at all.
TEST_F(TrailTest, UnlinkedLinesAndBoxesAndUnknownStylesDrawNothing) {
    all_copies();
    set_point(3, 10, 20);
    for (const std::int32_t join_style : {0, 3}) {
        style.join_style = join_style;
        walker.linked = 0;
        draw_join(ray, 1);
        EXPECT_EQ(walker.linked, 0);
    }
    for (const std::int32_t join_style : {4, -1, 1000}) {
        style.join_style = join_style;
        walker.linked = 1;
        walker.bead_progress = 5000.0f;
        draw_join(ray, 2);
        EXPECT_EQ(walker.linked, 1);
        EXPECT_EQ(walker.bead_progress, 5000.0f);
    }
    EXPECT_EQ(surface.calls, Calls{});
}

TEST_F(TrailTest, DotsFallOnSteps1_7_13AndOtherStepsUnlink) {
    style.join_style = 1;
    for (std::int32_t i = 1; i <= 14; ++i) {
        SCOPED_TRACE(i);
        surface.calls.clear();
        walker.linked = 1;
        draw_join(ray, i);
        const bool dot_step = i == 1 || i == 7 || i == 13;
        EXPECT_EQ(surface.calls, (dot_step ? Calls{"move 100 200", "line 100 200"} : Calls{}));
        EXPECT_EQ(walker.linked, dot_step ? 1 : 0);
    }
    // A dot step after a jump draws nothing and keeps the stroke unlinked.
    surface.calls.clear();
    walker.linked = 0;
    draw_join(ray, 7);
    EXPECT_EQ(surface.calls, Calls{});
    EXPECT_EQ(walker.linked, 0);
}

TEST_F(TrailTest, DotsAndBeadsAreDrawnInEveryCopy) {
    all_copies();
    const Calls dots{"move 100 200", "line 100 200", "move 700 400", "line 700 400",
                     "move 100 400", "line 100 400", "move 700 200", "line 700 200"};
    style.join_style = 1;
    draw_join(ray, 1);
    EXPECT_EQ(surface.calls, dots);

    surface.calls.clear();
    style.join_style = 2;
    walker.bead_progress = 1000.0f;
    draw_join(ray, 2);
    EXPECT_EQ(surface.calls, dots);
}

TEST_F(TrailTest, BeadsNeedAThousandAndResetWhetherDrawnOrNot) {
    style.join_style = 2;
    struct Case {
        float progress;
        std::int32_t linked;
        bool dot;
        float progress_after;
        std::int32_t linked_after;
    };
    const Case cases[] = {
        {999.9f, 1, false, 999.9f, 0},  // not yet: unlinked, progress kept
        {0.0f, 1, false, 0.0f, 0},
        {1000.0f, 1, true, 0.0f, 1},   // exactly a thousand draws
        {1500.0f, 1, true, 0.0f, 1},   // the excess is dropped, not carried
        {1000.0f, 0, false, 0.0f, 0},  // after a jump: no dot, but reset
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.progress << " linked " << c.linked);
        surface.calls.clear();
        walker.bead_progress = c.progress;
        walker.linked = c.linked;
        draw_join(ray, 1);
        EXPECT_EQ(surface.calls, (c.dot ? Calls{"move 100 200", "line 100 200"} : Calls{}));
        EXPECT_EQ(walker.bead_progress, c.progress_after);
        EXPECT_EQ(walker.linked, c.linked_after);
    }
}

// Box corners stay real: the head's fraction reaches the surface in every
// copy, and the colour is the step's pen colour, not the pen's.
TEST_F(TrailTest, BoxesPassUnroundedCornersInPenColour) {
    style.join_style = 3;
    all_copies();
    shared.head_y = 200.25f;
    walker.pen_color = 0x123456;
    select_step_pen(12, 0xABCDEF);
    walker.trail_slot = 2;
    set_point(1, 10, 20);
    draw_join(ray, 5);
    EXPECT_EQ(surface.calls, (Calls{"box 100.5 200.25 10 20 c0x123456",
                                    "box 700.5 400.75 791 581 c0x123456",
                                    "box 100.5 400.75 10 581 c0x123456",
                                    "box 700.5 200.25 791 20 c0x123456"}));
    EXPECT_EQ(walker.linked, 1);
}

// Values no dialog would allow must not reach outside the rings: a slot
// left over from a longer trail, a negative slot, a trail_length beyond the
// rings or below 1, rings that were never made.
TEST_F(TrailTest, HostileSlotsAndLengthsStayInsideTheRings) {
    struct Case {
        std::int32_t rings;
        std::int32_t length;
        std::int32_t trail_slot;
    };
    const Case cases[] = {
        {4, 2, 3}, {4, 4, 9}, {4, 4, -5}, {4, 100000, 2}, {4, 0, 0}, {4, -3, 1},
        {4, 4, 2147483647}, {4, 4, -2147483647 - 1}, {0, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rings << " " << c.length << " " << c.trail_slot);
        make_rings(c.rings);
        style.trail_length = c.length;
        for (const std::int32_t join_style : {0, 1, 2, 3}) {
            style.join_style = join_style;
            walker.trail_slot = c.trail_slot;
            walker.linked = 1;
            draw_join(ray, 1);
        }
    }
    // Every line that was drawn started at a ring point (all zero here).
    for (const auto& call : surface.only({"move"}))
        EXPECT_TRUE(call == "move 0 0" || call == "move 100 200") << call;
}

}  // namespace
}  // namespace mokemoke::testing

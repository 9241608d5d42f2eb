// Erasing the oldest join: raster mode, pen exchange, copies and restoring,
// checked call by call on a recording surface.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/engine/trail.h"
#include "trail_fixture.h"

namespace mokemoke::testing {
namespace {

class EraseTest : public TrailTest {
protected:
    EraseTest() {
        style.draw_mode = 7;
        style.pen_width = 12;
        // Step pen 1, width 12 (the walked width), colour of the step.
        walker.pen_color = 0x00FF00;
        select_step_pen(12, walker.pen_color);
        // Oldest point in slot 1, second oldest in slot 2 with the width its
        // join was drawn with.
        walker.trail_slot = 1;
        walker.next_slot = 2;
        set_point(1, 10, 20, 5);
        set_point(2, 30, 40, 9);
    }
};

TEST_F(EraseTest, LineIsErasedInBlackWithTheRecordedWidthStepByStep) {
    erase_oldest(ray);
    EXPECT_EQ(surface.calls, (Calls{"mode 1", "delete 1", "pen 2 w9 c0x00ff00", "select 2",
                                    "move 30 40", "line 10 20", "mode 7"}));
    // The walker releases the new pen at the end of its step.
    EXPECT_EQ(walker.pen, 2u);
    EXPECT_EQ(surface.selected, 2u);
    EXPECT_EQ(walker.pen_spec.width, 12);
}

TEST_F(EraseTest, DotsAreErasedAtTheSecondOldestPoint) {
    for (const std::int32_t join_style : {1, 2}) {
        SCOPED_TRACE(join_style);
        surface.calls.clear();
        style.join_style = join_style;
        erase_oldest(ray);
        const std::string pen = "pen " + std::to_string(walker.pen) + " w9 c0x00ff00";
        EXPECT_EQ(surface.calls, (Calls{"mode 1", "delete " + std::to_string(walker.pen - 1), pen,
                                        "select " + std::to_string(walker.pen), "move 30 40",
                                        "line 30 40", "mode 7"}));
    }
}

TEST_F(EraseTest, BoxesAreErasedInColourZeroWithoutTouchingThePen) {
    style.join_style = 3;
    erase_oldest(ray);
    EXPECT_EQ(surface.calls, (Calls{"mode 1", "box 30 40 10 20 c0x000000", "mode 7"}));
    EXPECT_EQ(walker.pen, 1u);
}

// Every copy is erased with the transform it was drawn with, in the same
// order as it was drawn.
TEST_F(EraseTest, EveryEnabledCopyIsErased) {
    all_copies();
    erase_oldest(ray);
    EXPECT_EQ(surface.only({"move", "line"}),
              (Calls{"move 30 40", "line 10 20", "move 771 561", "line 791 581",
                     "move 30 561", "line 10 581", "move 771 40", "line 791 20"}));

    surface.calls.clear();
    style.join_style = 3;
    erase_oldest(ray);
    EXPECT_EQ(surface.only({"box"}),
              (Calls{"box 30 40 10 20 c0x000000", "box 771 561 791 581 c0x000000",
                     "box 30 561 10 581 c0x000000", "box 771 40 791 20 c0x000000"}));
}

// Mode 1 and back, and the pen width restored, in every step, also when
// there is nothing to erase: a point without a join, an unknown style, no
// copy enabled (the pen is still exchanged then, as nothing says otherwise).
TEST_F(EraseTest, ModeAndWidthAreRestoredInEveryStep) {
    style.pen_width = 14;  // the width walk moved on since the pen was made
    struct Case {
        const char* name;
        std::int32_t width;
        std::int32_t join_style;
        std::int32_t original;
        Calls calls;
    };
    const Case cases[] = {
        {"no join recorded", 0, 0, 1, {"mode 1", "mode 7"}},
        {"unknown style", 9, 4, 1, {"mode 1", "mode 7"}},
        {"no copy", 9, 0, 0, {"mode 1", "delete 1", "pen 2 w9 c0x00ff00", "select 2", "mode 7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        surface.calls.clear();
        walker.pen_spec.width = 3;
        set_point(2, 30, 40, c.width);
        style.join_style = c.join_style;
        style.draw_original = c.original;
        erase_oldest(ray);
        EXPECT_EQ(surface.calls, c.calls);
        EXPECT_EQ(walker.pen_spec.width, 14);
    }
}

// One slot: oldest, second oldest and previous are all slot 0, so the erase
// is a black dot of the previous width at the previous point. Two slots: the
// line from the second oldest back to the oldest.
TEST_F(EraseTest, RingsOfOneAndTwoSlots) {
    struct Case {
        std::int32_t length;
        std::int32_t trail_slot;
        std::int32_t next_slot;
        Calls drawn;
    };
    const Case cases[] = {
        {1, 0, 0, {"move 1 2", "line 1 2"}},
        {2, 0, 1, {"move 11 12", "line 1 2"}},
        {2, 1, 0, {"move 1 2", "line 11 12"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.length << " " << c.trail_slot);
        surface.calls.clear();
        make_rings(c.length);
        for (std::int32_t s = 0; s < c.length; ++s) set_point(s, 10 * s + 1, 10 * s + 2, 6 + s);
        walker.trail_slot = c.trail_slot;
        walker.next_slot = c.next_slot;
        erase_oldest(ray);
        EXPECT_EQ(surface.only({"move", "line"}), c.drawn);
        EXPECT_EQ(surface.pens.back().width, 6 + c.next_slot);
    }
}

// Slots left over from a longer trail, hostile slots and lengths, and rings
// that were never made: the erase stays inside the rings and still restores
// the raster mode.
TEST_F(EraseTest, HostileSlotsAndLengthsStayInsideTheRings) {
    struct Case {
        std::int32_t rings;
        std::int32_t length;
        std::int32_t trail_slot;
        std::int32_t next_slot;
    };
    const Case cases[] = {
        {4, 2, 3, 4},  {4, 4, 9, -7}, {4, 100000, 3, 70000}, {4, 0, 0, 1}, {4, -2, 1, 2},
        {4, 4, 2147483647, -2147483647 - 1}, {0, 4, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rings << " " << c.length << " " << c.trail_slot
                                          << " " << c.next_slot);
        make_rings(c.rings);
        for (std::int32_t s = 0; s < c.rings; ++s) set_point(s, 5, 5, 3);
        style.trail_length = c.length;
        for (const std::int32_t join_style : {0, 1, 2, 3}) {
            surface.calls.clear();
            style.join_style = join_style;
            walker.trail_slot = c.trail_slot;
            walker.next_slot = c.next_slot;
            erase_oldest(ray);
            ASSERT_FALSE(surface.calls.empty());
            EXPECT_EQ(surface.calls.front(), "mode 1");
            EXPECT_EQ(surface.calls.back(), "mode 7");
            for (const auto& call : surface.only({"move", "line"})) EXPECT_EQ(call.substr(4), " 5 5");
        }
    }
}

}  // namespace
}  // namespace mokemoke::testing

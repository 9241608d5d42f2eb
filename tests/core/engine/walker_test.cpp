/*
 * Drives a single walker through creation, single steps and whole ticks, and compares the recorded
 * surface calls, the rings and the walker's state with values worked out in advance. Tests on the
 * rig build it from a style, plant state such as the heading, the head or a delta, run a step and
 * read the result. The session keeps reading the rig's style, so a change made between steps takes
 * effect, and the width walk writes its result back there. Where random numbers matter, a copy of
 * the generator taken beforehand replays the same draws. Creation consumes a draw and logs a call
 * of its own, so such copies and cleared logs have to come after the rig is built.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "core/engine/trail_rings.h"
#include "core/numeric/numeric.h"
#include "walker_rig.h"

namespace mokemoke::testing {
namespace {

using Calls = std::vector<std::string>;

// The text must match what the recording surface writes, character for character, since whole call
// lists are compared.
std::string move_call(std::int32_t x, std::int32_t y) {
    return "move " + std::to_string(x) + " " + std::to_string(y);
}
std::string line_call(std::int32_t x, std::int32_t y) {
    return "line " + std::to_string(x) + " " + std::to_string(y);
}

// ---- The load step ------------------------------------------------------

TEST(CreateWalker, SetsModeSpeedHuesHeadingRingsAndPenFromTheRecord) {
    RayStyle style;
    style.draw_mode = 7;
    // Speeds in the record are 32 times the pixels of a step: 192 / 32 = 6.
    style.speed = 192.0f;
    // Beyond a full circle of 360, and expected below to be taken over unreduced.
    style.start_hue = 700;
    style.trail_length = 5;
    style.pen_width = 9;
    SharedRayState shared;
    RecordingSurface surface;
    RandomSource random(42);
    // A copy, so it replays the numbers create_walker will draw without disturbing the original.
    RandomSource probe = random;

    const WalkerState w = create_walker(style, shared, surface, random);

    // Creation only sets the raster mode. The width of 9 goes into pen_spec, and the pen itself is
    // made in the step.
    EXPECT_EQ(surface.calls, Calls{"mode 7"});
    EXPECT_EQ(w.current_speed, 6.0f);
    EXPECT_EQ(w.rainbow_hue, 700.0f);
    EXPECT_EQ(w.wander_hue, 700.0f);
    // One draw over 6.28, not 2 pi, and no other draw.
    EXPECT_EQ(w.heading, to_single(probe.random() * 6.28));
    // Both generators yield the same next number only if they have used up equally many, which
    // shows that nothing else was drawn.
    EXPECT_EQ(random.next(), probe.next());
    EXPECT_EQ(w.color_counter, 1);
    EXPECT_EQ(w.color_interval, 0.0);
    EXPECT_EQ(w.trail_x, std::vector<std::int32_t>(5, 0));
    EXPECT_EQ(w.trail_y, std::vector<std::int32_t>(5, 0));
    EXPECT_EQ(w.trail_width, std::vector<std::int32_t>(5, 0));
    EXPECT_EQ(w.pen_spec.width, 9);
    // 0 says there is no earlier point yet, so the first step draws no join.
    EXPECT_EQ(w.linked, 0);
    EXPECT_EQ(w.trail_slot, 0);
}

// One slot is the least that makes slot 0 a valid index. Unbounded, int_max entries of 4 bytes
// would ask for about 8.6 GB for each of the three rings; at the cap it is 4 MB.
TEST(CreateWalker, RingSizeIsTrailLengthKeptWithinOneAndAMillion) {
    const struct {
        std::int32_t trail_length;
        std::size_t slots;
    } cases[] = {
        {1, 1},
        {10000, 10000},
        {0, 1},
        {-7, 1},
        {std::numeric_limits<std::int32_t>::min(), 1},
        {std::numeric_limits<std::int32_t>::max(), 1'000'000},
    };
    for (const auto& c : cases) {
        RayStyle style;
        style.trail_length = c.trail_length;
        WalkerRig rig(style);
        EXPECT_EQ(rig.walker.trail_x.size(), c.slots) << c.trail_length;
        EXPECT_EQ(rig.walker.trail_y.size(), c.slots) << c.trail_length;
        EXPECT_EQ(rig.walker.trail_width.size(), c.slots) << c.trail_length;
    }
}

// ---- One step on the recording surface -----------------------------------

TEST(RayStep, SamplesAheadThenMakesSelectsJoinsAndDeletesThePen) {
    WalkerRig rig;
    // At 0.5 the cosine (0.878) and sine (0.479) differ and neither is 0, so swapped or missing
    // axes would show. The log is cleared because creation has already written its mode call.
    rig.walker.heading = 0.5f;
    rig.surface.calls.clear();
    // Mark where in the step the sample is taken.
    rig.surface.pixel = [&rig](std::int32_t, std::int32_t) {
        rig.surface.calls.push_back("sample");
        return Colour{0x123456};
    };
    rig.step();  // first step: nothing to join yet
    // The join works on rounded points, and the second step's move has to start exactly where this
    // one ended.
    const std::int32_t x1 = round_to_long(rig.shared.head_x);
    const std::int32_t y1 = round_to_long(rig.shared.head_y);
    const std::string pen1 = "pen 1 w12 c" + RecordingSurface::hex(rig.walker.pen_spec.colour);
    EXPECT_EQ(rig.surface.calls, (Calls{"sample", pen1, "select 1", "delete 1"}));

    rig.surface.calls.clear();
    rig.surface.samples.clear();
    // Kept because the step overwrites the head, while the sample is measured from where it was
    // before.
    const float hx = rig.shared.head_x;
    const float hy = rig.shared.head_y;
    rig.step();
    // 13 pixels (pen width + 1) ahead of the head before the move.
    ASSERT_EQ(rig.surface.samples.size(), 1u);
    // In numbers: the head stands at (405.27, 302.88) after the first step, so the sample falls on
    // (417, 309).
    EXPECT_EQ(rig.surface.samples[0].first, round_to_long(hx + std::cos(0.5) * 13.0));
    EXPECT_EQ(rig.surface.samples[0].second, round_to_long(hy + std::sin(0.5) * 13.0));
    // The move: 6 pixels along the heading.
    EXPECT_EQ(rig.shared.head_x, to_single(hx + std::cos(0.5) * 6.0));
    EXPECT_EQ(rig.shared.head_y, to_single(hy + std::sin(0.5) * 6.0));
    const std::string pen2 = "pen 2 w12 c" + RecordingSurface::hex(rig.walker.pen_spec.colour);
    EXPECT_EQ(rig.surface.calls,
              (Calls{"sample", pen2, "select 2", move_call(x1, y1),
                     line_call(round_to_long(rig.shared.head_x), round_to_long(rig.shared.head_y)),
                     "delete 2"}));
    // The surface holds no selected pen once the step's pen is gone.
    EXPECT_EQ(rig.surface.selected, 0u);
}

TEST(RayStep, PenColourIsTheStepsColourAndNotTheRawSample) {
    RayStyle style = quiet_style();
    style.color_scheme = 0;
    WalkerRig rig(style);
    rig.surface.pixel = [](std::int32_t, std::int32_t) { return Colour{0xABCDEF}; };
    for (int k = 0; k < 3; ++k) {
        // Emptied in each pass so that pens[0] is the pen of this step.
        rig.surface.pens.clear();
        rig.step();
        ASSERT_EQ(rig.surface.pens.size(), 1u);
        // The pen is made from the colour the colour step left in pen_color.
        EXPECT_EQ(rig.surface.pens[0].colour, rig.walker.pen_color);
        EXPECT_EQ(rig.walker.pen_spec.colour, rig.walker.pen_color);
    }
}

TEST(RayStep, RecordsTheHeadAndTheJoinWidthThenAdvancesTheSlot) {
    RayStyle style = quiet_style();
    style.trail_length = 3;
    WalkerRig rig(style);
    // Heading 0 moves the head along x alone, so y stays at 300 in every slot.
    rig.walker.heading = 0.0f;
    std::vector<std::int32_t> xs;
    for (int k = 0; k < 4; ++k) {
        rig.step();
        xs.push_back(round_to_long(rig.shared.head_x));
    }
    // 400 + 6k, slot by slot; the fourth step wrapped to slot 0. The first
    // step had no join and recorded width 0; slot 0 now holds step 4.
    EXPECT_EQ(rig.walker.trail_x, (std::vector<std::int32_t>{xs[3], xs[1], xs[2]}));
    EXPECT_EQ(rig.walker.trail_y, (std::vector<std::int32_t>{300, 300, 300}));
    EXPECT_EQ(rig.walker.trail_width, (std::vector<std::int32_t>{12, 12, 12}));
    EXPECT_EQ(xs, (std::vector<std::int32_t>{406, 412, 418, 424}));
    // trail_slot names the slot to be written next: 4 steps mod 3 slots = 1. It is also the oldest
    // point, here that of step 2.
    EXPECT_EQ(rig.walker.trail_slot, 1);
    EXPECT_EQ(rig.walker.linked, 1);
}

// A recorded width of 0 marks a step without a join, and the erasing takes it to mean that there
// is nothing to erase in that slot.
TEST(RayStep, FirstStepRecordsNoWidth) {
    WalkerRig rig;
    rig.step();
    EXPECT_EQ(rig.walker.trail_width[0], 0);
    EXPECT_TRUE(rig.surface.only({"move", "line"}).empty());
}

// With a single slot the previous point and the new one share a place, so the old point has to be
// read for the join before the new one is stored.
TEST(RayStep, TrailLengthOneJoinsFromSlotZeroEveryStep) {
    RayStyle style = quiet_style();
    style.trail_length = 1;
    WalkerRig rig(style);
    rig.walker.heading = 0.0f;
    rig.step();
    for (int k = 0; k < 3; ++k) {
        rig.surface.calls.clear();
        // Read before the step, which overwrites the slot.
        const std::int32_t previous = rig.walker.trail_x[0];
        rig.step();
        EXPECT_EQ(rig.surface.only({"move", "line"}),
                  (Calls{move_call(previous, 300), line_call(previous + 6, 300)}));
        EXPECT_EQ(rig.walker.trail_slot, 0);
        EXPECT_EQ(rig.walker.next_slot, 0);
    }
}

TEST(RayStep, BeadProgressGrowsByTheStepLengthInPenWidths) {
    // speed 192 moves 6 pixels a step; with width 12 that is half a width.
    WalkerRig rig;
    for (int k = 1; k <= 3; ++k) {
        rig.step();
        // 6 / 12 x 1000 = 500 a step. The default join never spends the progress, so it runs on to
        // 1500, and multiples of 500 are exact in a float.
        EXPECT_EQ(rig.walker.bead_progress, 500.0f * k);
    }
}

TEST(RayStep, EveryPenMadeInAStepIsDeletedInIt) {
    // With erasing the step's pen is exchanged for one of the recorded width;
    // the walker must release whichever pen is current at the end.
    RayStyle style = quiet_style();
    style.leave_painted = 0;
    // At this length the first erasing comes in step 3, so the run covers steps with one pen as
    // well as steps with two.
    style.trail_length = 2;
    style.width_change_chance = 1.0f;
    style.width_min = 1;
    style.width_max = 40;
    WalkerRig rig(style);
    for (int k = 0; k < 20; ++k) {
        rig.surface.calls.clear();
        rig.step();
        std::multiset<std::string> made, released;
        // From "pen 5 w12 c0x00ff00" this takes the "5", and from "delete 5" the same "5", so the
        // two sets can be compared directly.
        for (const auto& c : rig.surface.only({"pen"})) made.insert(c.substr(4, c.find(' ', 4) - 4));
        for (const auto& c : rig.surface.only({"delete"})) released.insert(c.substr(7));
        EXPECT_EQ(made, released) << "step " << k;
        // Two empty sets would be equal as well, so the step must have made at least one pen.
        EXPECT_FALSE(made.empty());
        EXPECT_EQ(rig.surface.selected, 0u);
    }
}

// ---- The random walks ----------------------------------------------------

TEST(TurnWalk, RateBoundsCrispTurnAndKeepSpinning) {
    // The rows fix the order: bound first, then doubling. 0.2 held at 0.12 becomes 0.24, above the
    // bound, because nothing checks it again in that step. The first two rows follow on from each
    // other: 0.1 is doubled to 0.2, and a step that starts with 0.2 drops it to 0.
    const struct {
        const char* name;
        float rate;
        float max_turn;
        std::int32_t keep_spinning;
        std::int32_t crisp_turn;
        float rate_after;
    } cases[] = {
        {"crisp doubles a small rate", 0.1f, 0.12f, 0, 1, 0.2f},
        {"doubled rate beyond the bound drops to 0", 0.2f, 0.12f, 0, 1, 0.0f},
        {"keep_spinning holds the upper bound", 0.2f, 0.12f, 1, 0, 0.12f},
        {"keep_spinning holds the lower bound", -0.5f, 0.12f, 1, 0, -0.12f},
        {"without keep_spinning the lower bound drops to 0", -0.5f, 0.12f, 0, 0, 0.0f},
        {"crisp doubles the held bound", 0.2f, 0.12f, 1, 1, 0.24f},
        {"crisp only when exactly 1", 0.1f, 0.12f, 0, 2, 0.1f},
        {"crisp leaves a rate of 1 or more", 1.5f, 2.0f, 0, 1, 1.5f},
        {"crisp doubles negative rates", -0.3f, 2.0f, 0, 1, -0.6f},
    };
    for (const auto& c : cases) {
        RayStyle style = quiet_style();
        style.turn_chance = 1.0f;
        style.turn_divisor = vanishing_divisor;
        style.max_turn = c.max_turn;
        style.keep_spinning = c.keep_spinning;
        style.crisp_turn = c.crisp_turn;
        WalkerRig rig(style);
        rig.shared.turn_rate = c.rate;
        // Far enough from 0 and 6.283 that none of the rates, from -0.6 to 1.5, makes the heading
        // wrap.
        rig.walker.heading = 3.0f;
        rig.step();
        EXPECT_FLOAT_EQ(rig.shared.turn_rate, c.rate_after) << c.name;
        EXPECT_EQ(rig.walker.heading, to_single(3.0f + rig.shared.turn_rate)) << c.name;
    }
}

TEST(TurnWalk, AddsTheDrawnChangeOverTheDivisor) {
    RayStyle style = quiet_style();
    style.turn_chance = 1.0f;
    style.turn_divisor = 50.0f;
    style.max_turn = 0.12f;
    WalkerRig rig(style, 7);
    rig.walker.heading = 1.0f;
    // Copied after the rig was built, so the heading draw made at creation is already behind it.
    RandomSource probe = rig.random;
    probe.random();  // the speed walk's chance
    probe.random();  // the turn walk's chance
    // At most 0.5 / 50 = 0.01 either way, well inside max_turn 0.12, so the bound does not
    // interfere.
    const double change = (probe.random() - 0.5) / 50.0;
    rig.step();
    EXPECT_EQ(rig.shared.turn_rate, to_single(change));
    EXPECT_EQ(rig.walker.heading, to_single(1.0 + rig.shared.turn_rate));
}

TEST(TurnWalk, HeadingWrapsByTheProgramsFullTurn) {
    const struct {
        float heading, rate, after;
    } cases[] = {
        {6.2f, 0.1f, to_single(to_single(6.2f + 0.1) - 6.283)},  // 6.3 -> about 0.017
        {0.05f, -0.1f, to_single(to_single(0.05f - 0.1) + 6.283)},
        {6.283f, 0.0f, 6.283f},  // not beyond the turn: left alone
        {3.0f, 0.1f, to_single(3.0f + 0.1)},
    };
    for (const auto& c : cases) {
        RayStyle style = quiet_style();
        style.turn_chance = 1.0f;
        style.turn_divisor = vanishing_divisor;
        style.max_turn = 1.0f;
        WalkerRig rig(style);
        rig.shared.turn_rate = c.rate;
        rig.walker.heading = c.heading;
        rig.step();
        EXPECT_EQ(rig.walker.heading, c.after) << c.heading << " + " << c.rate;
    }
    // Checks the expected value of the first row against a plain number, since the table builds it
    // with the same arithmetic as the walk.
    EXPECT_NEAR(to_single(to_single(6.2f + 0.1) - 6.283), 0.017, 1e-5);
}

TEST(TurnWalk, WithoutTheChanceTheRayRunsStraight) {
    WalkerRig rig;  // turn_chance 0
    // A rate left over from earlier is neither applied nor cleared: the heading changes only in
    // steps where the turn walk fires.
    rig.shared.turn_rate = 0.1f;
    rig.walker.heading = 0.7f;
    for (int k = 0; k < 50; ++k) rig.step();
    EXPECT_EQ(rig.walker.heading, 0.7f);
    EXPECT_EQ(rig.shared.turn_rate, 0.1f);
}

// The width is an integer, so the delta acts only through rounding. With the delta held to 0.5, 13
// can go to 12 or 14, but 14 stays put, since 13.5 and 14.5 both round to 14. At a bound the delta
// becomes the full change limit, pointing back inside.
TEST(WidthWalk, RoundsTiesToEvenAndPushesBackAtTheBounds) {
    const struct {
        const char* name;
        std::int32_t width;
        float delta;
        std::int32_t width_min, width_max;
        std::int32_t width_after;
        float delta_after;
    } cases[] = {
        {"13 + 0.5 rounds up to 14", 13, 0.5f, 1, 1023, 14, 0.5f},
        {"14 + 0.5 rounds to even 14", 14, 0.5f, 1, 1023, 14, 0.5f},
        {"delta bounded to the change max first", 13, 0.9f, 1, 1023, 14, 0.5f},
        {"negative delta bounded", 13, -2.0f, 1, 1023, 12, -0.5f},
        {"below the minimum: lifted, pushed up", 3, 0.0f, 5, 20, 5, 0.5f},
        {"above the maximum: lowered, pushed down", 30, 0.0f, 5, 20, 20, -0.5f},
        {"preview's scaled width lifted to the bound", 2, 0.0f, 12, 12, 12, 0.5f},
    };
    for (const auto& c : cases) {
        RayStyle style = quiet_style();
        style.width_change_chance = 1.0f;
        style.width_change_divisor = vanishing_divisor;
        style.width_change_max = 0.5f;
        style.width_min = c.width_min;
        style.width_max = c.width_max;
        style.pen_width = c.width;
        WalkerRig rig(style);
        rig.walker.width_delta = c.delta;
        rig.step();
        // The walk keeps the width in the style itself, so the new value is read from the rig and
        // not from the table.
        EXPECT_EQ(rig.style.pen_width, c.width_after) << c.name;
        EXPECT_EQ(rig.walker.width_delta, c.delta_after) << c.name;
        ASSERT_EQ(rig.surface.pens.size(), 1u);
        // The pen already has the new width, so the width walk runs before the pen is made in the
        // same step.
        EXPECT_EQ(rig.surface.pens[0].width, c.width_after) << c.name;
    }
}

TEST(WidthWalk, PenFollowsAWidthSetBetweenStepsWithTheWalkOff) {
    WalkerRig rig;
    rig.step();
    rig.style.pen_width = 30;  // the dialog, during the live preview
    rig.step();
    ASSERT_EQ(rig.surface.pens.size(), 2u);
    EXPECT_EQ(rig.surface.pens[0].width, 12);
    EXPECT_EQ(rig.surface.pens[1].width, 30);
    // The slot records the width the join was drawn with, not the one the walker started with,
    // because erasing has to cover exactly that.
    EXPECT_EQ(rig.walker.trail_width[1], 30);
}

// The speed bounds are in record units: 32 and 320 are 1 and 10 pixels a step, 192 is 6. In the
// fourth row 1.1 - 0.3 = 0.8 is lifted to 1.0 and the delta is cleared; unlike the width walk,
// this one stops at a bound and does not push back.
TEST(SpeedWalk, BoundsTheDeltaThenTheSpeed) {
    const struct {
        const char* name;
        float speed, delta, delta_max;
        std::int32_t speed_min, speed_max;
        float speed_after, delta_after;
    } cases[] = {
        {"delta added", 6.0f, 0.25f, 0.3f, 32, 320, 6.25f, 0.25f},
        {"delta bounded above", 6.0f, 0.9f, 0.3f, 32, 320, 6.3f, 0.3f},
        {"delta bounded below", 6.0f, -0.9f, 0.3f, 32, 320, 5.7f, -0.3f},
        {"below the minimum stops", 1.1f, -0.3f, 0.3f, 32, 320, 1.0f, 0.0f},
        {"above the maximum stops", 9.9f, 0.3f, 0.3f, 32, 320, 10.0f, 0.0f},
        {"preview's scaled speed lifted to the bound", 1.5f, 0.0f, 0.3f, 192, 192, 6.0f, 0.0f},
    };
    for (const auto& c : cases) {
        RayStyle style = quiet_style();
        style.speed_change_chance = 1.0f;
        style.speed_change_divisor = vanishing_divisor;
        style.speed_change_max = c.delta_max;
        style.speed_min = c.speed_min;
        style.speed_max = c.speed_max;
        WalkerRig rig(style);
        // Set after the rig is built, since creation derives the speed from the record.
        rig.walker.current_speed = c.speed;
        rig.walker.speed_delta = c.delta;
        rig.step();
        EXPECT_FLOAT_EQ(rig.walker.current_speed, c.speed_after) << c.name;
        EXPECT_EQ(rig.walker.speed_delta, c.delta_after) << c.name;
    }
}

TEST(SpeedWalk, WithoutTheChanceTheSpeedNeverChanges) {
    // Even a leftover delta and a speed outside the bounds stay as they are:
    // the speed moves only on steps where the walk fires.
    WalkerRig rig;
    rig.walker.current_speed = 1.5f;
    rig.walker.speed_delta = 0.3f;
    for (int k = 0; k < 20; ++k) rig.step();
    EXPECT_EQ(rig.walker.current_speed, 1.5f);
    EXPECT_EQ(rig.walker.speed_delta, 0.3f);
}

// How many numbers were drawn to get from one generator state to another.
int draws_between(RandomSource before, const RandomSource& after) {
    // Advances the earlier state one number at a time until it runs in step with the later one.
    // Four numbers in a row must agree, so a single chance match is not taken for the same state.
    // Both parameters stay usable: the search works on copies.
    for (int n = 0; n < 64; ++n) {
        RandomSource a = before, b = after;
        bool same = true;
        for (int k = 0; k < 4 && same; ++k) same = a.next() == b.next();
        if (same) return n;
        before.next();
    }
    // No match within 63 draws; -1 can never equal an expected count.
    return -1;
}

// The three chances are drawn even when they are 0, which gives the base of 3, and each walk that
// fires adds one for its change, up to 6. A step that skipped a draw would shift every later
// number.
TEST(Walks, DrawOneNumberPerChanceAndOneMorePerFiredWalk) {
    const struct {
        float speed_chance, turn_chance, width_chance;
        int draws;
    } cases[] = {
        {0.0f, 0.0f, 0.0f, 3},
        {1.0f, 0.0f, 0.0f, 4},
        {0.0f, 1.0f, 0.0f, 4},
        {0.0f, 0.0f, 1.0f, 4},
        {1.0f, 1.0f, 1.0f, 6},
    };
    for (const auto& c : cases) {
        RayStyle style = quiet_style();
        style.speed_change_chance = c.speed_chance;
        style.turn_chance = c.turn_chance;
        style.width_change_chance = c.width_chance;
        // A colour interval so long that after the first step the colour
        // step draws nothing.
        style.color_scheme = 0;
        style.color_slowness = 0;
        style.color_random = 1'000'000'000;
        WalkerRig rig(style, 99);
        // Lets the colour step settle its long interval first, so that the second step's count
        // holds only the draws of the walks.
        rig.step();
        const RandomSource before = rig.random;
        rig.step();
        EXPECT_EQ(draws_between(before, rig.random), c.draws)
            << c.speed_chance << " " << c.turn_chance << " " << c.width_chance;
    }
}

TEST(Walks, DrawInTheOrderSpeedTurnWidthEachChanceBeforeItsChange) {
    RayStyle style = quiet_style();
    style.speed_change_chance = style.turn_chance = style.width_change_chance = 1.0f;
    style.speed_change_divisor = 100.0f;
    style.turn_divisor = 50.0f;
    style.width_change_divisor = 10.0f;
    style.width_change_max = 0.5f;
    style.max_turn = 0.12f;
    // From 1/32 to 128 pixels a step, so the start speed of 6 with a change of at most 0.005 never
    // touches a bound.
    style.speed_min = 1;
    style.speed_max = 4096;
    WalkerRig rig(style, 31);
    rig.walker.heading = 2.0f;
    RandomSource probe = rig.random;
    // Even places hold the chances, odd places the changes: speed 0 and 1, turn 2 and 3, width 4
    // and 5.
    float d[6];
    for (float& v : d) v = probe.random();
    rig.step();
    EXPECT_EQ(rig.walker.speed_delta, to_single((d[1] - 0.5) / 100.0));
    EXPECT_EQ(rig.walker.current_speed, to_single(6.0 + rig.walker.speed_delta));
    EXPECT_EQ(rig.shared.turn_rate, to_single((d[3] - 0.5) / 50.0));
    EXPECT_EQ(rig.walker.width_delta, to_single((d[5] - 0.5) / 10.0));
    // The change is at most 0.5 / 10 = 0.05, so the rounded width is still 12 while the delta
    // keeps its fraction.
    EXPECT_EQ(rig.style.pen_width, round_to_long(12.0 + rig.walker.width_delta));
}

// The centre is (400, 300). From (370, 260) the offset is (30, 40) and the distance 50, so the
// pull is (30/50, 40/50) = (0.6, 0.8). On the centre the distance is 0 and must not be divided by.
TEST(Gravity, PullsExactlyOnePixelTowardTheCentre) {
    const struct {
        float x, y;        // after the move
        float x_after, y_after;
    } cases[] = {
        {100.0f, 300.0f, 101.0f, 300.0f},  // 300 left of the centre ends 299 from it
        {370.0f, 260.0f, 370.6f, 260.8f},  // a 30-40-50 triangle
        {400.0f, 300.0f, 400.0f, 300.0f},  // on the centre: no direction, no pull
    };
    for (const auto& c : cases) {
        RayStyle style = quiet_style();
        style.gravity = 1;
        WalkerRig rig(style);
        rig.walker.heading = 0.0f;
        // The pull is computed after the move, so the head starts 6 pixels to the left to stand at
        // c.x when gravity acts.
        rig.shared.head_x = c.x - 6.0f;  // the move adds 6 along x
        rig.shared.head_y = c.y;
        rig.step();
        EXPECT_FLOAT_EQ(rig.shared.head_x, c.x_after) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(rig.shared.head_y, c.y_after) << c.x << "," << c.y;
    }
}

TEST(Gravity, ActsOnlyWhenExactlyOne) {
    RayStyle style = quiet_style();
    style.gravity = 2;
    WalkerRig rig(style);
    rig.walker.heading = 0.0f;
    rig.shared.head_x = 100.0f;
    rig.step();
    // 100 plus the 6 pixels of the move; a pull would have made it 107.
    EXPECT_EQ(rig.shared.head_x, 106.0f);
}

// ---- The tick and the ring length ----------------------------------------

TEST(RunTick, RunsStepsPerTickStepsNumberedFromOne) {
    const struct {
        std::int32_t steps_per_tick;
        int steps;
    } cases[] = {{1, 1}, {32, 32}, {0, 0}, {-5, 0}};
    for (const auto& c : cases) {
        RayStyle style = quiet_style();
        style.steps_per_tick = c.steps_per_tick;
        WalkerRig rig(style);
        run_tick(rig.ray);
        // Without erasing a step makes exactly one pen, so the number of pens is the number of
        // steps. Counts of 0 and below run none.
        EXPECT_EQ(static_cast<int>(rig.surface.pens.size()), c.steps) << c.steps_per_tick;
    }
}

TEST(RunTick, PolkaDotsFallOnStepsOneSevenThirteenOfEachTick) {
    // The step number reaches the join: style 1 dots on i mod 6 = 1.
    RayStyle style = quiet_style();
    style.join_style = 1;
    // Not a multiple of 6, so the restart shows: a count running on into the second tick would put
    // its dots on steps 5 and 11 instead of 1, 7 and 13.
    style.steps_per_tick = 14;
    WalkerRig rig(style);
    run_tick(rig.ray);
    run_tick(rig.ray);
    std::vector<int> dotted;
    // Slot s is read as overall step s + 1, which holds as long as the default trail length is at
    // least 28. A width other than 0 marks a step that drew.
    for (int s = 0; s < 28; ++s)
        if (rig.walker.trail_width[static_cast<std::size_t>(s)] != 0) dotted.push_back(s % 14 + 1);
    // The very first step of all has nothing linked yet.
    EXPECT_EQ(dotted, (std::vector<int>{7, 13, 1, 7, 13}));
}

// The rings keep the size they were made with, so a longer trail set later is cut to it (8 made,
// 100 asked, 8 used), and 0 or less counts as 1.
TEST(RingLength, IsTrailLengthWithinOneAndTheRingsSize) {
    const struct {
        std::int32_t made_with, now;
        std::int32_t length;
    } cases[] = {
        {8, 8, 8}, {8, 3, 3}, {8, 100, 8}, {8, 0, 1}, {8, -4, 1}, {1, 5, 1},
    };
    for (const auto& c : cases) {
        RayStyle style = quiet_style();
        style.trail_length = c.made_with;
        WalkerRig rig(style);
        rig.style.trail_length = c.now;
        EXPECT_EQ(ring_length(rig.ray), c.length) << c.made_with << " -> " << c.now;
    }
}

TEST(RingLength, ShrinkingTheTrailKeepsTheSlotInside) {
    RayStyle style = quiet_style();
    style.trail_length = 8;
    WalkerRig rig(style);
    for (int k = 0; k < 6; ++k) rig.step();
    // Confirms the starting point: slot 6 lies outside the length of 3 set next, so the following
    // step has to bring it back in before using it.
    ASSERT_EQ(rig.walker.trail_slot, 6);
    rig.style.trail_length = 3;
    for (int k = 0; k < 10; ++k) {
        rig.step();
        // Checked after every step and not just at the end, since a slot could stray for one step
        // and then wrap back.
        EXPECT_LT(rig.walker.trail_slot, 3);
        EXPECT_LT(rig.walker.next_slot, 3);
    }
    rig.style.trail_length = 1000;  // longer than the rings: the rings' size
    for (int k = 0; k < 10; ++k) {
        rig.step();
        EXPECT_LT(rig.walker.trail_slot, 8);
    }
}

}  // namespace
}  // namespace mokemoke::testing

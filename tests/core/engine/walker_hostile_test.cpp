// Records from a hand-edited settings file may hold anything. Whatever they
// hold, the walker must not crash, divide an integer by zero, index past its
// rings, leak pens, or let a position that is not finite reach the surface.
// The sanitizer build turns the first three into failures of these tests.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>

#include "core/engine/ray_session.h"
#include "core/engine/trail_rings.h"

namespace mokemoke::testing {
namespace {

// A comparison with NaN is false whichever way it points, so a bound written as two comparisons
// lets a NaN pass. Infinity gives rise to NaN as soon as it is divided by infinity or multiplied
// by 0.
constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
// At these two ends ordinary integer arithmetic overflows: int_max + 1 and -int_min do not fit in
// 32 bits, and signed overflow is undefined.
constexpr std::int32_t int_max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t int_min = std::numeric_limits<std::int32_t>::min();

// Checks the pen protocol as it goes and keeps no log, so that long runs
// stay small.
class CheckingSurface final : public DrawSurface {
public:
    // Pens made and not yet deleted. Each step has to release its own pens, so the set must be
    // empty whenever a tick has ended.
    std::set<PenHandle> live;
    // 0 means that no pen is selected, which is why the handles are counted from 1.
    PenHandle selected = 0;
    PenHandle next = 1;
    long lines = 0;
    // Empty while the protocol holds. The calls only note a fault here, and the tests read it
    // after each tick; a later fault replaces an earlier one.
    std::string fault;

    void set_raster_mode(std::int32_t) override {}
    // A handle is never given out twice, so a pen used after its deletion cannot be mistaken for a
    // newer one.
    PenHandle create_pen(const PenSpec&) override {
        live.insert(next);
        return next++;
    }
    void select_pen(PenHandle pen) override {
        if (!live.count(pen)) fault = "selected a pen that is not alive";
        selected = pen;
    }
    // erase returns how many elements it removed, so 0 reveals a second deletion or a handle that
    // was never made.
    void delete_pen(PenHandle pen) override {
        if (!live.erase(pen)) fault = "deleted a pen that is not alive";
        if (selected == pen) selected = 0;
    }
    void move_to(std::int32_t, std::int32_t) override {}
    void line_to(std::int32_t, std::int32_t) override { ++lines; }
    // Boxes arrive as doubles and can carry infinity or NaN this far. Moves and lines arrive as
    // integers, where such a value could no longer be recognised, so run_hostile checks the head
    // itself.
    void box(double x1, double y1, double x2, double y2, Colour) override {
        if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
            fault = "box corner not finite";
    }
    // The readable area is the 64 x 48 that the tests pass to start: x 63 is inside, x 64 already
    // yields outside_pixel, as samples ahead of a ray near the edge do.
    Colour get_pixel(std::int32_t x, std::int32_t y) const override {
        return (x >= 0 && x < 64 && y >= 0 && y < 48) ? 0x102030u : outside_pixel;
    }
};

// One case: edit changes the base record of run_hostile, and ticks is lowered where a case needs
// fewer than 40.
struct Hostile {
    const char* name;
    std::function<void(RayStyle&)> edit;
    int ticks = 40;
};

// Runs one edited record for its number of ticks and checks the state after each. A failed ASSERT
// leaves only this function, so the caller's loop still goes on to the remaining cases, and the
// trace names the one that failed.
void run_hostile(const Hostile& c) {
    SCOPED_TRACE(c.name);
    RayStyle style;
    // Exercise every walk, the erasing and the copies as well.
    style.turn_chance = 0.9f;
    style.speed_change_chance = 0.5f;
    style.width_change_chance = 0.5f;
    style.width_min = 1;
    style.width_max = 40;
    style.speed_min = 16;
    style.speed_max = 400;
    style.leave_painted = 0;
    style.mirror_x = style.mirror_y = style.mirror_origin = 1;
    // One slot is filled per step, so a ring of 16 wraps for the first time after 16 steps.
    style.trail_length = 16;
    style.edge_mode = 0;
    // The edit comes last so that it overrides the base values above.
    c.edit(style);

    CheckingSurface surface;
    // The fixed seed makes a failing case repeat exactly. The session goes on reading this style,
    // so the style has to outlive it.
    RaySession session(style, 2024);
    session.start(surface, 64, 48, RaySession::Head::centre);
    const SharedRayState& shared = session.shared();
    const WalkerState& walker = session.walker();
    Ray ray = session.on(surface);
    // Taken once, before the first tick: the rings must keep this size for the whole run, which
    // the last two checks in the loop confirm.
    const auto size = static_cast<std::int32_t>(walker.trail_x.size());
    ASSERT_GE(size, 1);
    for (int t = 0; t < c.ticks; ++t) {
        run_tick(ray);
        ASSERT_EQ(surface.fault, "") << "tick " << t;
        ASSERT_TRUE(surface.live.empty()) << "tick " << t << ": a pen outlived its step";
        // These values feed the next step: the turn rate goes into the heading, and heading and
        // speed into the head. One that stopped being finite would spread, so all of them are
        // checked every tick.
        ASSERT_TRUE(std::isfinite(shared.head_x) && std::isfinite(shared.head_y))
            << "tick " << t << ": head " << shared.head_x << ", " << shared.head_y;
        ASSERT_TRUE(std::isfinite(walker.heading)) << "tick " << t;
        ASSERT_TRUE(std::isfinite(walker.current_speed)) << "tick " << t;
        ASSERT_TRUE(std::isfinite(shared.turn_rate)) << "tick " << t;
        ASSERT_TRUE(std::isfinite(walker.bead_progress)) << "tick " << t;
        // Both slots are used as indices into the three rings, so each must lie in 0 to size - 1.
        ASSERT_GE(walker.trail_slot, 0);
        ASSERT_LT(walker.trail_slot, size);
        ASSERT_GE(walker.next_slot, 0);
        ASSERT_LT(walker.next_slot, size);
        ASSERT_EQ(static_cast<std::int32_t>(walker.trail_y.size()), size);
        ASSERT_EQ(static_cast<std::int32_t>(walker.trail_width.size()), size);
    }
}

TEST(HostileRecord, RingLengthsAndWidths) {
    const Hostile cases[] = {
        {"trail_length 0", [](RayStyle& s) { s.trail_length = 0; }},
        {"trail_length negative", [](RayStyle& s) { s.trail_length = -5; }},
        {"trail_length most negative", [](RayStyle& s) { s.trail_length = int_min; }},
        {"trail_length huge", [](RayStyle& s) { s.trail_length = int_max; }, 4},
        {"pen_width 0, walk off",
         [](RayStyle& s) {
             // The walk is off because width_min 1 would lift the width as soon as the walk fired.
             // The bead progress is the step length measured in pen widths, so a width of 0 would
             // be its divisor.
             s.pen_width = 0;
             s.width_change_chance = 0.0f;
         }},
        {"pen_width negative, walk off",
         [](RayStyle& s) {
             s.pen_width = -7;
             s.width_change_chance = 0.0f;
         }},
        {"pen_width most negative, beads",
         [](RayStyle& s) {
             s.pen_width = int_min;
             s.width_change_chance = 0.0f;
             s.join_style = 2;
         }},
        {"pen_width huge, walk unbounded",
         [](RayStyle& s) {
             // With the bounds at the ends of the integer range they hold nothing back. A draw of
             // 0.75 gives a change of 0.25 / 1e-30 = 2.5e29, far beyond what a 32-bit width can
             // take when it is rounded.
             s.pen_width = int_max;
             s.width_min = int_min;
             s.width_max = int_max;
             s.width_change_chance = 1.0f;
             s.width_change_divisor = 1e-30f;
             s.width_change_max = inf;
         }},
        {"width bounds crossed", [](RayStyle& s) {
             // No width meets both bounds: 12 is below 50, and 50 is above -50. std::clamp, for
             // one, is undefined for such a pair.
             s.width_min = 50;
             s.width_max = -50;
             s.width_change_chance = 1.0f;
         }},
        {"width_change_max NaN", [](RayStyle& s) {
             // The tiny divisor makes the change huge, and the limit that should hold it compares
             // false against any value.
             s.width_change_chance = 1.0f;
             s.width_change_max = nan;
             s.width_change_divisor = 1e-30f;
         }},
    };
    for (const auto& c : cases) run_hostile(c);
}

TEST(HostileRecord, SpeedsDivisorsAndTurns) {
    const Hostile cases[] = {
        {"all divisors 0", [](RayStyle& s) {
             // A change over 0 is infinite, or NaN when the draw is exactly 0.5. The chances of 1
             // make the walks fire in every step.
             s.speed_change_divisor = s.turn_divisor = s.width_change_divisor = 0.0f;
             s.speed_change_chance = s.turn_chance = s.width_change_chance = 1.0f;
         }},
        {"speed 0, walk off", [](RayStyle& s) {
             s.speed = 0.0f;
             s.speed_change_chance = 0.0f;
             s.join_style = 2;
         }},
        {"speed negative, walk off", [](RayStyle& s) {
             // Minus 6 pixels a step. The speed walk stays off here and in the huge cases because
             // its bounds would replace the value: speed_max 400 allows no more than 400 / 32 =
             // 12.5 pixels.
             s.speed = -192.0f;
             s.speed_change_chance = 0.0f;
         }},
        {"speed huge, walk off", [](RayStyle& s) {
             // 3e38 / 32 is about 9.4e36 pixels a step. Left unbounded on a straight line, the
             // head would pass the largest float, about 3.4e38, in the 37th step.
             s.speed = 3e38f;
             s.speed_change_chance = 0.0f;
         }},
        {"speed infinite", [](RayStyle& s) { s.speed = inf; }},
        {"speed NaN", [](RayStyle& s) { s.speed = nan; }},
        {"speed bounds negative", [](RayStyle& s) {
             s.speed_min = -6400;
             s.speed_max = -3200;
             s.speed_change_chance = 1.0f;
         }},
        {"speed bounds extreme", [](RayStyle& s) {
             // The bounds allow about 67 million pixels a step either way, and the infinite change
             // limit lets the delta grow as the tiny divisor makes it.
             s.speed_min = int_min;
             s.speed_max = int_max;
             s.speed_change_chance = 1.0f;
             s.speed_change_divisor = 1e-30f;
             s.speed_change_max = inf;
         }},
        {"turn unbounded", [](RayStyle& s) {
             // A change can reach 0.5 / 1e-38 = 5e37 a step with no bound on the rate. Taking one
             // full turn of 6.283 off such a heading does not bring it back into range.
             s.turn_chance = 1.0f;
             s.turn_divisor = 1e-38f;
             s.max_turn = inf;
             s.keep_spinning = int_max;
         }},
        {"max_turn NaN", [](RayStyle& s) {
             // The rate escapes its bound because both comparisons with NaN are false, while the
             // crisp turn keeps doubling rates below 1.
             s.turn_chance = 1.0f;
             s.max_turn = nan;
             s.crisp_turn = 1;
         }},
        {"keep_spinning huge", [](RayStyle& s) {
             s.turn_chance = 1.0f;
             s.turn_divisor = 1.0f;
             s.max_turn = 3e38f;
             s.keep_spinning = int_min;
         }},
        {"chances NaN", [](RayStyle& s) {
             // Whether a walk fires on a NaN chance depends on which way round the draw is
             // compared, so the checks hold for either outcome.
             s.turn_chance = s.speed_change_chance = s.width_change_chance = nan;
         }},
    };
    for (const auto& c : cases) run_hostile(c);
}

TEST(HostileRecord, ModesEdgesAndTicks) {
    const Hostile cases[] = {
        {"draw_mode 0", [](RayStyle& s) { s.draw_mode = 0; }},
        {"draw_mode 17", [](RayStyle& s) { s.draw_mode = 17; }},
        {"draw_mode most negative", [](RayStyle& s) { s.draw_mode = int_min; }},
        {"steps_per_tick huge: a tick is capped", [](RayStyle& s) { s.steps_per_tick = int_max; },
         2},
        {"random place with a huge speed", [](RayStyle& s) {
             s.edge_mode = 3;
             s.speed = 3e38f;
             s.speed_change_chance = 0.0f;
         }},
        {"wrap with a margin that overflows", [](RayStyle& s) {
             // The margin is built from the largest width and a step of about 1e37 pixels. Even
             // the sampling distance, pen width + 1, no longer fits in 32 bits at int_max.
             s.edge_mode = 0;
             s.speed = 3.4e38f;
             s.speed_change_chance = 0.0f;
             s.pen_width = int_max;
             s.width_change_chance = 0.0f;
         }},
        {"reflect with a huge speed", [](RayStyle& s) {
             s.edge_mode = 1;
             s.speed = 3e38f;
             s.speed_change_chance = 0.0f;
         }},
        {"gravity with an infinite speed", [](RayStyle& s) {
             // Gravity divides the offset from the centre by the distance. With an infinite head
             // that is infinity over infinity, a NaN.
             s.gravity = 1;
             s.speed = inf;
             s.speed_change_chance = 0.0f;
         }},
        {"edge_mode unknown, ray leaves", [](RayStyle& s) { s.edge_mode = int_max; }},
        {"ray leaves with a huge speed until the head overflows", [](RayStyle& s) {
             // Without an edge mode nothing turns the ray back. A step is about 1.06e37 pixels, so
             // 33 steps in a straight line are enough to overflow a float, and gravity's one pixel
             // is lost at that size.
             s.edge_mode = 4;
             s.speed = 3.4e38f;
             s.speed_change_chance = 0.0f;
             s.gravity = 1;
         }},
        {"join style and copies out of range", [](RayStyle& s) {
             s.join_style = -3;
             s.mirror_x = int_min;
         }},
        {"dots with steps_per_tick 1", [](RayStyle& s) {
             // The step number is then 1 in every tick, and 1 mod 6 = 1 makes every step a dot
             // step.
             s.join_style = 1;
             s.steps_per_tick = 1;
         }},
    };
    for (const auto& c : cases) run_hostile(c);
}

TEST(HostileRecord, TrailLengthChangedBetweenTicksStaysInsideTheRings) {
    // The dialog's live preview may set any length while the rings keep the
    // size they were made with.
    const std::int32_t lengths[] = {512, 1, 0, -3, 7, 100000, 16, 2};
    int k = 0;
    RayStyle style;
    style.trail_length = 16;
    style.leave_painted = 0;
    CheckingSurface surface;
    RaySession session(style, 7);
    // The head stays at the corner, where the dialog's preview starts it.
    session.start(surface, 64, 48, RaySession::Head::kept);
    const WalkerState& walker = session.walker();
    Ray ray = session.on(surface);
    for (int t = 0; t < 80; ++t) {
        // The 8 is the count of lengths above. As 4 divides 8, each length always meets the same
        // join style, for instance 512 with style 0 and 1 with style 1; another count would shift
        // the pairs.
        style.trail_length = lengths[k++ % 8];
        style.join_style = t % 4;
        run_tick(ray);
        ASSERT_EQ(surface.fault, "");
        // After a tick at length 16 the slot may stand at 12; at the next shorter length it must
        // be back below ring_length before anything is indexed with it.
        ASSERT_GE(walker.trail_slot, 0);
        ASSERT_LT(walker.trail_slot, ring_length(ray));
        ASSERT_LT(walker.next_slot, 16);
    }
    // The checks in the loop would also hold for a walker that never draws, so this confirms that
    // joins really happened.
    EXPECT_GT(surface.lines, 0);
}

}  // namespace
}  // namespace mokemoke::testing

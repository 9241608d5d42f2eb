// The walker's clock: how many ticks fall due for the time gone by, that
// bursts cut short between two steps draw what whole ticks draw, and that a
// long stall is not replayed.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "core/engine/tick_clock.h"
#include "walker_rig.h"

namespace mokemoke::testing {
namespace {

using namespace std::chrono_literals;
using Nanos = TickClock::Nanos;

// A walker that turns and changes speed, so that a step run out of order or
// with another step number draws somewhere else.
RayStyle lively_style(std::int32_t steps_per_tick) {
    RayStyle s = quiet_style();
    s.turn_chance = 0.5f;
    s.speed_change_chance = 0.5f;
    s.steps_per_tick = steps_per_tick;
    s.join_style = 1;  // dots: the step number matters
    return s;
}

constexpr auto never_out_of_time = [] { return false; };

// out_of_time() that is true once every `steps` calls.
struct StepBudget {
    int steps;
    int used = 0;
    bool operator()() {
        if (++used < steps) return false;
        used = 0;
        return true;
    }
};

TEST(FramePeriod, TheSlowestWholeFractionOfTheRefreshAtThirtyOrMore) {
    const struct {
        double refresh;
        std::int64_t period_ns;
    } cases[] = {
        {60.0, 33'333'333},  {59.94, 16'683'350}, {144.0, 27'777'777}, {75.0, 26'666'666},
        {30.0, 33'333'333},  {24.0, 33'333'333},  {0.0, 33'333'333},   {-5.0, 33'333'333},
        {1e300, 33'333'333}, {std::numeric_limits<double>::quiet_NaN(), 33'333'333},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refresh);
        EXPECT_NEAR(static_cast<double>(frame_period(c.refresh).count()), static_cast<double>(c.period_ns), 1.0);
    }
}

TEST(TickClock, TicksFallDueEveryTwoMillisecondsUpToTheBound) {
    const struct {
        Nanos elapsed;
        std::int64_t owed;
    } cases[] = {
        {0ns, 0},
        {1'999'999ns, 0},
        {2ms, 1},
        {33ms, 16},
        {500ms, 250},
        {10s, TickClock::max_owed},
        {-5s, 0},  // a clock read before the start
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elapsed.count());
        TickClock clock;
        clock.start(100s);
        EXPECT_EQ(clock.owed(100s + c.elapsed), c.owed);
    }
}

TEST(TickClock, EveryFrameShowsWhatWholeTicksEveryTwoMillisecondsDraw) {
    // Wake-ups at a 60 Hz refresh with jitter; each burst is cut short after
    // a few steps and the wake-ups that follow at once go on with the tick.
    // At every frame the surface has seen exactly the calls of the whole
    // ticks a 2 ms timer would have run by then, in the same order.
    for (const int budget : {1'000'000, 7, 1}) {
        SCOPED_TRACE(budget);
        WalkerRig clocked(lively_style(5), 3);
        WalkerRig whole(lively_style(5), 3);
        TickClock clock;
        clock.start(0ns);
        StepBudget out_of_time{budget};
        std::uint64_t whole_ticks = 0;
        Nanos now = 0ns;
        for (int frame = 0; frame < 120; ++frame) {
            now += 16'666'667ns + Nanos((frame % 3) * 900'000);
            while (clock.owed(now) != 0) clock.run(clocked.ray, now, out_of_time);
            ASSERT_EQ(clock.next_step(), 0);
            const auto due = static_cast<std::uint64_t>(now / 2ms);
            ASSERT_EQ(clock.ticks_finished(), due);
            for (; whole_ticks < due; ++whole_ticks) run_tick(whole.ray);
            ASSERT_EQ(clocked.surface.calls, whole.surface.calls) << "frame " << frame;
        }
    }
}

TEST(TickClock, ATickCutShortGoesOnWithItsOwnStepCount) {
    WalkerRig rig(lively_style(6));
    TickClock clock;
    clock.start(0ns);
    StepBudget four{4};
    EXPECT_EQ(clock.run(rig.ray, 2ms, four), 0);
    EXPECT_EQ(clock.tick_steps_in_progress(), 6);
    EXPECT_EQ(clock.next_step(), 5);

    // A change from the dialog between two steps: the tick in progress
    // keeps the count it started with; the next tick reads the new one.
    rig.style.steps_per_tick = 2;
    EXPECT_EQ(clock.run(rig.ray, 4ms, four), 2);
    EXPECT_EQ(clock.tick_steps_in_progress(), 0);
    EXPECT_EQ(clock.ticks_finished(), 2u);
    EXPECT_EQ(rig.walker.trail_slot, 6 + 2);
}

TEST(TickClock, ALongStallIsNotReplayedAndTheRateGoesOn) {
    WalkerRig rig(lively_style(1));
    TickClock clock;
    clock.start(0ns);
    const auto frames_until = [&](Nanos from, Nanos to) {
        std::int64_t ran = 0;
        for (Nanos now = from + 20ms; now <= to; now += 20ms)
            ran += clock.run(rig.ray, now, never_out_of_time);
        return ran;
    };
    EXPECT_EQ(frames_until(0s, 1s), 500);
    // A suspend of a minute: only the bound is run.
    EXPECT_EQ(clock.run(rig.ray, 61s, never_out_of_time), TickClock::max_owed);
    // From there on, 500 a second again.
    EXPECT_EQ(frames_until(61s, 62s), 500);
    EXPECT_EQ(clock.owed(62s), 0);
}

TEST(TickClock, StoppedItOwesOnlyTheTickBegunAndFinishesThatFirst) {
    WalkerRig rig(lively_style(4));
    TickClock clock;
    clock.start(0ns);
    StepBudget two{2};
    clock.run(rig.ray, 20ms, two);  // ten ticks owed, half of one run
    ASSERT_EQ(clock.next_step(), 3);
    clock.stop();
    EXPECT_EQ(clock.owed(10s), 1);
    // Started again much later: the half tick, and nothing for the pause.
    clock.start(10s);
    EXPECT_EQ(clock.run(rig.ray, 10s, never_out_of_time), 1);
    EXPECT_EQ(rig.walker.trail_slot, 4);
    EXPECT_EQ(clock.owed(10s + 1ms), 0);
    EXPECT_EQ(clock.owed(10s + 2ms), 1);
}

TEST(TickClock, TicksWithoutStepsPassAndAHostileCountIsCapped) {
    WalkerRig none(lively_style(0));
    TickClock clock;
    clock.start(0ns);
    EXPECT_EQ(clock.run(none.ray, 20ms, never_out_of_time), 10);
    EXPECT_EQ(none.walker.trail_slot, 0);

    WalkerRig huge(lively_style(2'000'000'000));
    TickClock capped;
    capped.start(0ns);
    StepBudget one{1};
    capped.run(huge.ray, 2ms, one);
    EXPECT_EQ(capped.tick_steps_in_progress(), 65'536);
    EXPECT_EQ(capped.next_step(), 2);
}

// A clock the test moves by hand, counting how often it is read.
struct HandClock {
    Nanos now{0};
    int reads = 0;
};

// Runs steps of `cost` against a deadline 10 ms away until it says stop.
struct DeadlineRun {
    int steps = 0;
    Nanos ended;
    int reads = 0;
};
DeadlineRun run_against_deadline(Nanos cost) {
    HandClock clock;
    const auto now = [&clock] {
        ++clock.reads;
        return clock.now;
    };
    StepDeadline<decltype(now)> out_of_time(10ms, now);
    DeadlineRun run;
    do {
        clock.now += cost;
        ++run.steps;
    } while (!out_of_time() && run.steps < 10'000'000);
    run.ended = clock.now;
    run.reads = clock.reads;
    return run;
}

TEST(StepDeadline, ShortStepsReadTheClockRarelyAndStillStopInTime) {
    const DeadlineRun run = run_against_deadline(700ns);
    EXPECT_GE(run.ended, 10ms);
    // At most the widest stride of steps past the deadline.
    EXPECT_LE(run.ended, 10ms + 700ns * StepDeadline<Nanos (*)()>::widest_stride);
    EXPECT_LT(run.reads, run.steps / 20);
}

TEST(StepDeadline, LongStepsReadItAfterEveryStepAndStopAtTheFirstPastIt) {
    const DeadlineRun run = run_against_deadline(1700us);
    EXPECT_EQ(run.steps, 6);  // 10.2 ms
    EXPECT_EQ(run.reads, 1 + 6);
}

}  // namespace
}  // namespace mokemoke::testing

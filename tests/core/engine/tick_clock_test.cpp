// The walker's clock: its pace, how many ticks fall due for the time gone by, that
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

TEST(FramePeriod, OneFrameATickWhereTicksAreSlower) {
    EXPECT_EQ(frame_period(60.0, TickClock(64.0).tick_period()), frame_period(60.0));
    EXPECT_EQ(frame_period(60.0, TickClock(18.2).tick_period()), Nanos{54'945'055});
    EXPECT_EQ(frame_period(144.0, TickClock(30.0).tick_period()), Nanos{33'333'333});
}

TEST(TickClock, ThePaceSetsThePeriodAndTheBoundOfABurst) {
    const struct {
        double pace;
        double kept;
        Nanos period;
        std::int64_t max_owed;
    } cases[] = {
        {64.0, 64.0, 15'625'000ns, 32},  // today's Windows: the default
        {18.2, 18.2, 54'945'055ns, 9},   // Windows 95
        {100.0, 100.0, 10ms, 50},
        {500.0, 500.0, 2ms, 250},
        {1.0, 1.0, 1s, 1},
        {0.0, 1.0, 1s, 1},
        {-3.0, 1.0, 1s, 1},
        {1e300, 500.0, 2ms, 250},
        {std::numeric_limits<double>::infinity(), 500.0, 2ms, 250},
        {std::numeric_limits<double>::quiet_NaN(), 64.0, 15'625'000ns, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pace);
        const TickClock clock(c.pace);
        EXPECT_EQ(clock.ticks_per_second(), c.kept);
        EXPECT_EQ(clock.tick_period(), c.period);
        EXPECT_EQ(clock.max_owed(), c.max_owed);
    }
    EXPECT_EQ(TickClock{}.ticks_per_second(), 64.0);
}

TEST(TickClock, TicksFallDueEveryPeriodUpToTheBound) {
    const struct {
        double pace;
        Nanos elapsed;
        std::int64_t owed;
    } cases[] = {
        {64.0, 0ns, 0},
        {64.0, 15'624'999ns, 0},
        {64.0, 15'625'000ns, 1},
        {64.0, 33ms, 2},
        {64.0, 500ms, 32},
        {64.0, 10s, 32},
        {64.0, -5s, 0},  // a clock read before the start
        {500.0, 1'999'999ns, 0},
        {500.0, 2ms, 1},
        {500.0, 33ms, 16},
        {500.0, 10s, 250},
        {18.2, 1s, 9},  // 18 due, half a second's worth kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pace << " " << c.elapsed.count());
        TickClock clock(c.pace);
        clock.start(100s);
        EXPECT_EQ(clock.owed(100s + c.elapsed), c.owed);
    }
}

TEST(TickClock, OverHoursTheCountKeepsThePaceExactly) {
    for (const double pace : {64.0, 18.2, 100.0}) {
        SCOPED_TRACE(pace);
        TickClock clock(pace);
        clock.start(0ns);
        WalkerRig rig(lively_style(0));
        std::int64_t ran = 0;
        for (Nanos now = 0ns; now <= 3600s; now += 33'333'333ns) ran += clock.run(rig.ray, now, never_out_of_time);
        EXPECT_NEAR(static_cast<double>(ran), pace * 3600.0, 1.0);
    }
}

TEST(TickClock, ANewPaceKeepsWhatIsOwedAndCountsOnFromTheLastTickDue) {
    TickClock clock(64.0);
    clock.start(0ns);
    ASSERT_EQ(clock.owed(16ms), 1);  // due at 15.625 ms
    clock.set_pace(500.0);
    EXPECT_EQ(clock.owed(17'624'999ns), 1);
    EXPECT_EQ(clock.owed(17'625'000ns), 2);
    EXPECT_EQ(clock.owed(21'625'000ns), 4);
}

TEST(TickClock, EveryFrameShowsWhatWholeTicksAtThePaceDraw) {
    // Wake-ups at a 60 Hz refresh with jitter; each burst is cut short after
    // a few steps and the wake-ups that follow at once go on with the tick.
    // At every frame the surface has seen exactly the calls of the whole
    // ticks a timer at the pace would have run by then, in the same order.
    for (const double pace : {64.0, 500.0, 18.2}) {
        for (const int budget : {1'000'000, 7, 1}) {
            SCOPED_TRACE(::testing::Message() << pace << " " << budget);
            WalkerRig clocked(lively_style(5), 3);
            WalkerRig whole(lively_style(5), 3);
            TickClock clock(pace);
            clock.start(0ns);
            StepBudget out_of_time{budget};
            std::uint64_t whole_ticks = 0;
            Nanos now = 0ns;
            for (int frame = 0; frame < 120; ++frame) {
                now += 16'666'667ns + Nanos((frame % 3) * 900'000);
                while (clock.owed(now) != 0) clock.run(clocked.ray, now, out_of_time);
                ASSERT_EQ(clock.next_step(), 0);
                const auto due = static_cast<std::uint64_t>(now / clock.tick_period());
                ASSERT_EQ(clock.ticks_finished(), due);
                for (; whole_ticks < due; ++whole_ticks) run_tick(whole.ray);
                ASSERT_EQ(clocked.surface.calls, whole.surface.calls) << "frame " << frame;
            }
        }
    }
}

TEST(TickClock, ATickCutShortGoesOnWithItsOwnStepCount) {
    WalkerRig rig(lively_style(6));
    TickClock clock(500.0);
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
    EXPECT_EQ(frames_until(0s, 1s), 64);
    // A suspend of a minute: only the bound is run.
    EXPECT_EQ(clock.run(rig.ray, 61s, never_out_of_time), 32);
    // From there on, 64 a second again.
    EXPECT_EQ(frames_until(61s, 62s), 64);
    EXPECT_EQ(clock.owed(62s), 0);
}

TEST(TickClock, StoppedItOwesOnlyTheTickBegunAndFinishesThatFirst) {
    WalkerRig rig(lively_style(4));
    TickClock clock(500.0);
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
    TickClock clock(500.0);
    clock.start(0ns);
    EXPECT_EQ(clock.run(none.ray, 20ms, never_out_of_time), 10);
    EXPECT_EQ(none.walker.trail_slot, 0);

    WalkerRig huge(lively_style(2'000'000'000));
    TickClock capped(500.0);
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

namespace mokemoke {
namespace {

// A window's wake-ups keep their cadence when one runs late within a period,
// and start afresh a period from now after a stall, never in a burst.
TEST(NextWake, KeepsTheCadenceAndSkipsWhatAStallMissed) {
    using ms = std::chrono::milliseconds;
    const TickClock::Nanos period = ms(33);
    struct Case {
        ms due, now, next;
    };
    const Case cases[] = {
        {ms(100), ms(100), ms(133)},  // on time
        {ms(100), ms(120), ms(133)},  // late, within the period: the cadence holds
        {ms(100), ms(132), ms(133)},
        {ms(100), ms(133), ms(166)},  // a whole period late: a period from now
        {ms(100), ms(500), ms(533)},  // a long stall: no burst of late ones
    };
    for (const Case& c : cases)
        EXPECT_EQ(next_wake(c.due, c.now, period), TickClock::Nanos(c.next)) << c.due.count() << " " << c.now.count();
}

}  // namespace
}  // namespace mokemoke

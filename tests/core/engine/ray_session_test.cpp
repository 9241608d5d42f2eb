// The ray's life as every front end runs it: the start's order and what it
// sets, the clock it starts, a resize, a stop and a new load, and that the
// headless ticks and the clock's ticks draw the same picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <cstdint>
#include <string>
#include <vector>

#include "core/engine/frame_counts.h"
#include "core/engine/ray_session.h"
#include "core/files/atomic_file.h"
#include "core/raster/framebuffer_surface.h"
#include "core/numeric/numeric.h"
#include "support/temp_folder.h"
#include "walker_rig.h"

namespace mokemoke::testing {
namespace {

using Nanos = RaySession::Nanos;
const Nanos period = TickClock{}.tick_period();
constexpr auto never_out_of_time = [] { return false; };
using Calls = std::vector<std::string>;

TEST(RaySession, StartLoadsPlacesTheHeadAndStartsTheClock) {
    const struct {
        RaySession::Head head;
        float x, y;
    } cases[] = {
        {RaySession::Head::centre, 511.5f, 300.0f},
        // The dialog's preview: the head stays where the process left it.
        {RaySession::Head::kept, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        RayStyle style = quiet_style();
        style.draw_mode = 7;
        RecordingSurface surface;
        RaySession session(style, 5);
        RandomSource probe(5);
        EXPECT_FALSE(session.running());

        session.start(surface, 1023, 600, c.head, Nanos{1000});
        EXPECT_EQ(surface.calls, (Calls{"mode 7"})) << "the load step, and nothing drawn";
        EXPECT_EQ(session.walker().heading, to_single(probe.random() * 6.28)) << "one draw";
        EXPECT_EQ(session.shared().area_width, 1023.0f);
        EXPECT_EQ(session.shared().area_height, 600.0f);
        EXPECT_EQ(session.shared().head_x, c.x);
        EXPECT_EQ(session.shared().head_y, c.y);
        EXPECT_TRUE(session.running());
        EXPECT_FALSE(session.stepped());

        // The first tick falls due one period after the start.
        EXPECT_EQ(session.advance(surface, Nanos{1000} + period - Nanos{1}, never_out_of_time), 0);
        EXPECT_EQ(session.advance(surface, Nanos{1000} + period, never_out_of_time), 1);
        EXPECT_TRUE(session.stepped());
    }
}

TEST(RaySession, AStartAfterTheWindowsLoadStepKeepsItsWalker) {
    // The dialog's hidden window loads when it is made; its preview starts
    // later, with the walker of that load (speed read then).
    RayStyle style = quiet_style();
    RecordingSurface surface;
    RaySession session(style, 9);
    session.load(surface);
    const float heading = session.walker().heading;
    style.speed = 640.0f;
    session.start(surface, 64, 48, RaySession::Head::centre);
    EXPECT_EQ(session.walker().heading, heading);
    EXPECT_EQ(session.walker().current_speed, RayStyle{}.speed / 32.0f);
    EXPECT_EQ(surface.calls, (Calls{"mode 13"}));
}

TEST(RaySession, ThePictureIsWhatTheSurfaceStartsFromNotADrawing) {
    RayStyle style = quiet_style();
    FramebufferSurface surface(4, 3);
    // Two rows of 3 pixels in a stride of 5, smaller than the surface.
    const std::vector<std::uint32_t> pixels(10, 0x00123456u);
    RaySession session(style, 1);
    session.start(surface, StartPicture{pixels.data(), 3, 2, 5}, RaySession::Head::centre);
    EXPECT_EQ(surface.get_pixel(2, 1), shown_colour(0x00123456u));
    EXPECT_EQ(surface.get_pixel(3, 1), 0u) << "clipped to the picture";
    EXPECT_EQ(surface.get_pixel(0, 2), 0u);
    EXPECT_TRUE(surface.take_dirty().empty());
    EXPECT_EQ(session.shared().area_width, 4.0f);
    EXPECT_EQ(session.shared().head_y, 1.5f);
}

TEST(RaySession, ResizeMovesTheAreaAndLeavesTheHead) {
    WalkerRig rig;
    rig.shared.head_x = 700.0f;
    rig.session.resize(320, 200);
    EXPECT_EQ(rig.shared.area_width, 320.0f);
    EXPECT_EQ(rig.shared.area_height, 200.0f);
    EXPECT_EQ(rig.shared.head_x, 700.0f);
    EXPECT_EQ(rig.shared.head_y, 300.0f);
}

TEST(RaySession, StopHoldsTheTicksAndANewLoadKeepsTheProcessState) {
    RayStyle style = quiet_style();
    style.turn_chance = 1.0f;
    RecordingSurface surface;
    RaySession session(style, 3);
    session.start(surface, 200, 100, RaySession::Head::centre, Nanos{0});
    ASSERT_EQ(session.advance(surface, 3 * period, never_out_of_time), 3);

    session.stop();
    EXPECT_FALSE(session.running());
    EXPECT_EQ(session.advance(surface, 100 * period, never_out_of_time), 0);
    session.start(surface, 200, 100, RaySession::Head::kept, 100 * period);
    EXPECT_EQ(session.advance(surface, 101 * period, never_out_of_time), 1);
    EXPECT_EQ(session.ticks_finished(), 4u);

    // A new window: a fresh walker and clock; the head, the turn rate and
    // the area carry over.
    const SharedRayState before = session.shared();
    ASSERT_NE(before.turn_rate, 0.0f);
    session.set_pace(100.0);
    session.load(surface);
    EXPECT_EQ(session.tick_period(), Nanos{10'000'000}) << "the pace stays";
    EXPECT_EQ(session.walker().trail_slot, 0);
    EXPECT_EQ(session.ticks_finished(), 0u);
    EXPECT_FALSE(session.running());
    EXPECT_FALSE(session.stepped());
    EXPECT_EQ(session.shared().head_x, before.head_x);
    EXPECT_EQ(session.shared().turn_rate, before.turn_rate);
    EXPECT_EQ(session.shared().area_width, 200.0f);
}

TEST(RaySession, LongerRingsAreMadeWithTheListsModeAndTheClockRunsOn) {
    RayStyle style = quiet_style();
    style.trail_length = 16;
    RecordingSurface surface;
    RaySession session(style, 4);
    session.start(surface, 200, 100, RaySession::Head::centre, Nanos{0});
    session.set_draw_mode(surface, 6);
    ASSERT_EQ(session.advance(surface, 2 * period, never_out_of_time), 2);

    style.trail_length = 8;
    session.grow_rings(surface);
    EXPECT_EQ(session.walker().trail_x.size(), 16u) << "the rings there suffice";
    style.trail_length = 40;
    session.grow_rings(surface);
    EXPECT_EQ(session.walker().trail_x.size(), 40u);
    EXPECT_EQ(session.walker().trail_slot, 0);
    EXPECT_EQ(surface.mode, 6);
    EXPECT_EQ(session.draw_mode(), 6);
    EXPECT_TRUE(session.running());
    EXPECT_EQ(session.advance(surface, 3 * period, never_out_of_time), 1);
}

TEST(RaySession, TheClocksTicksDrawWhatTheHeadlessTicksDraw) {
    RayStyle style;
    style.turn_chance = 0.5f;
    style.leave_painted = 0;
    style.trail_length = 40;
    FramebufferSurface headless(160, 120), clocked(160, 120);
    RaySession a(style, 2026), b(style, 2026);
    a.start(headless, StartPicture{}, RaySession::Head::centre);
    b.start(clocked, StartPicture{}, RaySession::Head::centre, Nanos{0});
    a.run_ticks(headless, 120);
    // In bursts cut short every 7 steps, as a window's deadline cuts them;
    // at 500 a second no tick owed is ever dropped here.
    b.set_pace(500.0);
    int steps = 0;
    for (std::int64_t t = 1; b.ticks_finished() < 120; t = std::min<std::int64_t>(t + 1, 120))
        b.advance(clocked, t * b.tick_period(), [&] { return ++steps % 7 == 0; });
    EXPECT_EQ(a.shared().head_x, b.shared().head_x);
    EXPECT_EQ(a.shared().head_y, b.shared().head_y);
    EXPECT_TRUE(std::equal(headless.pixels(), headless.pixels() + 160 * 120, clocked.pixels()));
}

TEST(RaySession, AFrameRunsTheTicksOwedWithinTheWalkersShareAndCountsWhatWasShown) {
    RayStyle style = quiet_style();
    style.steps_per_tick = 1;  // one step, one tick
    RecordingSurface surface;
    RaySession session(style, 5);
    session.start(surface, 800, 600, RaySession::Head::centre, Nanos{0});
    const Nanos frame_period{10'000'000};

    // A clock that stands still: every tick owed runs.
    Nanos t = 3 * period;
    const auto stopped = [&] { return t; };
    FrameCounts counts = session.frame(surface, frame_period, stopped, [] { return true; });
    EXPECT_EQ(counts, (FrameCounts{3, 1, 3 * period}));
    // Nothing owed and nothing shown: the wake-up is counted, the frame not.
    t += period / 2;
    counts = session.frame(surface, frame_period, stopped, [] { return false; });
    EXPECT_EQ(counts, (FrameCounts{3, 1, 3 * period + period / 2}));

    // A clock that moves a fifth of the frame at each reading: steps end once
    // three quarters of it are gone, after the third step.
    t = 1000 * period;
    const Nanos woke = t;
    const auto moving = [&] {
        const Nanos now = t;
        t += frame_period / 5;
        return now;
    };
    counts = session.frame(surface, frame_period, moving, [] { return true; });
    EXPECT_EQ(counts, (FrameCounts{6, 2, woke}));

    // A new load counts afresh.
    session.load(surface);
    EXPECT_EQ(session.counts(), FrameCounts{});
}

TEST(FrameCountsFile, WritesTheCountsWholeAfterTheFirstWakeThenOnceASecondAndAtTheEnd) {
    EXPECT_EQ(frame_counts_text({7, 2, Nanos{12'000'000'345}}), "time 12.000000345\nticks 7\nframes 2\n");
    test::TempFolder folder;
    const auto file = folder / "measure";
    const auto read = [&] { return read_file(file).value_or(FileContents{}).bytes; };
    FrameCountsFile counts(file);
    counts.after_wake({1, 1, Nanos{5'000'000'000}});
    EXPECT_EQ(read(), "time 5.000000000\nticks 1\nframes 1\n");
    counts.after_wake({2, 2, Nanos{5'999'999'999}});
    EXPECT_EQ(read(), "time 5.000000000\nticks 1\nframes 1\n") << "within the second";
    counts.after_wake({3, 3, Nanos{6'000'000'000}});
    EXPECT_EQ(read(), "time 6.000000000\nticks 3\nframes 3\n");
    counts.write({4, 3, Nanos{6'100'000'000}});
    EXPECT_EQ(read(), "time 6.100000000\nticks 4\nframes 3\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "no temporary file stays";
}

TEST(StartPicture, APartIsTheMonitorsRectangleClippedToThePicture) {
    // A 6 x 4 picture whose pixel at (x, y) holds 10 * y + x.
    std::vector<std::uint32_t> pixels(24);
    for (std::uint32_t i = 0; i < pixels.size(); ++i) pixels[i] = 10 * (i / 6) + i % 6;
    const StartPicture whole{pixels.data(), 6, 4, 6};
    const struct {
        std::int32_t left, top, width, height;
        std::int32_t part_width, part_height;
        std::uint32_t first;
    } cases[] = {
        {0, 0, 6, 4, 6, 4, 0},   // the whole
        {4, 1, 2, 3, 2, 3, 14},  // a monitor at the right
        {4, 2, 5, 5, 2, 2, 24},  // larger than what is left: clipped
        {6, 0, 2, 2, 0, 0, 0},   // beside the picture
        {0, 4, 2, 2, 0, 0, 0},   // below it
        {-1, 0, 2, 2, 0, 0, 0},  // starts left of it
        {1, 1, 0, 2, 0, 0, 0},   // empty
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.left << "," << c.top << " " << c.width << "x" << c.height);
        const StartPicture part = part_of(whole, c.left, c.top, c.width, c.height);
        EXPECT_EQ(part.width, c.part_width);
        EXPECT_EQ(part.height, c.part_height);
        if (c.part_width == 0) {
            EXPECT_EQ(part.pixels, nullptr);
            continue;
        }
        EXPECT_EQ(part.stride, 6u) << "rows stay those of the whole picture";
        EXPECT_EQ(part.pixels[0], c.first);
        const auto last = static_cast<std::size_t>(part.height - 1) * part.stride + static_cast<std::size_t>(part.width - 1);
        EXPECT_EQ(part.pixels[last], c.first + 10 * static_cast<std::uint32_t>(part.height - 1) +
                                         static_cast<std::uint32_t>(part.width - 1));
    }
    EXPECT_EQ(part_of(StartPicture{}, 0, 0, 2, 2).pixels, nullptr);
}

}  // namespace
}  // namespace mokemoke::testing

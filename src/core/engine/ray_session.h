// One ray's life, as a screen-saver module lives it: started on a surface of
// a size, from a picture; advanced to a time by the tick clock, within a
// deadline; resized; stopped. Every front end (the saver window, the headless
// render, the benchmarks, the tests) runs the ray through this, so the order
// of the start is written once.
//
// The session owns what lives as long as the process (the shared ray state
// and the random source) and what one saver window owns (the walker and the
// clock): load() makes the window's part afresh and keeps the rest. The
// surface is the front end's, passed to each call, since a window replaces
// its surface when it is resized.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "core/engine/frame_counts.h"
#include "core/engine/random_source.h"
#include "core/engine/ray_state.h"
#include "core/engine/ray_walker.h"
#include "core/engine/tick_clock.h"
#include "core/raster/framebuffer_surface.h"
#include "core/settings/ray_style.h"

namespace mokemoke {

// Pixels a surface starts from (the desktop, xscreensaver's screenshot, a
// background image): 0x??RRGGBB, row-major, `stride` pixels a row.
struct StartPicture {
    const std::uint32_t* pixels = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::size_t stride = 0;
};

// The part of `whole` in the rectangle at (left, top) of this size, clipped
// to the picture: a monitor's share of a picture of every monitor. No pixels
// when the rectangle's top left lies outside it.
StartPicture part_of(const StartPicture& whole, std::int32_t left, std::int32_t top, std::int32_t width,
                     std::int32_t height);

class RaySession {
public:
    using Nanos = TickClock::Nanos;

    // Where start() puts the head: at the centre of the area (the saver, its
    // preview, the render), or where it was (the settings dialog's preview,
    // which continues the ray of the process).
    enum class Head { centre, kept };

    // `style` is the live record: the dialog may change it between ticks,
    // and the width walk writes pen_width back. It must outlive the session.
    RaySession(RayStyle& style, std::uint64_t seed);
    RaySession(const RaySession&) = delete;
    RaySession& operator=(const RaySession&) = delete;

    // A saver window's load step on its surface: a new walker (raster mode
    // draw_mode, speed and hues from the record, a heading drawn, new rings
    // of trail_length), a clock that has run nothing and counts of nothing. The area, the head,
    // the turn rate and the colour fade carry over.
    void load(DrawSurface& surface);

    // The start: the load step unless one has run, the picture copied onto
    // the surface (not counted as drawn), the area `width` x `height`, the
    // head placed, rings grown to trail_length, and the clock started at
    // `now` (the first tick falls due one period later).
    void start(DrawSurface& surface, std::int32_t width, std::int32_t height, Head head, Nanos now = Nanos{0});
    void start(FramebufferSurface& surface, const StartPicture& picture, Head head, Nanos now = Nanos{0});

    // The surface now has this size: the area follows it; the head stays,
    // and the edge mode brings it back if it is outside.
    void resize(std::int32_t width, std::int32_t height);

    // No more ticks fall due until the next start(); a tick left half done
    // finishes first then.
    void stop() { clock_.stop(); }
    bool running() const { return clock_.running(); }

    // The clock's pace in ticks a second (TickClock::set_pace); it stays
    // over load().
    void set_pace(double ticks_per_second) { clock_.set_pace(ticks_per_second); }
    double ticks_per_second() const { return clock_.ticks_per_second(); }
    Nanos tick_period() const { return clock_.tick_period(); }

    // Runs the ticks owed at `now` until out_of_time() says so after a step
    // (see TickClock::run); the ticks finished.
    template <typename OutOfTime>
    std::int64_t advance(DrawSurface& surface, Nanos now, OutOfTime out_of_time) {
        Ray ray = on(surface);
        return clock_.run(ray, now, out_of_time);
    }

    // One wake-up of a saver window, once a frame_period: the ticks owed at
    // now(), run until the walker's share of the period has passed (the rest
    // is left for the frame itself and for input), then show(), which puts
    // what was drawn on the screen and says whether there was anything. The
    // counts since the load step.
    static constexpr double walker_share_of_frame = 0.75;
    template <typename Now, typename Show>
    const FrameCounts& frame(DrawSurface& surface, Nanos frame_period, Now now, Show show) {
        const Nanos at = now();
        const auto budget = std::chrono::duration_cast<Nanos>(frame_period * walker_share_of_frame);
        advance(surface, at, StepDeadline(at + budget, now));
        counts_.ticks = clock_.ticks_finished();
        if (show()) ++counts_.frames;
        counts_.last_wake = at;
        return counts_;
    }
    const FrameCounts& counts() const { return counts_; }

    // `count` whole ticks at once, away from the clock (the render, the
    // benchmarks), calling after_step(tick, i) after step i of each tick.
    template <typename AfterStep>
    void run_ticks(DrawSurface& surface, std::int64_t count, AfterStep after_step) {
        Ray ray = on(surface);
        for (std::int64_t tick = 1; tick <= count; ++tick)
            run_tick(ray, [&](std::int32_t i) { after_step(tick, i); });
    }
    void run_ticks(DrawSurface& surface, std::int64_t count) {
        Ray ray = on(surface);
        for (std::int64_t tick = 1; tick <= count; ++tick) run_tick(ray);
    }

    // The raster mode the draw-mode list picked; it stays over a new
    // surface and over rings made afresh.
    void set_draw_mode(DrawSurface& surface, std::int32_t mode);
    std::int32_t draw_mode() const { return draw_mode_; }

    // The walker made afresh, with rings of the current trail_length, when
    // its rings are shorter (the dialog raised the length).
    void grow_rings(DrawSurface& surface);

    // The walker has run a step since it was made: a tick has finished or
    // one is under way (a tick of minutes' work counts from its first step).
    bool stepped() const { return clock_.ticks_finished() > 0 || clock_.next_step() > 1; }
    std::uint64_t ticks_finished() const { return clock_.ticks_finished(); }

    // The state one step works on, over `surface`.
    Ray on(DrawSurface& surface) { return Ray{style_, shared_, walker_, surface, random_}; }

    RayStyle& style() { return style_; }
    SharedRayState& shared() { return shared_; }
    const SharedRayState& shared() const { return shared_; }
    WalkerState& walker() { return walker_; }
    const WalkerState& walker() const { return walker_; }
    RandomSource& random() { return random_; }

private:
    void make_walker(DrawSurface& surface);

    RayStyle& style_;
    SharedRayState shared_;
    RandomSource random_;
    WalkerState walker_;
    TickClock clock_;
    FrameCounts counts_;
    std::int32_t draw_mode_ = 0;
    bool loaded_ = false;
};

}  // namespace mokemoke

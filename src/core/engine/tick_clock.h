// The walker's clock: a pace of whole ticks a second of wall time (64 by
// default, see tick_rate.h), run in bursts when the window wakes to show a
// frame. A burst that runs out of time stops
// between two steps and the tick goes on at the next wake-up, so a heavy
// record never holds the window's thread for longer than a frame.
#pragma once

#include <chrono>
#include <cstdint>

#include "core/engine/ray_state.h"
#include "core/engine/ray_walker.h"
#include "core/settings/tick_rate.h"

namespace mokemoke {

class TickClock {
public:
    using Nanos = std::chrono::nanoseconds;

    // A pace outside 1 to 500 ticks a second is brought to the nearer end
    // (not a number: the default).
    explicit TickClock(double ticks_per_second = default_ticks_per_second) { set_pace(ticks_per_second); }

    // A new pace: the ticks owed stay owed, and the next falls due one new
    // period after the last that fell due at the old one.
    void set_pace(double ticks_per_second);
    double ticks_per_second() const { return ticks_per_second_; }
    // To the nearest nanosecond: 15.625 ms at 64 a second.
    Nanos tick_period() const { return tick_period_; }
    // The most ticks ever owed, half a second's worth and at least one. A
    // longer stall (a suspended machine, a record too heavy for it) drops
    // the rest instead of replaying it.
    std::int64_t max_owed() const { return max_owed_; }

    // Counts from `now`: the first tick falls due one period later. A tick
    // left half done by stop() is still owed and finishes first.
    void start(Nanos now);
    // No more ticks fall due until the next start().
    void stop();
    bool running() const { return running_; }

    // Ticks owed at `now`: fallen due and not finished, the one in progress
    // counted, at most max_owed.
    std::int64_t owed(Nanos now);

    // Runs the ticks owed at `now` in order, each of tick_steps() steps
    // read when it starts. After every step it asks out_of_time() and, on
    // true, returns with the tick kept where it stopped; at least one step
    // is run when anything is owed. Returns the ticks finished.
    template <typename OutOfTime>
    std::int64_t run(Ray& ray, Nanos now, OutOfTime out_of_time);

    // Inside a tick: its steps and the next one to run, else 0 and 0.
    std::int32_t tick_steps_in_progress() const { return steps_; }
    std::int32_t next_step() const { return next_; }
    std::uint64_t ticks_finished() const { return finished_; }

private:
    // Starts the next owed tick; false when none is owed.
    bool begin_tick(const RayStyle& style);
    void end_tick();

    double ticks_per_second_ = default_ticks_per_second;
    Nanos tick_period_{1};
    std::int64_t max_owed_ = 1;
    bool running_ = false;
    Nanos origin_{0};
    std::int64_t counted_ = 0;  // periods since origin_ already added to owed_
    std::int64_t owed_ = 0;
    std::int32_t steps_ = 0;
    std::int32_t next_ = 0;
    std::uint64_t finished_ = 0;
};

// out_of_time() for TickClock::run: true once now() has reached the
// deadline. The clock is read after every step at first and less often as
// the steps prove short, so that reading it costs little beside them; each
// wake-up makes a new one, since the record may change between wake-ups.
template <typename Now>
class StepDeadline {
public:
    using Nanos = TickClock::Nanos;
    // Reads aimed at about this far apart, and at most this many steps.
    static constexpr Nanos read_interval{50'000};
    static constexpr std::int32_t widest_stride = 64;

    StepDeadline(Nanos deadline, Now now) : deadline_(deadline), now_(now), last_(now_()) {}

    bool operator()() {
        if (--countdown_ > 0) return false;
        const Nanos t = now_();
        if (t >= deadline_) return true;
        if (t - last_ < read_interval / 2 && stride_ < widest_stride) stride_ *= 2;
        else if (t - last_ > read_interval) stride_ = 1;
        last_ = t;
        countdown_ = stride_;
        return false;
    }

private:
    Nanos deadline_;
    Now now_;
    Nanos last_;
    std::int32_t stride_ = 1;
    std::int32_t countdown_ = 1;
};

// The window wakes at a whole fraction of the screen's refresh: the slowest
// that is still 30 a second or more (30 at 60 Hz, 36 at 144 Hz; 30 when
// the refresh is unknown or slower). Returns the period, rounded down so
// that there are never fewer than 30 frames a second.
TickClock::Nanos frame_period(double refresh_hz);
// The same, or one frame a tick where ticks come slower than that: a frame
// between two ticks would have nothing new to show.
TickClock::Nanos frame_period(double refresh_hz, TickClock::Nanos tick_period);

// The steady clock, as the tick clock and the windows' wake-ups count it.
inline TickClock::Nanos steady_now() {
    return std::chrono::duration_cast<TickClock::Nanos>(std::chrono::steady_clock::now().time_since_epoch());
}

// A window's next wake-up after the one `due` ran at `now`: a period on, so
// the cadence holds; after a stall a period from now, rather than a burst
// of late wake-ups that would make up what was missed.
inline TickClock::Nanos next_wake(TickClock::Nanos due, TickClock::Nanos now, TickClock::Nanos period) {
    due += period;
    return due <= now ? now + period : due;
}

template <typename OutOfTime>
std::int64_t TickClock::run(Ray& ray, Nanos now, OutOfTime out_of_time) {
    owed(now);
    const std::uint64_t before = finished_;
    while (next_ != 0 || begin_tick(ray.style)) {
        if (next_ == 0) continue;  // a tick of no steps is done at once
        ray_step(ray, next_);
        if (next_ == steps_) end_tick();
        else ++next_;
        if (out_of_time()) break;
    }
    return static_cast<std::int64_t>(finished_ - before);
}

}  // namespace mokemoke

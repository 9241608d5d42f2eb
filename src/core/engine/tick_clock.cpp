/*
 * Turns elapsed time into a capped debt of ticks and pays it off one tick at a time. owed() adds
 * the periods passed since an origin, begin_tick() opens the next owed tick and end_tick() settles
 * it. The step position is kept between calls, so a half-run tick can resume.
 */
#include "core/engine/tick_clock.h"

#include <algorithm>
#include <cmath>

namespace mokemoke {

void TickClock::set_pace(double ticks_per_second) {
    if (std::isnan(ticks_per_second)) ticks_per_second = default_ticks_per_second;
    ticks_per_second = std::clamp(ticks_per_second, least_ticks_per_second, most_ticks_per_second);
    if (running_) {
        // The periods counted so far were counted at the old pace.
        origin_ += tick_period_ * counted_;
        counted_ = 0;
    }
    ticks_per_second_ = ticks_per_second;
    tick_period_ = Nanos{std::llround(1e9 / ticks_per_second)};
    max_owed_ = std::max<std::int64_t>(1, std::llround(ticks_per_second / 2));
}

void TickClock::start(Nanos now) {
    running_ = true;
    origin_ = now;
    counted_ = 0;
}

void TickClock::stop() {
    running_ = false;
    // Only a tick already begun is still owed.
    owed_ = next_ != 0 ? 1 : 0;
}

std::int64_t TickClock::owed(Nanos now) {
    if (!running_) return owed_;
    const std::int64_t periods = std::max<std::int64_t>(0, (now - origin_) / tick_period_);
    if (periods > counted_) {
        owed_ += std::min(periods - counted_, max_owed_);
        // Periods beyond the cap count as seen too: with nothing owed, a stall of 100 periods at
        // 64 ticks a second leaves 32 owed and drops 68.
        counted_ = periods;
    }
    owed_ = std::min(owed_, max_owed_);
    return owed_;
}

bool TickClock::begin_tick(const RayStyle& style) {
    if (owed_ <= 0) return false;
    steps_ = tick_steps(style);
    if (steps_ < 1) {
        end_tick();  // a tick with nothing to do
        // True with next_ at 0 makes run() loop again; the debt has shrunk by one, so that loop
        // still ends.
        return true;
    }
    next_ = 1;
    return true;
}

void TickClock::end_tick() {
    steps_ = 0;
    next_ = 0;
    --owed_;
    ++finished_;
}

TickClock::Nanos frame_period(double refresh_hz) {
    constexpr double least_frames_per_second = 30.0;
    // A refresh no screen has (a driver's nonsense, infinity) counts as unknown.
    const double frames = refresh_hz >= least_frames_per_second && refresh_hz <= 1000.0
                              ? refresh_hz / std::floor(refresh_hz / least_frames_per_second)
                              : least_frames_per_second;
    // At 144 Hz the divisor is floor(4.8) = 4, giving 36 frames a second and a period of 27777777
    // ns.
    return TickClock::Nanos{static_cast<std::int64_t>(std::floor(1e9 / frames))};
}

TickClock::Nanos frame_period(double refresh_hz, TickClock::Nanos tick_period) {
    return std::max(frame_period(refresh_hz), tick_period);
}

}  // namespace mokemoke

// The walker: the saver window's load step, one step of the ray, and the
// timer tick that runs steps_per_tick steps.
#pragma once

#include <cstdint>

#include "core/engine/ray_state.h"

namespace mokemoke {

// The saver window's load step: sets the raster mode to draw_mode, the speed
// and hues from the record, draws the heading, resets the colour counters and
// makes the trail rings. Area and head are left to the caller.
WalkerState create_walker(const RayStyle& style, SharedRayState& shared, DrawSurface& surface,
                          RandomSource& random);

// One step of the ray; i counts the steps of the current tick from 1.
void ray_step(Ray& ray, std::int32_t i);

// How many steps one tick runs: steps_per_tick, read once, capped so that a
// hostile value cannot freeze the window; nothing when below 1.
std::int32_t tick_steps(const RayStyle& style);

// One timer tick, calling after_step(i) after each step i (the trace).
template <typename AfterStep>
void run_tick(Ray& ray, AfterStep after_step) {
    const std::int32_t steps = tick_steps(ray.style);
    for (std::int32_t i = 1; i <= steps; ++i) {
        ray_step(ray, i);
        after_step(i);
    }
}

inline void run_tick(Ray& ray) {
    run_tick(ray, [](std::int32_t) {});
}

}  // namespace mokemoke

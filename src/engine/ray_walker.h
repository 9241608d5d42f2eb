// The walker: the saver window's load step, one step of the ray, and the
// timer tick that runs steps_per_tick steps.
#pragma once

#include <cstdint>

#include "engine/ray_state.h"

namespace mokemoke {

// The saver window's load step: sets the raster mode to draw_mode, the speed
// and hues from the record, draws the heading, resets the colour counters and
// makes the trail rings. Area and head are left to the caller.
WalkerState create_walker(const RayStyle& style, SharedRayState& shared, DrawSurface& surface,
                          RandomSource& random);

// One step of the ray; i counts the steps of the current tick from 1.
void ray_step(Ray& ray, std::int32_t i);

// One timer tick: steps_per_tick steps, read once; nothing when below 1.
void run_tick(Ray& ray);

// The ring length the walker indexes with: trail_length, but never below 1
// and never beyond the rings it was given.
std::int32_t ring_length(const Ray& ray);

}  // namespace mokemoke

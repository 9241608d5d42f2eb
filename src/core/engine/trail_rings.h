// The trail rings' sizes: the rings a walker is made with, and the length
// its steps index them with. Below the walker and the trail, which both
// read them.
#pragma once

#include <cstdint>

#include "core/engine/ray_state.h"

namespace mokemoke {

// Three rings of trail_length zero slots, never fewer than 1 nor more than
// a hand-edited file may make the program allocate.
void make_rings(WalkerState& walker, std::int32_t trail_length);

// The ring length the walker indexes with: trail_length, but never below 1
// and never beyond the rings it was given; 0 when it was given none.
std::int32_t ring_length(const Ray& ray);

}  // namespace mokemoke

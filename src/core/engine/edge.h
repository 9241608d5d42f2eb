// What the ray does at the edge of the drawing area: wrap, reflect, recentre
// or jump, chosen by edge_mode.
#pragma once

#include "core/engine/ray_state.h"

namespace mokemoke {

void apply_edge(Ray& ray);

}  // namespace mokemoke

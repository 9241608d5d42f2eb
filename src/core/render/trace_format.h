// The render's trace: a header, then one line per step of the walker,
// written after the step it describes, as CSV with '\n' line ends on every
// system, so that two builds can be compared byte for byte.
#pragma once

#include <cstdint>
#include <string>

#include "core/engine/ray_state.h"

namespace mokemoke {

inline constexpr char trace_header[] =
    "tick,step,head_x,head_y,heading,current_speed,pen_width,pen_color,trail_width\n";

// tick,step,head_x,head_y,heading,current_speed,pen_width,pen_color,
// trail_width: floats in the shortest text that reads back as the same
// float (at most 9 digits), the width recorded by this step.
std::string trace_line(std::int64_t tick, std::int32_t step, const Ray& ray);

}  // namespace mokemoke

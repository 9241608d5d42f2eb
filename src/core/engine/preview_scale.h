// The preview's scaling of the parameter record for a small window.
#pragma once

#include "core/settings/ray_style.h"

namespace mokemoke {

// pen_width = floor(pen_width / 10) + 1 (12 gives 2, 5 gives 1, 100 gives
// 11); speed = speed / 10 + 1 in double precision, stored as a Single (192
// gives 20.2). The bounds width_min, width_max, speed_min and speed_max stay.
void scale_for_preview(RayStyle& style);

// Whether a window is as small as a preview, and so drawn with the preview's
// scaling: it covers less than a quarter of the monitor it is on (by area,
// so that any preview box of a settings program counts whatever its shape).
// Sizes in pixels; a monitor of no size makes nothing small.
bool preview_sized(std::int64_t width, std::int64_t height, std::int64_t monitor_width,
                   std::int64_t monitor_height);

}  // namespace mokemoke

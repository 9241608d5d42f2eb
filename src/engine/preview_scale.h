// The preview's scaling of the parameter record for a small window.
#pragma once

#include "settings/ray_style.h"

namespace mokemoke {

// pen_width = floor(pen_width / 10) + 1 (12 gives 2, 5 gives 1, 100 gives
// 11); speed = speed / 10 + 1 in double precision, stored as a Single (192
// gives 20.2). The bounds width_min, width_max, speed_min and speed_max stay.
void scale_for_preview(RayStyle& style);

}  // namespace mokemoke

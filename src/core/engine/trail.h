// The joins between trail points in every enabled mirrored copy, and the
// erasing of the oldest join.
#pragma once

#include <cstdint>

#include "core/engine/ray_state.h"

namespace mokemoke {

// Walker step 12: what connects the previous trail point to the new head.
void draw_join(Ray& ray, std::int32_t i);

// Walker step 14 when leave_painted is 0: blackens the oldest join.
void erase_oldest(Ray& ray);

}  // namespace mokemoke

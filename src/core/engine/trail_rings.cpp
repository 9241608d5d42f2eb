#include "core/engine/trail_rings.h"

#include <algorithm>
#include <cstddef>

namespace mokemoke {
namespace {

// The largest rings made, whatever trail_length says: a hand-edited file
// must not be able to exhaust memory (3 rings of 4 bytes a slot, 12 MB).
constexpr std::int32_t max_ring_slots = 1'000'000;

}  // namespace

void make_rings(WalkerState& walker, std::int32_t trail_length) {
    const auto slots = static_cast<std::size_t>(std::clamp(trail_length, 1, max_ring_slots));
    walker.trail_x.assign(slots, 0);
    walker.trail_y.assign(slots, 0);
    walker.trail_width.assign(slots, 0);
}

std::int32_t ring_length(const Ray& ray) {
    const std::size_t size = std::min({ray.walker.trail_x.size(), ray.walker.trail_y.size(),
                                       ray.walker.trail_width.size()});
    if (size == 0) return 0;
    const auto top = static_cast<std::int32_t>(std::min<std::size_t>(size, max_ring_slots));
    return std::clamp(ray.style.trail_length, 1, top);
}

}  // namespace mokemoke

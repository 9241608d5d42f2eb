// A walker on a recording surface, with the head at the centre of an
// 800 x 600 area, for the walker and edge tests.
#pragma once

#include <cstdint>

#include "core/engine/ray_session.h"
#include "support/recording_surface.h"

namespace mokemoke::testing {

// The defaults with every random walk off and no edge or erasing, so that a
// test switches on only what it looks at.
inline RayStyle quiet_style() {
    RayStyle s;
    s.turn_chance = 0.0f;
    s.speed_change_chance = 0.0f;
    s.width_change_chance = 0.0f;
    s.leave_painted = 1;
    s.edge_mode = 4;  // no edge mode
    return s;
}

// A divisor so large that a walk's random change vanishes when the delta is
// rounded to single precision: the walk's other arithmetic stays exact.
inline constexpr float vanishing_divisor = 1e30f;

struct WalkerRig {
    RayStyle style;
    RecordingSurface surface;
    RaySession session;
    SharedRayState& shared = session.shared();
    RandomSource& random = session.random();
    WalkerState& walker = session.walker();
    Ray ray = session.on(surface);

    explicit WalkerRig(const RayStyle& s = quiet_style(), std::uint64_t seed = 1)
        : style(s), session(style, seed) {
        session.start(surface, 800, 600, RaySession::Head::centre);
    }
    WalkerRig(const WalkerRig&) = delete;
    WalkerRig& operator=(const WalkerRig&) = delete;

    void step(std::int32_t i = 1) { ray_step(ray, i); }
};

}  // namespace mokemoke::testing

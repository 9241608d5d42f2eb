// A ray for the colour tests: live state, a seeded random source and a twin
// of it with the same seed, so a test can read the draws the code will get
// and check how many it took.
#pragma once

#include <cstdint>

#include <gtest/gtest.h>

#include "core/engine/colour.h"
#include "core/engine/random_source.h"
#include "core/engine/ray_state.h"
#include "support/recording_surface.h"

namespace mokemoke::testing {

struct ColourRig {
    RayStyle style;
    SharedRayState shared;
    WalkerState walker;  // a fresh window: counter 1, interval 0
    RecordingSurface surface;
    RandomSource random;
    RandomSource twin;
    Ray ray{style, shared, walker, surface, random};

    explicit ColourRig(std::uint64_t seed = 1) : random(seed), twin(seed) {}
    ColourRig(const ColourRig&) = delete;
    ColourRig& operator=(const ColourRig&) = delete;

    void step(int n = 1) {
        for (int i = 0; i < n; ++i) update_color(ray);
    }

    void set_target(double r, double g, double b) {
        shared.target_red = r;
        shared.target_green = g;
        shared.target_blue = b;
    }
    void set_fade(double r, double g, double b) {
        shared.fade_red = r;
        shared.fade_green = g;
        shared.fade_blue = b;
    }

    // Passes over `count` draws in the twin, then checks that the code's
    // source stands at the same place: it took exactly as many draws as the
    // twin has given so far.
    void expect_in_step_with_twin(int count) {
        for (int i = 0; i < count; ++i) twin.random();
        EXPECT_EQ(random.next(), twin.next()) << "the code took a different number of draws";
    }
};

#define EXPECT_TARGET(rig, r, g, b)                     \
    do {                                                \
        EXPECT_DOUBLE_EQ((rig).shared.target_red, (r));   \
        EXPECT_DOUBLE_EQ((rig).shared.target_green, (g)); \
        EXPECT_DOUBLE_EQ((rig).shared.target_blue, (b));  \
    } while (0)

// The first seed from 1 up whose opening draws satisfy `fits`.
template <class Fits>
std::uint64_t seed_where(Fits fits) {
    for (std::uint64_t seed = 1; seed < 100000; ++seed) {
        RandomSource r(seed);
        if (fits(r)) return seed;
    }
    ADD_FAILURE() << "no seed found";
    return 1;
}

}  // namespace mokemoke::testing

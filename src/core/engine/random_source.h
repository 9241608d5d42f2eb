// The program's one random generator: xoshiro128**, its state filled from a
// 64-bit seed by two calls of splitmix64, so that a seed draws the same
// numbers on every machine.
#pragma once

#include <array>
#include <cstdint>

namespace mokemoke {

class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed);

    // A seed taken from the clock, for runs that were not given one.
    static std::uint64_t clock_seed();

    // The next raw 32-bit output.
    std::uint32_t next();

    // Uniform in [0, 1) with single precision: the top 24 bits of next().
    float random();

private:
    std::array<std::uint32_t, 4> s_{};
};

}  // namespace mokemoke

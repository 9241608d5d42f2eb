/*
 * Expands a 64-bit seed into four state words that each draw advances, so the order of draws
 * decides every number.
 */
#include "core/engine/random_source.h"

#include <chrono>

namespace mokemoke {
namespace {

std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must be 1 to 31; at 0 the right shift by 32 would be undefined.
constexpr std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

RandomSource::RandomSource(std::uint64_t seed) {
    std::uint64_t x = seed;
    const std::uint64_t first = splitmix64(x);
    // x has moved on and the mixing is one-to-one, so the outputs differ and the state cannot be
    // all zero, where next() would stick at 0.
    const std::uint64_t second = splitmix64(x);
    s_[0] = static_cast<std::uint32_t>(first);
    s_[1] = static_cast<std::uint32_t>(first >> 32);
    s_[2] = static_cast<std::uint32_t>(second);
    s_[3] = static_cast<std::uint32_t>(second >> 32);
}

std::uint64_t RandomSource::clock_seed() {
    return static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

std::uint32_t RandomSource::next() {
    const std::uint32_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

float RandomSource::random() {
    constexpr float two_to_minus_24 = 1.0f / 16777216.0f;
    // 24 bits fit a float exactly, so the largest result is 16777215/16777216, never rounded up to
    // 1.
    return static_cast<float>(next() >> 8) * two_to_minus_24;
}

}  // namespace mokemoke

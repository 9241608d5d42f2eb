// This machine's single-core read-modify-write bandwidth on a 1920x1080
// 32-bit buffer, the ceiling every drawing figure is reported against.
#pragma once

#include <benchmark/benchmark.h>

namespace mokemoke::bench {

// Pixels per second that one core can read, combine with an and-mask and an
// xor-mask, and write back, over a full-HD buffer. Measured once per process.
double rmw_pixels_per_second();

// Adds "px/s" and "of_bandwidth" counters for `pixels` touched in total, and
// the ceiling itself as "rmw_px/s" so that each line shows what it is
// measured against.
void report_pixels(benchmark::State& state, double pixels);

}  // namespace mokemoke::bench

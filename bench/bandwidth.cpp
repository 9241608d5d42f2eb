#include "bandwidth.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace mokemoke::bench {

double rmw_pixels_per_second() {
    static const double measured = [] {
        constexpr std::size_t pixels = 1920u * 1080u;
        std::vector<std::uint32_t> buffer(pixels, 0xFF000000u);
        volatile std::uint32_t and_mask = 0xFF00FFFFu;
        volatile std::uint32_t xor_mask = 0x00123456u;
        // The best of many rounds: other work on the machine only ever makes
        // a round slower, so the fastest one is the machine's ceiling. A
        // first untimed pass brings the buffer into memory.
        for (auto& p : buffer) p = (p & and_mask) ^ xor_mask;
        double best = 0.0;
        const auto begin = std::chrono::steady_clock::now();
        for (int round = 0;
             round < 20 || std::chrono::steady_clock::now() - begin < std::chrono::milliseconds(300);
             ++round) {
            const std::uint32_t a = and_mask, x = xor_mask;
            const auto start = std::chrono::steady_clock::now();
            for (auto& p : buffer) p = (p & a) ^ x;
            benchmark::ClobberMemory();
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            best = std::max(best, static_cast<double>(pixels) / took.count());
        }
        benchmark::DoNotOptimize(buffer.data());
        return best;
    }();
    return measured;
}

void report_pixels(benchmark::State& state, double pixels) {
    state.counters["px/s"] = benchmark::Counter(pixels, benchmark::Counter::kIsRate);
    // A rate divided by a constant is still a rate; kIsRate applies the division by time.
    state.counters["of_bandwidth"] =
        benchmark::Counter(pixels / rmw_pixels_per_second(), benchmark::Counter::kIsRate);
    state.counters["rmw_px/s"] = rmw_pixels_per_second();
}

}  // namespace mokemoke::bench

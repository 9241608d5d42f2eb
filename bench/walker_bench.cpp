// One full walker step on a full-HD framebuffer: the walks, the edge, the
// colour, the sample, the pen, the join and (when asked) the erase.
#include <benchmark/benchmark.h>

#include <sys/mman.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "bandwidth.h"
#include "core/engine/ray_session.h"
#include "core/raster/framebuffer_surface.h"

namespace mokemoke {
namespace {

constexpr std::int32_t screen_width = 1920;
constexpr std::int32_t screen_height = 1080;

struct Walk {
    RayStyle style;
    FramebufferSurface surface;
    RaySession session{style, 12345};
    Ray ray = session.on(surface);
    std::int32_t i = 1;

    explicit Walk(const RayStyle& s, std::int32_t width = screen_width,
                  std::int32_t height = screen_height, std::unique_ptr<PixelMemory> memory = nullptr)
        : style(s), surface(width, height, std::move(memory)) {
        surface.fill(0x404040u);
        session.start(surface, width, height, RaySession::Head::centre);
        // Fill the rings once, so that erasing steps erase from the start.
        for (std::int32_t k = 0; k < style.trail_length; ++k) step();
        surface.take_dirty();
    }
    void step() {
        ray_step(ray, i);
        i = i == style.steps_per_tick ? 1 : i + 1;
    }
};

// Pixels a step changes, on average over two ticks, drawn with an
// exclusive-or pen so that every pixel a join touches changes (the erase
// blackens, and counts where the pixel was not black already).
double pixels_per_step(const RayStyle& base) {
    RayStyle style = base;
    style.draw_mode = 7;
    Walk walk(style);
    const auto& px = walk.surface;
    std::vector<std::uint32_t> before(px.pixels(), px.pixels() + screen_width * screen_height);
    long changed = 0;
    const int steps = 64;
    for (int k = 0; k < steps; ++k) {
        walk.step();
        const PixelRect r = walk.surface.take_dirty();
        for (std::int32_t y = r.top; y < r.bottom; ++y)
            for (std::int32_t x = r.left; x < r.right; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * screen_width + x;
                changed += px.pixels()[at] != before[at];
                before[at] = px.pixels()[at];
            }
    }
    return static_cast<double>(changed) / steps;
}

// Arguments: join style, all four copies (0/1), erasing (0/1).
void BM_WalkerStep(benchmark::State& state) {
    RayStyle style;  // the defaults: width 12, speed 192, 32 steps a tick
    style.join_style = static_cast<std::int32_t>(state.range(0));
    const bool all_copies = state.range(1) != 0;
    const bool erasing = state.range(2) != 0;
    if (all_copies) style.mirror_x = style.mirror_y = style.mirror_origin = 1;
    if (erasing) style.leave_painted = 0;

    Walk walk(style);
    for (auto _ : state) {
        walk.step();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    bench::report_pixels(state, static_cast<double>(state.iterations()) * pixels_per_step(style));
}

BENCHMARK(BM_WalkerStep)
    ->ArgNames({"join", "copies4", "erase"})
    ->Args({0, 0, 0})  // the defaults
    ->Args({1, 0, 0})
    ->Args({2, 0, 0})
    ->Args({3, 0, 0})
    ->Args({0, 1, 0})
    ->Args({0, 0, 1})
    ->Args({0, 1, 1});

// A default step on surfaces of other sizes: the step's own work is the
// same, so what grows with the size is the memory the step touches.
void BM_WalkerStepOnSize(benchmark::State& state) {
    Walk walk(RayStyle{}, static_cast<std::int32_t>(state.range(0)),
              static_cast<std::int32_t>(state.range(1)));
    for (auto _ : state) {
        walk.step();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_WalkerStepOnSize)
    ->ArgNames({"w", "h"})
    ->Args({320, 240})
    ->Args({1024, 768})
    ->Args({1920, 1080})
    ->Args({3840, 2160});

// Surface memory in pages of one size: 4 KB, as the X server's shared
// memory is on Debian, or 2 MB (transparent huge pages, where offered).
class PagedMemory final : public PixelMemory {
public:
    PagedMemory(std::size_t pixels, bool huge) {
        constexpr std::size_t huge_page = std::size_t{2} << 20;
        bytes_ = (pixels * 4 + huge_page - 1) / huge_page * huge_page + huge_page;
        start_ = ::mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (start_ == MAP_FAILED) throw std::bad_alloc();
        const auto at = (reinterpret_cast<std::uintptr_t>(start_) + huge_page - 1) / huge_page * huge_page;
        aligned_ = reinterpret_cast<std::uint32_t*>(at);
        ::madvise(aligned_, bytes_ - huge_page, huge ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);
    }
    ~PagedMemory() override { ::munmap(start_, bytes_); }
    std::uint32_t* data() override { return aligned_; }

private:
    void* start_ = nullptr;
    std::size_t bytes_ = 0;
    std::uint32_t* aligned_ = nullptr;
};

// What the saver runs in one wake-up at 30 frames a second: argument
// "steps", 64 at the default pace of 64 ticks a second (two ticks of 32
// steps), 512 at 500 ticks a second, on a surface in 4 KB pages. Argument
// "before": 0 runs the bursts
// back to back; 1 first sweeps 16 MB of other memory, as the programs that
// run between two wake-ups do; 2 also sleeps a frame (33 ms), as the saver
// does. Neither is timed. Argument "huge_pages": the surface on 2 MB pages.
// At 1920 x 1080 a frame's path crosses nearly every row, so a burst after a
// sleep waits for the translation of most of the surface's pages.
void BM_WalkerBurst(benchmark::State& state) {
    const bool huge = state.range(1) != 0;
    Walk walk(RayStyle{}, screen_width, screen_height,
              std::make_unique<PagedMemory>(std::size_t{screen_width} * screen_height, huge));
    const auto before = state.range(0);
    std::vector<std::uint8_t> other(16u << 20);
    for (auto _ : state) {
        if (before > 0) {
            state.PauseTiming();
            for (std::size_t k = 0; k < other.size(); k += 64) ++other[k];
            if (before > 1) std::this_thread::sleep_for(std::chrono::milliseconds(33));
            state.ResumeTiming();
        }
        for (std::int64_t k = 0; k < state.range(2); ++k) walk.step();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(2));
}

BENCHMARK(BM_WalkerBurst)
    ->ArgNames({"before", "huge_pages", "steps"})
    ->ArgsProduct({{0, 1}, {0, 1}, {64, 512}})
    ->MeasureProcessCPUTime();
// The slept ones at 30 a second: a fixed count keeps them to seconds.
BENCHMARK(BM_WalkerBurst)
    ->ArgNames({"before", "huge_pages", "steps"})
    ->ArgsProduct({{2}, {0, 1}, {64, 512}})
    ->Iterations(120)
    ->MeasureProcessCPUTime();

}  // namespace
}  // namespace mokemoke

BENCHMARK_MAIN();

// Drawing speed of the framebuffer surface on a full-HD buffer: the ray's
// typical segments (length 6) at widths 1, 12 and 50 with copy and
// exclusive-or pens, dots and boxes. Each figure is reported per item, as
// pixels painted per second and as a fraction of the single-core
// read-modify-write bandwidth.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "bandwidth.h"
#include "core/raster/framebuffer_surface.h"
#include "core/raster/wide_line.h"

namespace mokemoke::bench {
namespace {

constexpr std::int32_t screen_w = 1920, screen_h = 1080;
constexpr int path_points = 4096;

struct Point {
    std::int32_t x, y;
};

// A wandering path of steps of length 6 in every direction, kept on the
// screen, so that segments are neither axis-aligned nor clipped only.
std::vector<Point> wander() {
    std::vector<Point> path;
    double x = screen_w / 2.0, y = screen_h / 2.0, heading = 0.3;
    std::uint32_t seed = 2024;
    for (int i = 0; i < path_points; ++i) {
        seed = seed * 1664525u + 1013904223u;
        heading += (static_cast<double>(seed >> 8) / 16777216.0 - 0.5) * 0.8;
        x += 6.0 * std::cos(heading);
        y += 6.0 * std::sin(heading);
        if (x < 60 || x > screen_w - 60) heading = 3.14159 - heading, x = std::fmin(std::fmax(x, 60), screen_w - 60);
        if (y < 60 || y > screen_h - 60) heading = -heading, y = std::fmin(std::fmax(y, 60), screen_h - 60);
        path.push_back({static_cast<std::int32_t>(std::nearbyint(x)), static_cast<std::int32_t>(std::nearbyint(y))});
    }
    return path;
}

const std::vector<Point>& path() {
    static const std::vector<Point> p = wander();
    return p;
}

// Pixels one pass over the path paints: each call drawn alone with an
// exclusive-or pen on black, counted inside its dirty rectangle, undone.
template <class Prepare, class Draw>
double pixels_per_pass(Prepare prepare, Draw draw) {
    FramebufferSurface s(screen_w, screen_h);
    s.set_raster_mode(7);
    prepare(s, 0xFFFFFF);
    double total = 0;
    for (int i = 0; i < path_points; ++i) {
        s.take_dirty();
        draw(s, i, 0xFFFFFF);
        const PixelRect r = s.take_dirty();
        for (std::int32_t y = r.top; y < r.bottom; ++y)
            for (std::int32_t x = r.left; x < r.right; ++x) total += s.get_pixel(x, y) != 0;
        draw(s, i, 0xFFFFFF);
    }
    return total;
}

template <class Prepare, class Draw>
void run(benchmark::State& state, std::int32_t mode, Prepare prepare, Draw draw) {
    const double per_pass = pixels_per_pass(prepare, draw);
    FramebufferSurface s(screen_w, screen_h);
    s.fill(0x00402010);
    s.set_raster_mode(mode);
    prepare(s, 0x3080F0);
    std::int64_t items = 0;
    int i = 0;
    for (auto _ : state) {
        draw(s, i, 0x3080F0);
        if (++i == path_points) i = 0;
        ++items;
    }
    benchmark::DoNotOptimize(s.pixels());
    state.SetItemsProcessed(items);
    report_pixels(state, per_pass * static_cast<double>(items) / path_points);
}

const auto no_pen = [](FramebufferSurface&, Colour) {};

// A pen made and selected once.
auto one_pen(std::int32_t width) {
    return [width](FramebufferSurface& s, Colour colour) { s.select_pen(s.create_pen({width, colour})); };
}

const auto step = [](FramebufferSurface& s, int i, Colour) {
    const Point a = path()[i ? i - 1 : path_points - 1], b = path()[i];
    s.move_to(a.x, a.y);
    s.line_to(b.x, b.y);
};

void segment(benchmark::State& state, std::int32_t mode) {
    const auto width = static_cast<std::int32_t>(state.range(0));
    run(state, mode, one_pen(width), step);
}

// What the walker does each step: make a pen, draw, release it.
void segment_with_own_pen(benchmark::State& state, std::int32_t mode) {
    const auto width = static_cast<std::int32_t>(state.range(0));
    run(state, mode, no_pen, [width](FramebufferSurface& s, int i, Colour colour) {
        const PenHandle pen = s.create_pen({width, colour});
        s.select_pen(pen);
        step(s, i, colour);
        s.delete_pen(pen);
    });
}

void dot(benchmark::State& state, std::int32_t mode) {
    const auto width = static_cast<std::int32_t>(state.range(0));
    run(state, mode, one_pen(width), [](FramebufferSurface& s, int i, Colour) {
        const Point b = path()[i];
        s.move_to(b.x, b.y);
        s.line_to(b.x, b.y);
    });
}

// A box between the previous and the next path point, corners unrounded.
void box(benchmark::State& state, std::int32_t mode) {
    run(state, mode, no_pen, [](FramebufferSurface& s, int i, Colour colour) {
        const Point a = path()[i ? i - 1 : path_points - 1], b = path()[i];
        s.box(a.x + 0.3, a.y - 0.2, b.x - 0.4, b.y + 0.45, colour);
    });
}

// Scan conversion alone, without painting: how the time splits.
void BM_WideSpansOnly(benchmark::State& state) {
    const auto width = static_cast<std::int32_t>(state.range(0));
    RoundCaps caps;
    std::vector<Span> spans;
    spans.reserve(4096);
    int i = 0;
    for (auto _ : state) {
        const Point a = path()[i ? i - 1 : path_points - 1], b = path()[i];
        spans.clear();
        wide_line_spans(a.x, a.y, b.x, b.y, width, caps.table(width), screen_w, screen_h, spans);
        benchmark::DoNotOptimize(spans.data());
        if (++i == path_points) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_SegmentCopy(benchmark::State& s) { segment(s, 13); }
void BM_SegmentXor(benchmark::State& s) { segment(s, 7); }
void BM_SegmentOwnPenXor(benchmark::State& s) { segment_with_own_pen(s, 7); }
void BM_DotCopy(benchmark::State& s) { dot(s, 13); }
void BM_DotXor(benchmark::State& s) { dot(s, 7); }
void BM_BoxCopy(benchmark::State& s) { box(s, 13); }
void BM_BoxXor(benchmark::State& s) { box(s, 7); }

BENCHMARK(BM_SegmentCopy)->ArgName("width")->Arg(1)->Arg(12)->Arg(50);
BENCHMARK(BM_SegmentXor)->ArgName("width")->Arg(1)->Arg(12)->Arg(50);
BENCHMARK(BM_SegmentOwnPenXor)->ArgName("width")->Arg(12);
BENCHMARK(BM_DotCopy)->ArgName("width")->Arg(12)->Arg(50);
BENCHMARK(BM_DotXor)->ArgName("width")->Arg(12)->Arg(50);
BENCHMARK(BM_BoxCopy);
BENCHMARK(BM_BoxXor);
BENCHMARK(BM_WideSpansOnly)->ArgName("width")->Arg(12)->Arg(50);

}  // namespace
}  // namespace mokemoke::bench

BENCHMARK_MAIN();

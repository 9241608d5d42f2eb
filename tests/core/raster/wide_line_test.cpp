// Wide pens as one region per call: exclusive-or toggles each pixel once,
// consecutive calls overlap at their shared cap, the region does not depend
// on the direction or on clipping, and huge coordinates are safe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include "canvas.h"
#include "core/raster/framebuffer_surface.h"
#include "core/raster/wide_line.h"

namespace mokemoke {
namespace {

using testing::Pixel;
using testing::draw_segment;
using testing::painted;

constexpr std::int32_t lo = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t hi = std::numeric_limits<std::int32_t>::max();

struct Segment {
    std::int32_t width, x0, y0, x1, y1;
};

std::ostream& operator<<(std::ostream& o, const Segment& s) {
    return o << "w" << s.width << " (" << s.x0 << "," << s.y0 << ") to (" << s.x1 << "," << s.y1 << ")";
}

std::set<Pixel> region(std::int32_t w, std::int32_t h, const Segment& g) {
    FramebufferSurface s(w, h);
    draw_segment(s, 13, g.width, 0xFFFFFF, g.x0, g.y0, g.x1, g.y1);
    return painted(s);
}

std::vector<Segment> random_segments(unsigned seed, int count, std::int32_t from, std::int32_t to,
                                     std::int32_t widest) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<std::int32_t> coord(from, to), width(2, widest);
    std::vector<Segment> out;
    for (int i = 0; i < count; ++i) {
        const std::int32_t w = width(rng);
        const std::int32_t x0 = coord(rng), y0 = coord(rng);
        // Short segments most of the time, like the ray's steps.
        if (i % 2) {
            std::uniform_int_distribution<std::int32_t> step(-8, 8);
            out.push_back({w, x0, y0, x0 + step(rng), y0 + step(rng)});
        } else {
            out.push_back({w, x0, y0, coord(rng), coord(rng)});
        }
    }
    return out;
}

TEST(WideLine, ExclusiveOrTogglesEachPixelOncePerCall) {
    for (const Segment& g : random_segments(3, 400, 0, 47, 20)) {
        // On black, xor with white toggles exactly the pixels copy sets.
        FramebufferSurface x(48, 48);
        draw_segment(x, 7, g.width, 0xFFFFFF, g.x0, g.y0, g.x1, g.y1);
        ASSERT_EQ(painted(x), region(48, 48, g)) << g;

        // Twice restores any background exactly.
        FramebufferSurface s(48, 48);
        for (std::int32_t i = 0; i < 48 * 48; ++i) s.pixels()[i] = 0xFF000000u | (i * 2654435761u >> 8);
        const std::vector<std::uint32_t> before(s.pixels(), s.pixels() + 48 * 48);
        draw_segment(s, 7, g.width, 0x5A3CC3, g.x0, g.y0, g.x1, g.y1);
        draw_segment(s, 7, g.width, 0x5A3CC3, g.x0, g.y0, g.x1, g.y1);
        ASSERT_TRUE(std::equal(before.begin(), before.end(), s.pixels())) << g;
    }
}

TEST(WideLine, ConsecutiveCallsOverlapAtTheSharedCap) {
    FramebufferSurface s(32, 32);
    s.set_raster_mode(7);
    const PenHandle pen = s.create_pen({7, 0xFFFFFF});
    s.select_pen(pen);
    s.move_to(6, 8);
    s.line_to(16, 14);
    s.line_to(24, 6);
    const auto first = region(32, 32, {7, 6, 8, 16, 14});
    const auto second = region(32, 32, {7, 16, 14, 24, 6});
    const auto cap = region(32, 32, {7, 16, 14, 16, 14});
    std::set<Pixel> either;
    std::set_symmetric_difference(first.begin(), first.end(), second.begin(), second.end(),
                                  std::inserter(either, either.end()));
    EXPECT_EQ(painted(s), either);
    for (const Pixel& p : cap) EXPECT_EQ(s.get_pixel(p.first, p.second), 0u) << "shared cap pixel";
}

TEST(WideLine, RegionHoldsBothCapsAndIgnoresDirection) {
    for (const Segment& g : random_segments(5, 400, 0, 47, 16)) {
        const auto forward = region(48, 48, g);
        ASSERT_EQ(forward, region(48, 48, {g.width, g.x1, g.y1, g.x0, g.y0})) << g;
        for (const Segment& dot : {Segment{g.width, g.x0, g.y0, g.x0, g.y0},
                                   Segment{g.width, g.x1, g.y1, g.x1, g.y1}})
            for (const Pixel& p : region(48, 48, dot)) ASSERT_TRUE(forward.count(p)) << g;
    }
}

TEST(WideLine, ClippedSegmentsKeepTheUnclippedPixels) {
    constexpr std::int32_t shift = 48;
    for (const Segment& g : random_segments(9, 1500, -30, 46, 24)) {
        const auto small = region(16, 16, g);
        std::set<Pixel> window;
        for (const auto& [x, y] :
             region(112, 112, {g.width, g.x0 + shift, g.y0 + shift, g.x1 + shift, g.y1 + shift}))
            if (x >= shift && x < shift + 16 && y >= shift && y < shift + 16)
                window.insert({x - shift, y - shift});
        ASSERT_EQ(small, window) << g;
    }
}

// The kept shapes of short steps give exactly the spans of a fresh scan,
// wherever the step lies, clipped or not, also after slots are reused.
TEST(WideLine, KeptShapesMatchAFreshScan) {
    WideLineShapes shapes;
    RoundCaps caps;
    std::mt19937 rng(21);
    std::uniform_int_distribution<std::int32_t> coord(-300, 340), step(-34, 34), width(2, 260);
    for (int i = 0; i < 20000; ++i) {
        const std::int32_t w = i % 4 ? width(rng) % 40 + 2 : width(rng);
        const std::int32_t x0 = coord(rng), y0 = coord(rng);
        const std::int32_t x1 = x0 + step(rng), y1 = y0 + step(rng);
        std::vector<Span> kept, fresh;
        shapes.spans(x0, y0, x1, y1, w, 40, 30, kept);
        wide_line_spans(x0, y0, x1, y1, w, caps.table(w), 40, 30, fresh);
        ASSERT_EQ(kept, fresh) << Segment{w, x0, y0, x1, y1};
    }
}

// Pens too wide for a cap table compute each row on its own; that must give
// the tracer's rows, and stay a sound round shape up to the widest pen.
TEST(WideLine, CapRowsOneByOneAreTheTracersRows) {
    std::vector<std::int32_t> widths;
    for (std::int32_t w = 2; w <= 2100; ++w) widths.push_back(w);
    for (const std::int32_t w : {3001, 4096, 10007, 65536, 1000001}) widths.push_back(w);
    for (const std::int32_t w : widths) {
        const std::vector<std::int32_t> rows = round_cap_rows(w);
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(w));
        for (std::int32_t j = 0; j < w; ++j)
            ASSERT_EQ(round_cap_inset(w, j), rows[static_cast<std::size_t>(j)]) << "width " << w << " row " << j;
    }
    for (const std::int64_t w : {std::int64_t{hi}, std::int64_t{hi} - 1}) {
        const double r = (static_cast<double>(w) - 1) / 2;
        std::int64_t before = w;
        for (std::int64_t j = 0; j <= w / 2; j += 1 + j / 3) {
            const std::int64_t inset = round_cap_inset(w, j);
            EXPECT_EQ(inset, round_cap_inset(w, w - 1 - j)) << "width " << w << " row " << j;
            EXPECT_LE(inset, before) << "width " << w << " row " << j;
            // Between where the circle enters and leaves the row.
            const auto circle = [r](double v) { return r - std::sqrt(r * r - std::min(v * v, r * r)); };
            const double v = r - static_cast<double>(j);
            EXPECT_GE(static_cast<double>(inset), circle(v - 0.5) - 2) << "width " << w << " row " << j;
            EXPECT_LE(static_cast<double>(inset), circle(v + 0.5) + 2) << "width " << w << " row " << j;
            before = inset;
        }
        EXPECT_EQ(round_cap_inset(w, w / 2), 0);
    }
}

TEST(WideLine, HugeCoordinatesAndWidths) {
    // The plane's diagonal at width 50 covers the surface like a short piece
    // of the same line whose caps lie off the surface.
    EXPECT_EQ(region(64, 64, {50, lo, lo, hi, hi}), region(64, 64, {50, -100, -100, 200, 200}));
    EXPECT_EQ(region(64, 64, {50, hi, lo, lo, hi}), region(64, 64, {50, 200, -201, -201, 200}));
    // Far-off end points of a shallow line take the exact wide arithmetic;
    // inside the surface they must agree with the same line drawn near.
    constexpr std::int32_t k_far = 1 << 24, k_near = 10;
    for (const std::int32_t w : {2, 9, 30})
        EXPECT_EQ(region(64, 64, {w, 32 - 37 * k_far, 32 - 3 * k_far, 32 + 37 * k_far, 32 + 3 * k_far}),
                  region(64, 64, {w, 32 - 37 * k_near, 32 - 3 * k_near, 32 + 37 * k_near, 32 + 3 * k_near}))
            << "width " << w;
    // And the band is really there, not the whole surface.
    const auto band = region(64, 64, {50, lo, lo, hi, hi});
    EXPECT_TRUE(band.count({32, 32}));
    EXPECT_FALSE(band.count({0, 63}));

    // The widest pen covers everything from anywhere near.
    for (const Segment& g : {Segment{hi, 8, 8, 8, 8}, Segment{hi, lo, lo, hi, hi},
                             Segment{hi, -1000000000, 5, -1000000000, 5}})
        EXPECT_EQ(region(16, 16, g).size(), 256u) << g;

    // Far away: nothing, and nothing dirty.
    for (const Segment& g : {Segment{50, lo, lo, lo, hi}, Segment{50, hi, hi, hi, hi},
                             Segment{12, -40, -40, 100, -40}, Segment{hi, lo, lo, lo, lo}}) {
        FramebufferSurface s(16, 16);
        draw_segment(s, 13, g.width, 0xFFFFFF, g.x0, g.y0, g.x1, g.y1);
        EXPECT_TRUE(painted(s).empty()) << g;
        EXPECT_TRUE(s.take_dirty().empty()) << g;
    }
}

}  // namespace
}  // namespace mokemoke

// The surface around the rasterizer: pens and their handles, boxes, the
// dirty rectangle, GetPixel and the snapshot copy.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include "canvas.h"
#include "core/raster/framebuffer_surface.h"

namespace mokemoke {
namespace {

using testing::Pixel;
using testing::draw_segment;
using testing::expect_picture;
using testing::golden;
using testing::painted;

TEST(Pens, WidthsBelowOneDrawAsOne) {
    FramebufferSurface one(16, 16);
    draw_segment(one, 13, 1, 0xFFFFFF, 1, 2, 13, 9);
    for (const std::int32_t w : {0, -1, std::numeric_limits<std::int32_t>::min()}) {
        FramebufferSurface s(16, 16);
        draw_segment(s, 13, w, 0xFFFFFF, 1, 2, 13, 9);
        EXPECT_EQ(painted(s), painted(one)) << "width " << w;
    }
}

TEST(Pens, DeletingTheSelectedPenStopsDrawingButNotMoving) {
    FramebufferSurface s(16, 16);
    s.set_raster_mode(13);
    const PenHandle a = s.create_pen({1, 0xFFFFFF});
    s.select_pen(a);
    s.move_to(0, 0);
    s.delete_pen(a);
    s.line_to(5, 0);  // nothing drawn, but the position moves on
    EXPECT_TRUE(painted(s).empty());

    const PenHandle b = s.create_pen({1, 0xFFFFFF});
    EXPECT_NE(a, b) << "a reused slot gets a new handle";
    s.select_pen(a);  // the old handle must not reach the new pen
    s.line_to(5, 3);
    EXPECT_TRUE(painted(s).empty());
    s.delete_pen(a);  // deleting it again is harmless, and b lives on
    s.select_pen(b);
    s.line_to(5, 6);
    EXPECT_EQ(painted(s), (std::set<Pixel>{{5, 3}, {5, 4}, {5, 5}}));

    s.select_pen(0);
    s.line_to(9, 6);
    EXPECT_EQ(painted(s).size(), 3u) << "no pen draws nothing";
}

TEST(Pens, TheSelectedPenFollowsTheRasterMode) {
    FramebufferSurface s(8, 1);
    const PenHandle pen = s.create_pen({1, 0x0000FF});
    s.select_pen(pen);
    s.set_raster_mode(13);
    s.move_to(0, 0);
    s.line_to(2, 0);
    s.set_raster_mode(6);  // invert, whatever the pen
    s.line_to(4, 0);
    EXPECT_EQ(s.get_pixel(1, 0), 0x0000FFu);
    EXPECT_EQ(s.get_pixel(2, 0), 0xFFFFFFu);
    EXPECT_EQ(s.get_pixel(3, 0), 0xFFFFFFu);
    EXPECT_EQ(s.get_pixel(4, 0), 0u);
}

TEST(Box, OneBorderPixelEachPaintedOnce) {
    struct Case {
        const char* name;
        double x1, y1, x2, y2;
        std::string expected;
    };
    // Corners round to the nearest pixel, ties to even, and both corner
    // pixels are part of the border.
    const std::vector<Case> cases = {
        {"box", 1.5, 2.4, 5.6, 4.5,
         golden({"........", "........", "..#####.", "..#...#.", "..#####.", "........", "........",
                 "........"})},
        {"box_swapped", 6.49, 5.5, 0.5, 0.51,
         golden({"........", "#######.", "#.....#.", "#.....#.", "#.....#.", "#.....#.", "#######.",
                 "........"})},
        {"box_line", 1, 3, 6, 3,
         golden({"........", "........", "........", ".######.", "........", "........", "........",
                 "........"})},
        {"box_column", 4, 1, 4, 5,
         golden({"........", "....#...", "....#...", "....#...", "....#...", "....#...", "........",
                 "........"})},
        {"box_pixel", 3.2, 2.8, 2.9, 3.4,
         golden({"........", "........", "........", "...#....", "........", "........", "........",
                 "........"})},
        {"box_clipped", -3, -2, 5, 30,
         golden({".....#..", ".....#..", ".....#..", ".....#..", ".....#..", ".....#..", ".....#..",
                 ".....#.."})},
    };
    for (const Case& c : cases) {
        // Exclusive-or shows any pixel painted twice; no pen is selected.
        FramebufferSurface s(8, 8);
        s.set_raster_mode(7);
        s.box(c.x1, c.y1, c.x2, c.y2, 0x00FF8040);
        expect_picture(s, c.expected, c.name);
        for (const auto& [x, y] : painted(s)) ASSERT_EQ(s.get_pixel(x, y), 0x00FF8040u) << c.name;
    }
}

TEST(Box, HugeAndNonFiniteCornersAreSafe) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    FramebufferSurface s(8, 8);
    s.set_raster_mode(13);
    s.box(-inf, -1e300, inf, 1e300, 0xFFFFFF);  // every border off the surface
    s.box(1e12, 1e12, 2e12, 3e12, 0xFFFFFF);
    EXPECT_TRUE(painted(s).empty());
    s.box(nan, nan, 2, 2, 0xFFFFFF);  // NaN corners count as 0
    EXPECT_EQ(painted(s), (std::set<Pixel>{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}));
}

TEST(Surface, GetPixelInsideAndOutside) {
    FramebufferSurface s(5, 3);
    s.fill(0x00332211);
    EXPECT_EQ(s.pixels()[0], 0xFF112233u) << "stored as 0xFFRRGGBB";
    EXPECT_EQ(s.get_pixel(0, 0), 0x00332211u);
    EXPECT_EQ(s.get_pixel(4, 2), 0x00332211u);
    const std::int32_t lo = std::numeric_limits<std::int32_t>::min();
    const std::int32_t hi = std::numeric_limits<std::int32_t>::max();
    for (const auto& [x, y] : std::vector<Pixel>{{-1, 0}, {0, -1}, {5, 0}, {0, 3}, {lo, lo}, {hi, hi}, {lo, 1}})
        EXPECT_EQ(s.get_pixel(x, y), outside_pixel) << x << "," << y;

    FramebufferSurface empty(-4, 10);
    EXPECT_EQ(empty.width(), 0);
    EXPECT_EQ(empty.get_pixel(0, 0), outside_pixel);
    draw_segment(empty, 13, 9, 0xFFFFFF, 0, 0, 3, 3);
    empty.box(0, 0, 3, 3, 0xFFFFFF);
    EXPECT_TRUE(empty.take_dirty().empty());
}

TEST(Surface, CopyFromIsAPlainClippedCopy) {
    // A 6 x 2 source in a stride of 8, into a 4 x 3 surface.
    std::vector<std::uint32_t> source(16);
    for (std::uint32_t i = 0; i < source.size(); ++i) source[i] = 0x00010203u * (i + 1);
    FramebufferSurface s(4, 3);
    s.fill(0x00FFFFFF);
    s.take_dirty();
    s.copy_from(source.data(), 6, 2, 8);
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 4; ++x) {
            const std::uint32_t stored = s.pixels()[y * 4 + x];
            EXPECT_EQ(stored, y < 2 ? (source[y * 8 + x] | 0xFF000000u) : 0xFFFFFFFFu) << x << "," << y;
        }
    EXPECT_EQ(s.take_dirty(), (PixelRect{0, 0, 4, 2}));
}

TEST(Surface, DirtyRectangleBoundsWhatWasPainted) {
    FramebufferSurface s(32, 32);
    EXPECT_TRUE(s.take_dirty().empty());
    draw_segment(s, 13, 1, 0xFFFFFF, 3, 4, 10, 6);
    EXPECT_EQ(s.take_dirty(), (PixelRect{3, 4, 10, 7}));
    EXPECT_TRUE(s.take_dirty().empty()) << "taking resets";

    draw_segment(s, 13, 4, 0xFFFFFF, 20, 20, 20, 20);  // box 18..21
    s.box(2.0, 30.0, 5.0, 31.0, 0xFFFFFF);
    EXPECT_EQ(s.take_dirty(), (PixelRect{2, 18, 22, 32}));

    draw_segment(s, 13, 9, 0xFFFFFF, -50, 30, 60, 30);  // clipped to the surface
    EXPECT_EQ(s.take_dirty(), (PixelRect{0, 26, 32, 32}));

    s.fill(0);
    EXPECT_EQ(s.take_dirty(), (PixelRect{0, 0, 32, 32}));
}

// A window repaints the dirty tiles, not their bounding box: every changed
// pixel must lie in one of them, and far-apart strokes must not pull in the
// space between.
TEST(Surface, DirtyTilesCoverEveryChangeAndLittleElse) {
    constexpr int t = FramebufferSurface::dirty_tile;
    FramebufferSurface s(10 * t + 7, 6 * t + 5);  // partial tiles at the right and bottom
    const std::vector<std::uint32_t> before(s.pixels(), s.pixels() + s.width() * s.height());
    draw_segment(s, 13, 12, 0xFFFFFF, 5, 5, 40, 20);                               // top left
    draw_segment(s, 13, 3, 0x00FF00, s.width() - 3, s.height() - 2, s.width() - 3, s.height() - 2);
    draw_segment(s, 7, 1, 0x0000FF, 2 * t, 3 * t + 10, 6 * t + 30, 3 * t + 10);   // a long run
    s.box(-100.0, -100.0, 2.0 * t + 5, -50.0, 0xFF0000);                           // wholly off

    const std::vector<PixelRect> rects = s.take_dirty_rects();
    ASSERT_FALSE(rects.empty());
    long area = 0;
    for (const PixelRect& r : rects) {
        EXPECT_GE(r.left, 0);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.right, s.width());
        EXPECT_LE(r.bottom, s.height());
        area += long(r.right - r.left) * (r.bottom - r.top);
    }
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            if (s.pixels()[y * s.width() + x] == before[y * s.width() + x]) continue;
            bool covered = false;
            for (const PixelRect& r : rects)
                covered |= x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            ASSERT_TRUE(covered) << x << "," << y;
        }
    // One tile at the top left, one at the bottom right, five along the run.
    // Three by two tiles at the top left, a part of one at the bottom right,
    // six along the run.
    EXPECT_EQ(area, long(t) * t * 12 + long(7) * 5);
    EXPECT_TRUE(s.take_dirty_rects().empty()) << "taking resets";
    EXPECT_TRUE(s.take_dirty().empty()) << "and the bounding box with it";
}

// A wide surface holds more columns than one word of the mask: a run across
// the words' seam stays one rectangle, and a column far to the right counts.
TEST(Surface, DirtyTilesOfAWideSurface) {
    constexpr int t = FramebufferSurface::dirty_tile;
    FramebufferSurface s(1500, 40);
    draw_segment(s, 13, 5, 0xFFFFFF, 60 * t - 10, t + 4, 68 * t + 12, t + 4);  // columns 59 to 68
    draw_segment(s, 13, 3, 0x00FF00, 90 * t + 10, 5, 90 * t + 10, 5);          // column 90
    const std::vector<PixelRect> rects = s.take_dirty_rects();
    const std::set<std::vector<std::int32_t>> got = [&] {
        std::set<std::vector<std::int32_t>> out;
        for (const PixelRect& r : rects) out.insert({r.left, r.top, r.right, r.bottom});
        return out;
    }();
    EXPECT_EQ(got, (std::set<std::vector<std::int32_t>>{{59 * t, t, 69 * t, 2 * t}, {90 * t, 0, 91 * t, t}}));
    EXPECT_TRUE(s.take_dirty_rects().empty());
}

}  // namespace
}  // namespace mokemoke

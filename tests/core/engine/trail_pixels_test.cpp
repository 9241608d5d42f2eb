// What the trail leaves in pixels: the walker drawing into a small
// framebuffer, going straight to the right along one row.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "core/engine/ray_session.h"
#include "core/raster/framebuffer_surface.h"
#include "walker_rig.h"

namespace mokemoke::testing {
namespace {

constexpr Colour black = 0x000000;
constexpr Colour white = 0xFFFFFF;
constexpr Colour grey = 0x808080;

constexpr std::int32_t width = 64;
constexpr std::int32_t height = 48;
constexpr std::int32_t row = 24;  // the row the ray runs along

// A walker heading right from (10, 24) on a 64 x 48 grey picture, with every
// random walk off and no edge mode.
struct PixelRig {
    RayStyle style;
    FramebufferSurface surface{width, height};
    RaySession session{style, 7};
    SharedRayState& shared = session.shared();
    WalkerState& walker = session.walker();
    Ray ray = session.on(surface);

    explicit PixelRig(const RayStyle& s) : style(s) {
        surface.fill(grey);
        session.start(surface, width, height, RaySession::Head::centre);
        walker.heading = 0.0f;
        shared.head_x = 10.0f;
        shared.head_y = static_cast<float>(row);
    }

    // The row as text, one letter a pixel: . grey, # black, o white, ? other.
    std::string row_text(std::int32_t y) const {
        std::string out;
        for (std::int32_t x = 0; x < width; ++x) {
            const Colour c = surface.get_pixel(x, y);
            out += c == grey ? '.' : c == black ? '#' : c == white ? 'o' : '?';
        }
        return out;
    }
};

RayStyle straight_style(float speed, std::int32_t pen_width, std::int32_t draw_mode,
                        std::int32_t trail_length, std::int32_t leave_painted) {
    RayStyle s = quiet_style();
    s.speed = speed;
    s.speed_min = s.speed_max = static_cast<std::int32_t>(speed);
    s.pen_width = s.width_min = s.width_max = pen_width;
    s.draw_mode = draw_mode;
    s.trail_length = trail_length;
    s.leave_painted = leave_painted;
    return s;
}

// Mode 16 draws white whatever the colour; the erase draws black whatever
// the colour. Six pixels a step: after step k the head is at 10 + 6k, and
// with three slots only the joins of steps 7 (46..52) and 8 (52..58) stay.
// The rest of the path is black, not the grey picture that was below it.
TEST(TrailPixelsTest, ErasedTailLeavesABlackPathThroughThePicture) {
    PixelRig rig(straight_style(192.0f, 3, 16, 3, 0));
    for (int k = 1; k <= 8; ++k) ray_step(rig.ray, k);

    const std::string path = rig.row_text(row);
    SCOPED_TRACE(path);
    for (std::int32_t x = 0; x < width; ++x) {
        SCOPED_TRACE(x);
        if (x <= 13 || x >= 61) {
            EXPECT_EQ(path[x], '.');  // before the first join and past the head
        } else if (x >= 17 && x <= 44) {
            EXPECT_EQ(path[x], '#');  // the erased joins of steps 2 to 6
        } else if (x >= 49 && x <= 57) {
            EXPECT_EQ(path[x], 'o');  // the tail that stays
        }
    }
    // Away from the path the picture is untouched.
    for (std::int32_t y = 0; y < height; ++y) {
        if (y < row - 2 || y > row + 2) {
            EXPECT_EQ(rig.row_text(y), std::string(width, '.')) << y;
        }
    }
}

// Two slots: after every step only the newest join remains.
TEST(TrailPixelsTest, TwoSlotsKeepOnlyTheNewestJoin) {
    PixelRig rig(straight_style(192.0f, 3, 16, 2, 0));
    for (int k = 1; k <= 8; ++k) {
        ray_step(rig.ray, k);
        if (k < 3) continue;
        SCOPED_TRACE(k);
        const std::string path = rig.row_text(row);
        EXPECT_EQ(path[static_cast<std::size_t>(10 + 6 * k - 3)], 'o') << path;  // join k
        EXPECT_EQ(path[static_cast<std::size_t>(10 + 6 * k - 9)], '#') << path;  // join k - 1
    }
}

// With exclusive-or every join is its own call, so where two joins meet
// their round caps overlap and the pixels there are combined twice: ten
// pixels a step at width 5, joins 20..30 and 30..40 share the point 30, and
// (29, 24) lies in both.
TEST(TrailPixelsTest, ExclusiveOrJoinsOverlapAtSharedCaps) {
    PixelRig rig(straight_style(320.0f, 5, 7, 16, 1));
    ray_step(rig.ray, 1);
    ray_step(rig.ray, 2);
    const Colour first = rig.walker.pen_color;
    ray_step(rig.ray, 3);
    const Colour second = rig.walker.pen_color;
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);

    EXPECT_EQ(rig.surface.get_pixel(24, row), grey ^ first);
    EXPECT_EQ(rig.surface.get_pixel(29, row), grey ^ first ^ second);
    EXPECT_EQ(rig.surface.get_pixel(36, row), grey ^ second);
    EXPECT_EQ(rig.surface.get_pixel(15, row), grey);  // the first step draws no join
}

}  // namespace
}  // namespace mokemoke::testing

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>

#include "core/engine/edge.h"
#include "core/numeric/numeric.h"
#include "walker_rig.h"

namespace mokemoke::testing {
namespace {

// An 800 x 600 area, speed 6 and width 12: a margin of 18.
struct EdgeRig : WalkerRig {
    explicit EdgeRig(std::int32_t edge_mode, std::uint64_t seed = 1) : WalkerRig(quiet_style(), seed) {
        style.edge_mode = edge_mode;
        walker.current_speed = 6.0f;
        walker.linked = 1;
        surface.calls.clear();
    }
    void put(float x, float y, float heading = 1.0f) {
        shared.head_x = x;
        shared.head_y = y;
        walker.heading = heading;
    }
};

TEST(ApplyEdge, WrapCentreAndReflectCases) {
    constexpr float c_x = 400.0f, c_y = 300.0f;
    const struct {
        const char* name;
        std::int32_t mode;
        float x, y, heading;
        float x_after, y_after, heading_after;
        std::int32_t linked_after;
    } cases[] = {
        // Wrap: strict tests with the margin, reappearing beyond the other side.
        {"wrap left", 0, -20.0f, 300.0f, 1.0f, 818.0f, 300.0f, 1.0f, 0},
        {"wrap left on the margin stays", 0, -18.0f, 300.0f, 1.0f, -18.0f, 300.0f, 1.0f, 1},
        {"wrap top", 0, 50.0f, -19.0f, 1.0f, 50.0f, 618.0f, 1.0f, 0},
        {"wrap right", 0, 818.5f, 10.0f, 1.0f, -18.0f, 10.0f, 1.0f, 0},
        {"wrap right on the margin stays", 0, 818.0f, 10.0f, 1.0f, 818.0f, 10.0f, 1.0f, 1},
        {"wrap bottom", 0, 10.0f, 619.0f, 1.0f, 10.0f, -18.0f, 1.0f, 0},
        {"wrap beyond a corner takes both tests", 0, -30.0f, 650.0f, 1.0f, 818.0f, -18.0f, 1.0f,
         0},
        {"wrap inside leaves all", 0, 5.0f, 595.0f, 1.0f, 5.0f, 595.0f, 1.0f, 1},
        // Centre: same tests, heading kept.
        {"centre right", 2, 820.0f, 10.0f, 2.0f, c_x, c_y, 2.0f, 0},
        {"centre top", 2, 10.0f, -100.0f, 2.0f, c_x, c_y, 2.0f, 0},
        {"centre on the margin stays", 2, -18.0f, 618.0f, 2.0f, -18.0f, 618.0f, 2.0f, 1},
        // Reflect: no margin, the stroke goes on.
        {"reflect left", 1, -3.0f, 300.0f, 3.1416f, 0.0f, 300.0f, to_single(9.424 - 3.1416f), 1},
        {"reflect top", 1, 100.0f, -0.5f, 4.0f, 100.0f, 0.0f, to_single(6.283 - 4.0f), 1},
        {"reflect right", 1, 801.0f, 100.0f, 0.5f, 800.0f, 100.0f, to_single(9.424 - 0.5f), 1},
        {"reflect bottom", 1, 100.0f, 600.5f, 1.0f, 100.0f, 600.0f, to_single(6.283 - 1.0f), 1},
        {"reflect on the edge stays", 1, 0.0f, 600.0f, 1.0f, 0.0f, 600.0f, 1.0f, 1},
        {"reflect beyond a corner reverses", 1, -1.0f, -1.0f, 3.9f, 0.0f, 0.0f,
         to_single(6.283 - to_single(9.424 - 3.9f)), 1},
        // Any other mode: the ray may leave for good.
        {"mode 4 does nothing", 4, -5000.0f, 9000.0f, 1.0f, -5000.0f, 9000.0f, 1.0f, 1},
        {"mode -1 does nothing", -1, -5000.0f, 9000.0f, 1.0f, -5000.0f, 9000.0f, 1.0f, 1},
    };
    for (const auto& c : cases) {
        EdgeRig rig(c.mode);
        rig.put(c.x, c.y, c.heading);
        RandomSource probe = rig.random;
        apply_edge(rig.ray);
        EXPECT_EQ(rig.shared.head_x, c.x_after) << c.name;
        EXPECT_EQ(rig.shared.head_y, c.y_after) << c.name;
        EXPECT_EQ(rig.walker.heading, c.heading_after) << c.name;
        EXPECT_EQ(rig.walker.linked, c.linked_after) << c.name;
        EXPECT_EQ(rig.random.next(), probe.next()) << c.name << ": no mode but 3 draws";
        EXPECT_TRUE(rig.surface.calls.empty()) << c.name;
    }
}

TEST(ApplyEdge, ReflectedHeadingPointsBackInside) {
    // Leaving through the left going left (about pi) comes back going right.
    EdgeRig rig(1);
    rig.put(-3.0f, 300.0f, 3.1416f);
    apply_edge(rig.ray);
    EXPECT_NEAR(rig.walker.heading, 6.2824, 1e-4);
    EXPECT_GT(std::cos(rig.walker.heading), 0.99);
}

TEST(ApplyEdge, EdgePlusMarginIsRoundedOnce) {
    // Speed 0x1.800082p+2 (6.000031) and width 12: m = 18.000030994 in
    // double. 800 + m rounded once is 818.000061 as a Single; rounding m
    // first (18.0000305) would make the sum a tie that goes to 818, one unit
    // lower. The same holds for 600 + m below. A head exactly on the edge
    // plus margin stays (the tests are strict), one unit further it goes.
    constexpr float speed = 0x1.800082p+2f;
    const float right = to_single(800.0 + (static_cast<double>(speed) + 12.0));
    const float bottom = to_single(600.0 + (static_cast<double>(speed) + 12.0));
    ASSERT_EQ(right, std::nextafter(818.0f, 900.0f));
    ASSERT_EQ(bottom, std::nextafter(618.0f, 900.0f));
    const struct {
        const char* name;
        std::int32_t mode;
        float x, y;
        float x_after, y_after;
        std::int32_t linked_after;
    } cases[] = {
        {"wrap from the left lands on 800 + m", 0, -30.0f, 300.0f, right, 300.0f, 0},
        {"wrap from the top lands on 600 + m", 0, 400.0f, -30.0f, 400.0f, bottom, 0},
        {"wrap: on 800 + m stays", 0, right, 300.0f, right, 300.0f, 1},
        {"wrap: on 600 + m stays", 0, 400.0f, bottom, 400.0f, bottom, 1},
        {"wrap: beyond 800 + m goes", 0, std::nextafter(right, 900.0f), 300.0f, to_single(-(speed + 12.0)),
         300.0f, 0},
        {"centre: on 800 + m stays", 2, right, 300.0f, right, 300.0f, 1},
        {"centre: on 600 + m stays", 2, 400.0f, bottom, 400.0f, bottom, 1},
        {"centre: beyond 600 + m goes", 2, 400.0f, std::nextafter(bottom, 900.0f), 400.0f, 300.0f, 0},
        {"random: on 800 + m stays", 3, right, 300.0f, right, 300.0f, 1},
        {"random: on 600 + m stays", 3, 400.0f, bottom, 400.0f, bottom, 1},
    };
    for (const auto& c : cases) {
        EdgeRig rig(c.mode);
        rig.walker.current_speed = speed;
        rig.put(c.x, c.y);
        apply_edge(rig.ray);
        std::ostringstream head;
        head << c.name << ": head at " << std::setprecision(9) << rig.shared.head_x << ", "
             << rig.shared.head_y;
        EXPECT_EQ(rig.shared.head_x, c.x_after) << head.str();
        EXPECT_EQ(rig.shared.head_y, c.y_after) << head.str();
        EXPECT_EQ(rig.walker.linked, c.linked_after) << head.str();
    }
}

TEST(ApplyEdge, MarginUsesTheWidthAndSpeedOfThisStep) {
    EdgeRig rig(0);
    rig.style.pen_width = 30;
    rig.walker.current_speed = 2.0f;  // margin 32
    rig.put(-31.0f, 300.0f);
    apply_edge(rig.ray);
    EXPECT_EQ(rig.shared.head_x, -31.0f);
    rig.put(-33.0f, 300.0f);
    apply_edge(rig.ray);
    EXPECT_EQ(rig.shared.head_x, 832.0f);
}

TEST(ApplyEdge, RandomPlaceDrawsXThenYForEachFiredTest) {
    const struct {
        const char* name;
        float x, y;
        int fired;
    } cases[] = {
        {"inside", 400.0f, 300.0f, 0},
        {"on the margin", -18.0f, 618.0f, 0},
        {"left", -19.0f, 300.0f, 1},
        {"bottom", 400.0f, 619.0f, 1},
    };
    for (const auto& c : cases) {
        EdgeRig rig(3, 1234);
        rig.put(c.x, c.y, 2.5f);
        RandomSource probe = rig.random;
        float x = c.x, y = c.y;
        for (int k = 0; k < c.fired; ++k) {
            x = to_single(800.0 * probe.random());
            y = to_single(600.0 * probe.random());
        }
        apply_edge(rig.ray);
        EXPECT_EQ(rig.shared.head_x, x) << c.name;
        EXPECT_EQ(rig.shared.head_y, y) << c.name;
        EXPECT_EQ(rig.walker.linked, c.fired ? 0 : 1) << c.name;
        EXPECT_EQ(rig.walker.heading, 2.5f) << c.name;
        // Exactly two draws per fired test, none otherwise.
        EXPECT_EQ(rig.random.next(), probe.next()) << c.name;
    }
}

TEST(ApplyEdge, RandomPlaceBeyondACornerDrawsOncePair) {
    // Left fires and places the head at random; the later tests see the new
    // place, which lies inside, so the top test no longer fires.
    EdgeRig rig(3, 5);
    rig.put(-100.0f, -100.0f);
    RandomSource probe = rig.random;
    const float x = to_single(800.0 * probe.random());
    const float y = to_single(600.0 * probe.random());
    apply_edge(rig.ray);
    EXPECT_EQ(rig.shared.head_x, x);
    EXPECT_EQ(rig.shared.head_y, y);
    EXPECT_EQ(rig.random.next(), probe.next());

}

TEST(ApplyEdge, AJumpInTheWalkerStartsANewStroke) {
    // In a whole step a wrap draws no join, and the point recorded for it has
    // width 0 so that it is never erased; a reflection keeps the stroke.
    const struct {
        std::int32_t mode;
        bool joined;
    } cases[] = {{0, false}, {2, false}, {3, false}, {1, true}};
    for (const auto& c : cases) {
        RayStyle style = quiet_style();
        style.edge_mode = c.mode;
        style.trail_length = 4;
        WalkerRig rig(style);
        rig.walker.heading = 3.1416f;  // leftward
        rig.step();
        rig.step();
        rig.shared.head_x = -40.0f;
        rig.surface.calls.clear();
        rig.step();
        EXPECT_EQ(!rig.surface.only({"line"}).empty(), c.joined) << "mode " << c.mode;
        EXPECT_EQ(rig.walker.trail_width[2] != 0, c.joined) << "mode " << c.mode;
        EXPECT_EQ(rig.walker.linked, 1);
    }
}

}  // namespace
}  // namespace mokemoke::testing

// The full-screen saver on monitors of different sizes (Xorg's dummy
// driver): every monitor is drawn on, each starting from its own part of
// the desktop, and the part of the screen that no monitor shows is never
// touched.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "x_harness.h"
#include "support/guard_skip.h"

namespace mokemoke::qt::xtest {
namespace {

const std::string saver_title = "もけもけポルメナ光線";

// Pixels inside `area` that differ between the shots.
long changed(const Image& before, const Image& now, Geometry area) {
    long n = 0;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x) n += before.at(x, y) != now.at(x, y);
    return n;
}

class EveryMonitor : public testing::Test {
protected:
    void SetUp() override {
        if (run_command({"sh", "-c", "command -v xrandr >/dev/null"}, {}) != 0 || !server.started())
            MM_GUARD_SKIP("xrandr, Xorg or its dummy driver is not installed");
        // 1600 x 1200 beside 1280 x 720: a 2880 x 1200 screen whose bottom
        // right corner no monitor shows.
        ASSERT_EQ(xrandr({"--newmode", "1280x720_x", "74.25", "1280", "1390", "1430", "1650", "720", "725", "730",
                          "750", "+hsync", "+vsync"}),
                  0);
        ASSERT_EQ(xrandr({"--addmode", "DUMMY1", "1280x720_x"}), 0);
        ASSERT_EQ(xrandr({"--output", "DUMMY0", "--mode", "1600x1200", "--output", "DUMMY1", "--mode",
                          "1280x720_x", "--right-of", "DUMMY0"}),
                  0);
        client.emplace(server.display());
        ASSERT_TRUE(client->connected());
    }

    int xrandr(const std::vector<std::string>& args) {
        std::vector<std::string> argv{"xrandr"};
        argv.insert(argv.end(), args.begin(), args.end());
        return run_command(argv, {"DISPLAY=" + server.display()});
    }

    TempFolder logs;
    XServer server{XorgDummy{logs.path() / "xorg.log"}};
    std::optional<XClient> client;
    SaverRig rig;
};

TEST_F(EveryMonitor, EachMonitorHasARayAndTheUnseenCornerStaysUntouched) {
    write_style(rig.settings_file(), [](RayStyle& s) {
        s.leave_painted = 1;
        s.mouse_sensitivity = 1000;
    });
    const Geometry big{0, 0, 1600, 1200}, small{1600, 0, 1280, 720}, unseen{1600, 720, 1280, 480};
    // A window of its own colour on the small monitor: that monitor's ray
    // must start from this part of the desktop, not from another's.
    const Geometry marked{1700, 100, 400, 300};
    constexpr std::uint32_t mark = 0x00C03080u;
    client->create_window(client->root(), marked, mark);
    client->sync();
    const Image before = client->screenshot();
    ASSERT_EQ(before.width, 2880);
    ASSERT_EQ(before.height, 1200);

    Process saver = rig.start(server.display(), {"/s", "--seed", "7"});
    const auto window_on = [&](const Geometry& monitor) {
        std::uint32_t found = 0;
        wait_until(
            [&] {
                for (const auto w : client->find_viewable(saver_title)) {
                    const auto g = client->geometry(w);
                    if (g && g->x == monitor.x && g->y == monitor.y && g->width == monitor.width &&
                        g->height == monitor.height)
                        found = w;
                }
                return found != 0 || !saver.running();
            },
            10s);
        return found;
    };
    EXPECT_NE(window_on(big), 0u) << "no saver window covers the large monitor";
    EXPECT_NE(window_on(small), 0u) << "no saver window covers the small monitor";

    // The ray's pixels: what changes after the windows have shown their
    // start picture.
    const Image shown = client->screenshot();
    Image now;
    EXPECT_TRUE(wait_until(
        [&] {
            now = client->screenshot();
            return changed(shown, now, big) > 2000 && changed(shown, now, small) > 2000;
        },
        20s))
        << "ray pixels on the large monitor: " << changed(shown, now, big)
        << ", on the small one: " << changed(shown, now, small) << "; " << std::hex << before.at(5, 5) << " "
        << shown.at(5, 5);
    // Once it draws, the window shows what it started from: the mark.
    long marked_shown = 0;
    for (int y = marked.y; y < marked.y + marked.height; ++y)
        for (int x = marked.x; x < marked.x + marked.width; ++x) marked_shown += now.at(x, y) == mark;
    EXPECT_GT(marked_shown, marked.width * marked.height / 2)
        << "the small monitor's window did not start from its part of the desktop";
    std::this_thread::sleep_for(1s);
    now = client->screenshot();
    EXPECT_EQ(changed(before, now, unseen), 0) << "pixels drawn where no monitor shows them";
    EXPECT_TRUE(saver.running());
}

}  // namespace
}  // namespace mokemoke::qt::xtest

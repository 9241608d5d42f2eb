// How the full-screen saver keeps its window live and its picture whole:
// a record whose ticks take minutes still lets input end it at once, and
// what another window covered is painted again from the saver's picture.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "x_harness.h"
#include "support/guard_skip.h"

namespace mokemoke::qt::xtest {
namespace {

const std::string saver_title = "もけもけポルメナ光線";

// A ray that creeps (15 pixels a second) about the centre, so that it
// never repaints a covered corner by drawing there.
void creeping_ray(RayStyle& s) {
    s.steps_per_tick = 1;
    s.speed = 1.0f;
    s.speed_change_chance = 0.0f;
}

// How many pixels of `area` in `shot` are `colour`.
long pixels_of(const Image& shot, const Geometry& area, std::uint32_t colour) {
    long n = 0;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x) n += shot.at(x, y) == colour;
    return n;
}

class SaverFrames : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.started()) << "Xvfb did not start";
        ASSERT_TRUE(client.connected());
        if (run_command({"sh", "-c", "command -v xdotool >/dev/null"}, {}) != 0)
            MM_GUARD_SKIP("xdotool is not installed");
    }

    // Starts "/s" with `options` and waits until it is shown and the ray
    // has changed more than `pixels` pixels of the screen.
    Process start_saver(long pixels, std::vector<std::string> options = {}) {
        const Image before = client.screenshot();
        options.insert(options.begin(), "/s");
        Process saver = rig.start(server.display(), options);
        EXPECT_TRUE(wait_until(
            [&] {
                if (!saver.running()) return true;
                if (client.find_viewable(saver_title).empty()) return false;
                const Image now = client.screenshot();
                long changed = 0;
                for (std::size_t i = 0; i < now.pixels.size() && i < before.pixels.size(); ++i)
                    changed += (now.pixels[i] & 0xFFFFFFu) != (before.pixels[i] & 0xFFFFFFu);
                return changed > pixels;
            },
            10s))
            << "the ray never drew";
        EXPECT_TRUE(saver.running()) << log();
        return saver;
    }

    std::string log() const {
        std::ifstream in(rig.folder() / "output.log");
        return "program output:\n" + std::string(std::istreambuf_iterator<char>(in), {});
    }

    XServer server;
    XClient client{server.display()};
    SaverRig rig;
};

TEST_F(SaverFrames, InputEndsTheSaverAtOnceWhileATickTakesMinutes) {
    // 65536 steps a tick, each painting four copies of a pen wider than
    // the screen: one tick is minutes of work, and none has finished when
    // the input comes.
    write_style(rig.settings_file(), [](RayStyle& s) {
        s.steps_per_tick = 65536;
        s.pen_width = 2147483647;
        s.mirror_x = s.mirror_y = s.mirror_origin = 1;
    });
    const struct {
        const char* name;
        std::vector<std::string> input;
        std::vector<std::string> options;
        std::chrono::milliseconds after{0};  // from the first picture to the input
    } cases[] = {
        {"key", {"key", "a"}, {}},
        {"click", {"click", "1"}, {}},
        {"jump", {"mousemove", "600", "400"}, {}},
        // One wake-up a second, the input in the middle of the next: the
        // walker still takes only part of a screen's frame from each.
        {"key at one tick a second", {"key", "a"}, {"--ticks-per-second", "1"}, 300ms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(rig.xdotool(server.display(), {"mousemove", "320", "240"}), 0);
        Process saver = start_saver(640L * 480 / 2, c.options);
        std::this_thread::sleep_for(c.after);
        ASSERT_EQ(rig.xdotool(server.display(), c.input), 0);
        // The window goes within 100 ms; the process may take longer to
        // end (the sanitizers' leak check runs at exit).
        EXPECT_TRUE(wait_until([&] { return client.find_viewable(saver_title).empty(); }, 100ms))
            << "still shown 100 ms after the input";
        EXPECT_EQ(saver.wait_exit(5s), std::optional<int>(0)) << log();
    }
}

TEST_F(SaverFrames, WhatAnotherWindowCoveredIsPaintedAgain) {
    client.create_window(client.root(), {0, 0, 640, 480}, 0x3366CC);
    write_style(rig.settings_file(), creeping_ray);
    Process saver = start_saver(50);

    // A window over the saver, then gone: the server leaves its pixels
    // until the saver paints that part again.
    const Geometry corner{20, 20, 150, 100};
    const std::uint32_t cover = client.create_window(client.root(), corner, 0xFF00FF);
    client.destroy_window(cover);
    long magenta = 0, desktop = 0;
    EXPECT_TRUE(wait_until(
        [&] {
            const Image shot = client.screenshot();
            magenta = pixels_of(shot, corner, 0xFF00FFu);
            desktop = pixels_of(shot, corner, 0x3366CCu);
            return magenta == 0;
        },
        2s))
        << magenta << " pixels of the covering window left";
    // The snapshot shows there again.
    EXPECT_EQ(desktop, 150L * 100);
    EXPECT_TRUE(saver.running()) << log();
}

// Free huge pages, from /proc/meminfo.
long free_huge_pages() {
    std::ifstream in("/proc/meminfo");
    for (std::string key; in >> key;) {
        long value = 0;
        in >> value;
        if (key == "HugePages_Free:") return value;
        in.ignore(1 << 10, '\n');
    }
    return 0;
}

// The page size of the saver's huge-page surface file, in kB; 0 when it has none.
long surface_page_kb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
    bool in_surface = false;
    for (std::string line; std::getline(in, line);) {
        if (line.find("memfd:mokemoke-surface") != std::string::npos) in_surface = true;
        else if (in_surface && line.rfind("KernelPageSize:", 0) == 0)
            return std::stol(line.substr(std::string("KernelPageSize:").size()));
    }
    return 0;
}

// Where the administrator has set huge pages aside, a screen-sized surface
// lives in them, and the server shows it as it shows any other. Over TCP no
// file can be passed: the saver then runs from ordinary memory.
TEST(SaverOnHugePages, TheSurfaceLiesOnThemAndIsShownTheSame) {
    // 1024 x 768 x 4 bytes need two 2 MB pages; a spare one for the check.
    if (free_huge_pages() < 3) GTEST_SKIP() << "no huge pages set aside (vm.nr_hugepages)";
    XServer server(1024, 768, true);
    ASSERT_TRUE(server.started()) << "Xvfb did not start";
    XClient client(server.display());
    ASSERT_TRUE(client.connected());
    client.create_window(client.root(), {0, 0, 1024, 768}, 0x3366CC);
    struct Case {
        std::string display;
        long page_kb;
    };
    for (const Case& c : {Case{server.display(), 2048}, Case{server.display_over_tcp(), 0}}) {
        SCOPED_TRACE(c.display);
        SaverRig rig;
        write_style(rig.settings_file(), creeping_ray);
        Process saver = rig.start(c.display, {"/s"});
        ASSERT_TRUE(wait_until([&] { return !saver.running() || !client.find_viewable(saver_title).empty(); }, 10s));
        ASSERT_TRUE(saver.running());
        EXPECT_EQ(surface_page_kb(saver.pid()), c.page_kb);

        // The desktop's picture, from the saver's memory, where the ray is not.
        const Geometry corner{900, 20, 100, 100};
        const std::uint32_t cover = client.create_window(client.root(), corner, 0xFF00FF);
        client.destroy_window(cover);
        long desktop = 0;
        EXPECT_TRUE(wait_until(
            [&] {
                desktop = pixels_of(client.screenshot(), corner, 0x3366CCu);
                return desktop == 100L * 100;
            },
            2s))
            << desktop << " of 10000 pixels show the desktop";
        EXPECT_TRUE(saver.running());
        saver.signal(SIGTERM);
        EXPECT_EQ(saver.wait_exit(3s), 0);
    }
}

// The counts scripts/measure-saver reads: written while the saver runs, and
// once more when it ends.
TEST_F(SaverFrames, TheMeasurementFileCountsTicksAndFramesWhileItRunsAndAtTheEnd) {
    const std::filesystem::path file = rig.folder() / "measure";
    std::vector<std::string> environment = rig.environment(server.display());
    environment.push_back("MOKEMOKE_MEASURE_FILE=" + file.string());
    Process saver({rig.program().string(), "/s"}, environment, rig.folder() / "output.log");
    struct Counts {
        double time = 0;
        unsigned long long ticks = 0, frames = 0;
    };
    const auto read = [&]() -> std::optional<Counts> {
        std::ifstream in(file);
        std::string time_word, ticks_word, frames_word;
        Counts c;
        if (!(in >> time_word >> c.time >> ticks_word >> c.ticks >> frames_word >> c.frames)) return std::nullopt;
        if (time_word != "time" || ticks_word != "ticks" || frames_word != "frames") return std::nullopt;
        return c;
    };
    std::optional<Counts> first;
    ASSERT_TRUE(wait_until([&] { return (first = read()) && first->frames > 0 && first->ticks > 0; }, 10s)) << log();
    std::optional<Counts> later;
    ASSERT_TRUE(wait_until([&] { return (later = read()) && later->time > first->time; }, 5s)) << "never rewritten";
    EXPECT_GT(later->ticks, first->ticks);
    EXPECT_GT(later->frames, first->frames);
    EXPECT_GE(later->time - first->time, 0.9) << "about once a second";

    saver.signal(SIGTERM);
    EXPECT_EQ(saver.wait_exit(3s), 0);
    const std::optional<Counts> last = read();
    ASSERT_TRUE(last);
    EXPECT_GE(last->ticks, later->ticks);
    EXPECT_GE(last->time, later->time);
}

}  // namespace
}  // namespace mokemoke::qt::xtest

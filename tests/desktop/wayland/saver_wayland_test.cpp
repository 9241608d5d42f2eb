// The program in a Wayland session: a private headless Weston with its
// desktop shell and panel, and no X display at all. The dialog and --window
// start as ordinary windows; /s is full screen above the panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>

#include "settings/ray_style.h"
#include "weston_harness.h"

namespace mokemoke::xtest {
namespace {

namespace fs = std::filesystem;

constexpr int output_width = 800;
constexpr int output_height = 600;
// R2_NOP: the ray draws nothing, so the saver's window stays the black it
// starts with (there is no desktop picture to start from on Wayland).
constexpr std::int32_t draws_nothing = 11;

std::size_t black_pixels(const Image& image) {
    std::size_t n = 0;
    for (const std::uint32_t p : image.pixels) n += (p & 0xFFFFFFu) == 0;
    return n;
}

std::size_t changed_pixels(const Image& now, const Image& before) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < now.pixels.size() && i < before.pixels.size(); ++i)
        n += ((now.pixels[i] ^ before.pixels[i]) & 0xFFFFFFu) != 0;
    return n;
}

class SaverOnWayland : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(weston.started()) << "Weston did not start";
        desktop = weston.screenshot();
        ASSERT_TRUE(desktop);
        ASSERT_EQ(desktop->width, output_width);
        write_style(rig.settings_file(), [](RayStyle& s) { s.draw_mode = draws_nothing; });
    }

    Process start(const std::vector<std::string>& args) const {
        std::vector<std::string> argv{rig.program().string()};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<std::string> env;
        // The rig's folders, without its X display and platform.
        for (const std::string& e : rig.environment(""))
            if (e.rfind("DISPLAY=", 0) != 0 && e.rfind("QT_QPA_PLATFORM=", 0) != 0) env.push_back(e);
        env.push_back("WAYLAND_DISPLAY=" + weston.socket());
        env.push_back("XDG_SESSION_TYPE=wayland");
        return Process(argv, env, rig.folder() / "output.log");
    }

    // Waits until a screenshot satisfies `shows`, while `program` runs.
    bool wait_for_picture(Process& program, const std::function<bool(const Image&)>& shows) {
        bool seen = false;
        wait_until(
            [&] {
                if (!program.running()) return true;
                const auto shot = weston.screenshot();
                seen = shot && shows(*shot);
                return seen;
            },
            15s);
        return seen && program.running();
    }

    // SIGTERM ends it cleanly.
    void expect_clean_end(Process& program) {
        program.signal(SIGTERM);
        EXPECT_EQ(program.wait_exit(5s), std::optional<int>(0));
    }

    Weston weston{output_width, output_height};
    SaverRig rig;
    std::optional<Image> desktop;
};

TEST_F(SaverOnWayland, TheFullScreenSaverCoversTheWholeOutputAboveThePanel) {
    // The panel is on the desktop before the saver starts: its top rows are
    // not black.
    std::size_t panel_black = 0;
    for (int x = 0; x < output_width; ++x) panel_black += desktop->at(x, 5) == 0;
    ASSERT_LT(panel_black, output_width / 2u);

    Process saver = start({"/s"});
    EXPECT_TRUE(wait_for_picture(saver, [](const Image& shot) {
        return black_pixels(shot) == shot.pixels.size();
    })) << "no screenshot was the saver's black over the whole output";
    expect_clean_end(saver);
}

TEST_F(SaverOnWayland, InAWindowItIsAWindowOfItsOwn) {
    Process window = start({"--window"});
    // 60 % of the output each way, black inside; the rest is the desktop.
    const std::size_t area = static_cast<std::size_t>(output_width * 0.6) * static_cast<std::size_t>(output_height * 0.6);
    const std::size_t desktop_black = black_pixels(*desktop);
    EXPECT_TRUE(wait_for_picture(window, [&](const Image& shot) {
        const std::size_t black = black_pixels(shot) - std::min(black_pixels(shot), desktop_black);
        return black >= area * 9 / 10 && black <= area * 11 / 10;
    })) << "no screenshot showed the black window";
    expect_clean_end(window);
}

TEST_F(SaverOnWayland, TheDialogOpens) {
    Process dialog = start({});
    // The dialog is larger than 600 x 400 logical pixels.
    EXPECT_TRUE(wait_for_picture(dialog, [&](const Image& shot) { return changed_pixels(shot, *desktop) > 200'000; }))
        << "no screenshot showed the dialog";
    expect_clean_end(dialog);
}

}  // namespace
}  // namespace mokemoke::xtest

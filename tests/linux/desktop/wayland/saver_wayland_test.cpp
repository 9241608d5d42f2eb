// The program in a Wayland session, with no X display at all: under a
// private headless Weston with its desktop shell and panel, the dialog and
// --window start as ordinary windows and /s is full screen above the panel;
// under sway, an idle daemon starts it as the manual says, full screen, and
// a key ends it.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/settings/ray_style.h"
#include "sway_harness.h"
#include "weston_harness.h"

namespace mokemoke::qt::xtest {
namespace {

namespace fs = std::filesystem;

constexpr int output_width = 800;
constexpr int output_height = 600;
// R2_NOP: the ray draws nothing, so the saver's window stays the black it
// starts with (there is no desktop picture to start from on Wayland).
constexpr std::int32_t draws_nothing = 11;

const std::string saver_title = "もけもけポルメナ光線";

// The rig's folders, without its X display and platform. The leak
// suppressions are copied into the rig, which a client running as another
// user can read.
std::vector<std::string> wayland_environment(const SaverRig& rig) {
    std::vector<std::string> env;
    for (const std::string& e : rig.environment(""))
        if (e.rfind("DISPLAY=", 0) != 0 && e.rfind("QT_QPA_PLATFORM=", 0) != 0 && e.rfind("LSAN_OPTIONS=", 0) != 0)
            env.push_back(e);
    const fs::path suppressions = rig.folder() / "lsan.supp";
    fs::copy_file(fs::path(MM_TEST_DATA_DIR) / "linux/desktop/wayland/lsan.supp", suppressions,
                  fs::copy_options::overwrite_existing);
    env.push_back("LSAN_OPTIONS=fast_unwind_on_malloc=0:suppressions=" + suppressions.string());
    env.push_back("XDG_SESSION_TYPE=wayland");
    return env;
}

std::size_t pixels_of(const Image& image, std::uint32_t rgb) {
    std::size_t n = 0;
    for (const std::uint32_t p : image.pixels) n += (p & 0xFFFFFFu) == rgb;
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
        std::vector<std::string> env = wayland_environment(rig);
        env.push_back("WAYLAND_DISPLAY=" + weston.socket());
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
        EXPECT_EQ(program.wait_exit(5s), std::optional<int>(0))
            << "signal " << program.killed_by() << "; its output:\n" << output();
    }

    std::string output() const {
        std::ifstream in(rig.folder() / "output.log", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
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
        return pixels_of(shot, 0) == shot.pixels.size();
    })) << "no screenshot was the saver's black over the whole output";
    expect_clean_end(saver);
}

TEST_F(SaverOnWayland, InAWindowItIsAWindowOfItsOwn) {
    Process window = start({"--window"});
    // 60 % of the output each way, black inside; the rest is the desktop.
    const std::size_t area = static_cast<std::size_t>(output_width * 0.6) * static_cast<std::size_t>(output_height * 0.6);
    const std::size_t desktop_black = pixels_of(*desktop, 0);
    EXPECT_TRUE(wait_for_picture(window, [&](const Image& shot) {
        const std::size_t black = pixels_of(shot, 0) - std::min(pixels_of(shot, 0), desktop_black);
        return black >= area * 9 / 10 && black <= area * 11 / 10;
    })) << "no screenshot showed the black window";
    expect_clean_end(window);
}

TEST_F(SaverOnWayland, TheDialogOpens) {
    // The dialog's face, about 600 x 400 pixels of the toolkit's window
    // colour, which the desktop does not show.
    constexpr std::uint32_t window_colour = 0xEFEFEF;
    ASSERT_LT(pixels_of(*desktop, window_colour), 1000u);
    Process dialog = start({});
    EXPECT_TRUE(wait_for_picture(dialog, [&](const Image& shot) { return pixels_of(shot, window_colour) > 150'000; }))
        << "no screenshot showed the dialog";
    expect_clean_end(dialog);
}

TEST(SaverUnderSway, SwayidleStartsItFullScreenAboveTheBarAndAKeyEndsIt) {
    Sway sway(output_width, output_height);
    ASSERT_TRUE(sway.started()) << "sway did not start";
    SaverRig rig;
    const std::vector<std::string> env = wayland_environment(rig);
    // The clients may run as another user: everything they read is theirs.
    give_to_client_user(rig.folder());

    // The manual's command, with a second of idle time.
    Process idle = sway.start({"swayidle", "-w", "timeout", "1", rig.program().string() + " /s"}, env,
                              rig.folder() / "output.log");
    std::optional<QJsonObject> saver;
    wait_until(
        [&] {
            if (!idle.running()) return true;
            if (const auto tree = sway.tree())
                for (const QJsonObject& w : windows_named(*tree, saver_title)) {
                    const QJsonObject rect = w.value("rect").toObject();
                    if (w.value("fullscreen_mode").toInt() == 1 && rect.value("y").toInt() == 0 &&
                        rect.value("width").toInt() == output_width && rect.value("height").toInt() == output_height)
                        saver = w;
                }
            return saver.has_value();
        },
        20s);
    ASSERT_TRUE(saver) << "swayidle started no full-screen saver";

    // It has the keyboard without a grab, and a key ends it. The key comes
    // from a virtual keyboard that each wtype makes; wtype waits a moment so
    // that the saver has heard of the keyboard before the key, and a key lost
    // all the same on a busy machine is typed again.
    bool ended = false;
    for (int attempt = 0; attempt < 4 && !ended; ++attempt) {
        Process key = sway.start({"wtype", "-s", "300", "-k", "a"}, {});
        EXPECT_EQ(key.wait_exit(5s), std::optional<int>(0));
        ended = wait_until(
            [&] {
                const auto tree = sway.tree();
                return tree && windows_named(*tree, saver_title).empty();
            },
            2s);
    }
    EXPECT_TRUE(ended) << "a key did not end the saver";
    if (!ended) ::kill(static_cast<pid_t>(saver->value("pid").toInt()), SIGKILL);
}

}  // namespace
}  // namespace mokemoke::qt::xtest

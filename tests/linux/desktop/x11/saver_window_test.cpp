// The program's windows on a real X server: the full-screen saver over its
// snapshot, the input that ends it, the single instance, the preview inside
// a host window, the dialog mode, the unknown letter, the password prompt and
// the hack inside a window given by id.
#include <gtest/gtest.h>

#include <csignal>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <utility>

#include <unistd.h>

#include "linux/desktop/desktop_settings.h"
#include "core/settings/settings_file.h"
#include "x_harness.h"
#include "support/guard_skip.h"

namespace mokemoke::qt::xtest {
namespace {

namespace fs = std::filesystem;

const std::string saver_title = "もけもけポルメナ光線";
const std::string preview_title = "もけもけプレビュー";

std::string test_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool have_tool(const std::string& name) {
    return run_command({"sh", "-c", "command -v " + name + " >/dev/null"}, {}) == 0;
}

class SaverOnX : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.started()) << "Xvfb did not start";
        ASSERT_TRUE(client.connected());
        if (!have_tool("xdotool")) MM_GUARD_SKIP("xdotool is not installed");
        fs::create_directories(MM_TEST_OUTPUT_DIR);
    }

    // The one viewable full-screen saver window, once it has been painted.
    std::optional<std::uint32_t> wait_for_saver(Process& saver) {
        std::optional<std::uint32_t> found;
        wait_until(
            [&] {
                for (const auto w : client.find_viewable(saver_title)) {
                    const auto g = client.geometry(w);
                    if (g && g->width == 640 && g->height == 480) found = w;
                }
                return found.has_value() || !saver.running();
            },
            10s);
        return found;
    }

    // The preview's viewable child window of HOST, once it shows.
    std::optional<std::uint32_t> wait_for_preview(std::uint32_t host, Process& preview) {
        std::optional<std::uint32_t> found;
        wait_until(
            [&] {
                for (const auto w : client.children(host))
                    if (client.viewable(w) && client.title(w) == preview_title) found = w;
                return found.has_value() || !preview.running();
            },
            10s);
        return found;
    }

    // Starts "/s" and waits until its window shows and the ray has drawn on
    // it, so that its event loop runs; fails the test if not.
    Process start_saver(const std::vector<std::string>& args = {"/s"}) {
        const Image before = client.screenshot();
        Process saver = rig.start(server.display(), args);
        EXPECT_TRUE(wait_for_saver(saver)) << log();
        EXPECT_TRUE(wait_until(
            [&] {
                const Image now = client.screenshot();
                long changed = 0;
                for (std::size_t i = 0; i < now.pixels.size() && i < before.pixels.size(); ++i)
                    changed += (now.pixels[i] & 0xFFFFFFu) != (before.pixels[i] & 0xFFFFFFu);
                return changed > 100 || !saver.running();
            },
            5s))
            << "the ray never drew";
        return saver;
    }

    std::string log() const {
        std::ifstream in(rig.folder() / "output.log");
        return "program output:\n" + std::string(std::istreambuf_iterator<char>(in), {});
    }

    int xdotool(const std::vector<std::string>& args) { return rig.xdotool(server.display(), args); }

    // Slow enough that most of a screen stays untouched for a second.
    void write_slow_style(std::int32_t mouse_sensitivity = 0) {
        write_style(rig.settings_file(), [&](RayStyle& s) {
            s.steps_per_tick = 1;
            s.mouse_sensitivity = mouse_sensitivity;
        });
    }

    XServer server;
    XClient client{server.display()};
    SaverRig rig;
};

TEST_F(SaverOnX, FullScreenStartsFromTheSnapshotAndDrawsOverIt) {
    // The desktop: two coloured halves the saver must copy in place.
    client.create_window(client.root(), {0, 0, 320, 480}, 0x3366CC);
    client.create_window(client.root(), {320, 0, 320, 480}, 0xCC6633);
    write_slow_style();
    Process saver = start_saver();

    Image shot;
    long kept = 0, changed = 0;
    const bool drawn = wait_until(
        [&] {
            shot = client.screenshot();
            kept = changed = 0;
            for (int y = 0; y < shot.height; ++y)
                for (int x = 0; x < shot.width; ++x)
                    (shot.at(x, y) == (x < 320 ? 0x3366CCu : 0xCC6633u) ? kept : changed)++;
            return changed > 500;
        },
        5s);
    EXPECT_TRUE(drawn) << "the ray never drew over the snapshot";
    // Most of the screen still shows the desktop where it was.
    EXPECT_GT(kept, 640L * 480 / 2) << "changed " << changed;
    EXPECT_TRUE(saver.running()) << log();
}

TEST_F(SaverOnX, KeyClickOrJumpEndsTheSaverWithStatusZero) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> input;
    };
    const Case cases[] = {
        {"key", {{"key", "a"}}},
        {"click", {{"click", "1"}}},
        {"jump", {{"mousemove", "600", "400"}}},
    };
    write_slow_style();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        xdotool({"mousemove", "320", "240"});
        Process saver = start_saver();
        for (const auto& command : c.input) EXPECT_EQ(xdotool(command), 0);
        EXPECT_EQ(saver.wait_exit(5s), std::optional<int>(0)) << log();
    }
}

// --window, on a desktop: the pointer crossing it does not end it; a key, a
// click or the close button does.
TEST_F(SaverOnX, WindowedSaverEndsOnAKeyAClickOrCloseButNotOnThePointerCrossingIt) {
    write_slow_style();
    struct Case {
        const char* name;
        std::function<void(std::uint32_t window)> end;
    };
    const Case cases[] = {
        {"key", [&](std::uint32_t w) {
             xdotool({"windowfocus", "--sync", std::to_string(w)});
             xdotool({"key", "a"});
         }},
        {"click", [&](std::uint32_t) { xdotool({"click", "1"}); }},
        {"close", [&](std::uint32_t w) { client.request_close(w); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        xdotool({"mousemove", "630", "470"});
        Process saver = rig.start(server.display(), {"--window"});
        const std::uint32_t window = wait_for_window(client, saver, saver_title);
        ASSERT_NE(window, 0u) << log();
        const auto g = client.geometry(window);
        ASSERT_TRUE(g);
        // Into it, across it in jumps far beyond the tolerance, and out again.
        for (const auto& [x, y] : {std::pair{g->x + 5, g->y + 5}, std::pair{g->x + g->width - 5, g->y + g->height - 5},
                                   std::pair{g->x + 5, g->y + g->height - 5}, std::pair{630, 470}}) {
            ASSERT_EQ(xdotool({"mousemove", std::to_string(x), std::to_string(y)}), 0);
            std::this_thread::sleep_for(30ms);
        }
        EXPECT_FALSE(saver.wait_exit(500ms)) << "the pointer crossing it ended it";
        if (std::string(c.name) == "click")
            xdotool({"mousemove", std::to_string(g->x + g->width / 2), std::to_string(g->y + g->height / 2)});
        c.end(window);
        EXPECT_EQ(saver.wait_exit(5s), std::optional<int>(0)) << log();
    }
}

TEST_F(SaverOnX, SlowDriftWithinTheToleranceDoesNotEndItButAJumpDoes) {
    write_slow_style(3);  // 30 pixels
    xdotool({"mousemove", "100", "100"});
    Process saver = start_saver();
    for (int i = 1; i <= 25; ++i) {
        const std::string at = std::to_string(100 + i * 10);
        ASSERT_EQ(xdotool({"mousemove", at, at}), 0);
        std::this_thread::sleep_for(30ms);  // one event per step, not merged into a jump
    }
    // A last bounded look: still running after every event has arrived.
    EXPECT_FALSE(saver.wait_exit(500ms)) << "ended by a drift of 10-pixel steps";
    xdotool({"mousemove", "350", "320"});  // 30 pixels back in y: at the tolerance
    EXPECT_FALSE(saver.wait_exit(500ms)) << "ended by a move of exactly the tolerance";
    xdotool({"mousemove", "350", "380"});  // 80 pixels in y
    EXPECT_EQ(saver.wait_exit(5s), std::optional<int>(0)) << log();
}

// One jump beyond the tolerance, at whatever moment of the walk it comes,
// ends the saver. The walker's ring slot comes back to 0 every trail_length
// steps; with the ring a whole number of ticks long it is 0 between those
// ticks, where a jump used to count as a first move and was missed.
TEST_F(SaverOnX, EveryJumpBeyondTheToleranceEndsTheSaver) {
    struct Case {
        std::int32_t trail_length;
        int runs;
    };
    // 32 steps a tick: slot 0 between every tick, every other tick, every 16th.
    const Case cases[] = {{32, 4}, {64, 4}, {512, 8}};
    for (const Case& c : cases) {
        write_style(rig.settings_file(), [&](RayStyle& s) {
            s.mouse_sensitivity = 5;  // 50 pixels
            s.trail_length = c.trail_length;
        });
        for (int run = 0; run < c.runs; ++run) {
            SCOPED_TRACE("trail_length " + std::to_string(c.trail_length) + ", run " + std::to_string(run));
            xdotool({"mousemove", "320", "240"});
            Process saver = start_saver();
            // Spread the jumps over the ticks.
            std::this_thread::sleep_for(std::chrono::milliseconds(run * 23 % 100));
            ASSERT_EQ(xdotool({"mousemove_relative", "100", "0"}), 0);
            ASSERT_EQ(saver.wait_exit(3s), std::optional<int>(0)) << "a 100-pixel jump was missed\n" << log();
        }
    }
}

TEST_F(SaverOnX, ASecondStartEndsAtOnceWhileTheSaverRuns) {
    write_slow_style();
    Process saver = start_saver();
    for (const char* letters : {"/s", "/c", "/a", "/p 1234"}) {
        SCOPED_TRACE(letters);
        Process second = rig.start(server.display(), {letters});
        EXPECT_EQ(second.wait_exit(5s), std::optional<int>(0));
    }
    EXPECT_EQ(client.find_viewable(saver_title).size(), 1u);
    EXPECT_TRUE(saver.running());
}

// Without a runtime folder the lock is in the cache folder; only without any
// lock do two savers run, and then the user is told.
TEST_F(SaverOnX, WithoutARuntimeFolderTheLockIsInTheCacheAndAMissingLockIsReported) {
    write_slow_style();
    const auto environment_with_cache = [&](const fs::path& cache) {
        std::vector<std::string> environment;
        for (const std::string& entry : rig.environment(server.display()))
            if (!entry.starts_with("XDG_RUNTIME_DIR=")) environment.push_back(entry);
        environment.push_back("XDG_RUNTIME_DIR=");
        environment.push_back("XDG_CACHE_HOME=" + cache.string());
        return environment;
    };
    const auto start = [&](const fs::path& cache) {
        return Process({rig.program().string(), "/s"}, environment_with_cache(cache), rig.folder() / "output.log");
    };

    Process first = start(rig.folder() / "cache");
    ASSERT_TRUE(wait_for_saver(first)) << log();
    Process second = start(rig.folder() / "cache");
    EXPECT_EQ(second.wait_exit(5s), std::optional<int>(0)) << log();
    EXPECT_TRUE(first.running());
    EXPECT_EQ(log().find("lock"), std::string::npos) << log();
    first = Process();

    // A cache folder others can enter holds no lock.
    const fs::path open_cache = rig.folder() / "open-cache";
    fs::create_directories(open_cache / "mokemoke");
    fs::permissions(open_cache / "mokemoke", fs::perms::owner_all | fs::perms::group_read |
                                                  fs::perms::group_exec | fs::perms::others_read |
                                                  fs::perms::others_exec);
    Process unlocked = start(open_cache);
    ASSERT_TRUE(wait_for_saver(unlocked)) << log();
    EXPECT_TRUE(wait_until([&] { return log().find("single-instance lock") != std::string::npos; }, 2s))
        << log();
}

TEST_F(SaverOnX, DialogModeHoldsTheHiddenSaverWindowBehindTheDialog) {
    Process dialog = rig.start(server.display(), {"/c"});
    ASSERT_TRUE(wait_until([&] { return !client.find_viewable("　 もけもけ! ポルメナ光線 95").empty(); }, 10s))
        << log();
    // The saver window exists but is not shown...
    EXPECT_TRUE(client.find_viewable(saver_title).empty());
    // ...and it still counts as a running instance.
    Process second = rig.start(server.display(), {"/s"});
    EXPECT_EQ(second.wait_exit(5s), std::optional<int>(0));
    EXPECT_TRUE(client.find_viewable(saver_title).empty());
    dialog.signal(SIGTERM);
    EXPECT_EQ(dialog.wait_exit(3s), std::optional<int>(0)) << log();
}

TEST_F(SaverOnX, UnknownLetterEndsAtOnceAfterCreatingTheSettingsFile) {
    ASSERT_FALSE(fs::exists(rig.settings_file()));
    Process run = rig.start(server.display(), {"/x"});
    EXPECT_EQ(run.wait_exit(5s), std::optional<int>(0)) << log();
    EXPECT_TRUE(fs::exists(rig.settings_file()));
    EXPECT_TRUE(client.find_viewable(saver_title).empty());
}

// Password settings that others could write are ignored, and the user is told
// rather than finding the saver unlocked.
TEST_F(SaverOnX, IgnoredPasswordSettingsAreReported) {
    const DesktopSettingsFile desktop{rig.desktop_settings()};
    ASSERT_TRUE(write_password_flag(desktop, true));
    Process clean = rig.start(server.display(), {"/x"});
    ASSERT_EQ(clean.wait_exit(5s), std::optional<int>(0)) << log();
    EXPECT_EQ(log().find("ignored"), std::string::npos) << log();

    fs::permissions(rig.desktop_settings(), fs::perms::group_write, fs::perm_options::add);
    Process shared = rig.start(server.display(), {"/x"});
    ASSERT_EQ(shared.wait_exit(5s), std::optional<int>(0)) << log();
    EXPECT_NE(log().find("password settings in " + rig.desktop_settings().string() + " are ignored"),
              std::string::npos)
        << log();
}

TEST_F(SaverOnX, PreviewFillsItsHostFollowsItAndEndsWithIt) {
    const std::uint32_t host = client.create_window(client.root(), {50, 40, 152, 112}, 0x000000);
    Process preview = rig.start(server.display(), {"/p", std::to_string(host)});
    const auto child = wait_for_preview(host, preview);
    ASSERT_TRUE(child) << log();
    const auto g = client.geometry(*child);
    ASSERT_TRUE(g);
    EXPECT_EQ((std::array{g->x, g->y, g->width, g->height}), (std::array{0, 0, 152, 112}));
    // The desktop colour shows where the ray has not been.
    EXPECT_TRUE(wait_until(
        [&] {
            const Image shot = client.screenshot();
            long teal = 0;
            for (int y = 40; y < 152; ++y)
                for (int x = 50; x < 202; ++x) teal += shot.at(x, y) == 0x008080u;
            return teal > 1000;
        },
        5s));

    // Input on the preview does nothing.
    xdotool({"mousemove", "100", "90"});
    xdotool({"click", "1"});
    xdotool({"key", "a"});
    xdotool({"mousemove", "180", "130"});

    client.resize_window(host, 300, 200);
    EXPECT_TRUE(wait_until(
        [&] {
            const auto now = client.geometry(*child);
            return now && now->width == 300 && now->height == 200;
        },
        5s));
    EXPECT_TRUE(preview.running()) << log();

    client.destroy_window(host);
    EXPECT_EQ(preview.wait_exit(2s), std::optional<int>(0)) << log();
}

// Installed in a system folder: OK in the dialog saves into the user's own
// file, which started as a copy of the administrator's default set.
TEST_F(SaverOnX, OnASharedInstallOkSavesIntoTheUsersOwnFile) {
    if (::geteuid() != 0) MM_GUARD_SKIP("needs root to run the program as another user");
    if (!have_tool("setpriv")) MM_GUARD_SKIP("setpriv is not installed");
    constexpr unsigned nobody = 65534;
    // Root's folder and program, readable by all; the user's own folders.
    fs::permissions(rig.folder(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(rig.program(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
    for (const char* own : {"config", "run"}) {
        fs::create_directories(rig.folder() / own);
        ASSERT_EQ(::chown((rig.folder() / own).c_str(), nobody, nobody), 0);
    }
    // "50.0" reads as 50 and is written back as "50": the save shows.
    const std::string seed = "[PRESET]\r\nINDEX=0\r\n[RayStyle]\r\n\x91\xAC\x93x=50.0\r\n";
    fs::create_directories(rig.default_set().parent_path());
    for (const fs::path& folder : {rig.default_set().parent_path().parent_path(), rig.default_set().parent_path()})
        fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    { std::ofstream(rig.default_set(), std::ios::binary) << seed; }

    Process dialog({"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", rig.program().string(), "/c"},
                   rig.environment(server.display()), rig.folder() / "output.log");
    std::uint32_t window = 0;
    ASSERT_TRUE(wait_until(
        [&] {
            const auto found = client.find_viewable("　 もけもけ! ポルメナ光線 95");
            if (!found.empty()) window = found.front();
            return window != 0 || !dialog.running();
        },
        10s))
        << log();
    ASSERT_NE(window, 0u) << log();
    const fs::path own = rig.folder() / "config" / "mokemoke" / "もけもけ光線.ini";
    EXPECT_EQ(test_bytes(own), seed) << "the first use copies the default set";

    // OK lies at 5400, 6480 twips, 915 x 315: its centre in pixels.
    const auto g = client.geometry(window);
    ASSERT_TRUE(g);
    xdotool({"mousemove", std::to_string(g->x + 390), std::to_string(g->y + 442)});
    xdotool({"click", "1"});
    EXPECT_EQ(dialog.wait_exit(5s), std::optional<int>(0)) << log();
    const std::string saved = test_bytes(own);
    EXPECT_NE(saved.find("\x91\xAC\x93x=50\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\x8F\x64\x97\xCD=0\r\n"), std::string::npos) << "all 38 keys written";
    EXPECT_EQ(test_bytes(rig.default_set()), seed) << "the default set was written";
    EXPECT_FALSE(fs::exists(rig.folder() / "もけもけ光線.ini")) << "a file beside the program";
}

// A preview with nowhere to go opens nothing and says why.
TEST_F(SaverOnX, PreviewWithoutAUsableHostEndsWithStatusTwo) {
    const std::uint32_t gone = client.create_window(client.root(), {0, 0, 10, 10}, 0);
    client.destroy_window(gone);
    const std::vector<std::vector<std::string>> requests = {
        {"/p"}, {"/p", "0"}, {"/p", "abc"}, {"/p", "-5"}, {"/p", "0x800006"}, {"/p", std::to_string(gone)},
    };
    for (const auto& request : requests) {
        SCOPED_TRACE(request.size() > 1 ? request[1] : "no host");
        fs::remove(rig.folder() / "output.log");
        Process preview = rig.start(server.display(), request);
        EXPECT_EQ(preview.wait_exit(5s), std::optional<int>(2)) << log();
        EXPECT_TRUE(client.find_viewable(preview_title).empty());
        std::ifstream in(rig.folder() / "output.log");
        std::string first, second;
        EXPECT_TRUE(std::getline(in, first)) << "no message";
        EXPECT_NE(first.find("mokemoke: "), std::string::npos) << first;
        EXPECT_FALSE(std::getline(in, second)) << "more than one line: " << second;
    }
}

// The preview's own window destroyed by someone else (its host stays).
TEST_F(SaverOnX, PreviewEndsWhenItsWindowIsDestroyed) {
    const std::uint32_t host = client.create_window(client.root(), {50, 40, 152, 112}, 0x000000);
    Process preview = rig.start(server.display(), {"/p", std::to_string(host)});
    const auto child = wait_for_preview(host, preview);
    ASSERT_TRUE(child) << log();
    client.destroy_window(*child);
    EXPECT_EQ(preview.wait_exit(2s), std::optional<int>(0)) << log();
}

// "/a" with no number: the desktop's active window owns the dialog.
TEST_F(SaverOnX, PasswordChangeWithoutANumberIsOwnedByTheActiveWindow) {
    const std::uint32_t active = client.create_window(client.root(), {20, 20, 200, 100}, 0x336699);
    client.set_active_window(active);
    Process change = rig.start(server.display(), {"/a"});
    std::uint32_t dialog = 0;
    ASSERT_TRUE(wait_until(
        [&] {
            const auto found = client.find_viewable("もけもけポルメナ光線 - パスワードの変更");
            if (!found.empty()) dialog = found.front();
            return dialog != 0;
        },
        10s))
        << log();
    EXPECT_EQ(client.transient_for(dialog), active);
    change.signal(SIGTERM);
    EXPECT_TRUE(change.wait_exit(3s)) << log();
}

TEST_F(SaverOnX, PasswordPromptRefusesAWrongPasswordAndAcceptsTheRightOne) {
    write_slow_style();
    const DesktopSettingsFile desktop{rig.desktop_settings()};
    ASSERT_TRUE(write_password_flag(desktop, true));
    ASSERT_TRUE(set_password(desktop, "kagi"));
    Process saver = start_saver();

    ASSERT_EQ(xdotool({"key", "a"}), 0);
    // The prompt: a second, small window with the same title.
    std::uint32_t prompt = 0;
    ASSERT_TRUE(wait_until(
        [&] {
            for (const auto w : client.find_viewable(saver_title)) {
                const auto g = client.geometry(w);
                if (g && g->width < 640) prompt = w;
            }
            return prompt != 0;
        },
        5s))
        << log();

    EXPECT_EQ(xdotool({"type", "wrong"}), 0);
    xdotool({"key", "Return"});
    EXPECT_FALSE(saver.wait_exit(1500ms)) << "a wrong password ended the saver";
    EXPECT_TRUE(client.viewable(prompt));

    // After the pause that follows a refusal.
    std::this_thread::sleep_for(1200ms);
    EXPECT_EQ(xdotool({"type", "kagi"}), 0);
    xdotool({"key", "Return"});
    EXPECT_EQ(saver.wait_exit(5s), std::optional<int>(0)) << log();
}

TEST_F(SaverOnX, HackDrawsOverTheScreenshotIgnoresInputAndEndsBySigterm) {
    write_slow_style();
    const std::uint32_t host = client.create_window(client.root(), {0, 0, 640, 480}, 0x000000);
    client.set_screenshot_property(host, 640, 480, 0x22AA44);
    Process hack = rig.start(server.display(), {"--window-id", std::to_string(host)});

    long kept = 0, changed = 0;
    EXPECT_TRUE(wait_until(
        [&] {
            const Image shot = client.screenshot();
            kept = changed = 0;
            for (const std::uint32_t p : shot.pixels) ((p & 0xFFFFFFu) == 0x22AA44u ? kept : changed)++;
            return (kept > 640L * 480 / 2 && changed > 100) || !hack.running();
        },
        5s))
        << "kept " << kept << ", changed " << changed << "\n" << log();

    xdotool({"key", "a"});
    xdotool({"click", "1"});
    xdotool({"mousemove", "10", "10"});
    xdotool({"mousemove", "600", "400"});
    EXPECT_FALSE(hack.wait_exit(500ms)) << "input ended the hack";

    // Cleaned up, then ended by the signal itself, as a host expects of a hack.
    hack.signal(SIGTERM);
    EXPECT_EQ(hack.wait_exit(3s), std::optional<int>(-1)) << log();
    EXPECT_EQ(hack.killed_by(), SIGTERM) << log();
}

// What the server shows of the hack's window anew (uncovered, or grown) is
// drawn again: none of the window's own background is left showing.
TEST_F(SaverOnX, HackDrawsWhatItsWindowShowsAnewAndFollowsItsSize) {
    write_slow_style();
    constexpr std::uint32_t background = 0x0000FF;
    const std::uint32_t host = client.create_window(client.root(), {0, 0, 320, 240}, background);
    client.set_screenshot_property(host, 320, 240, 0x22AA44);
    Process hack = rig.start(server.display(), {"--window-id", std::to_string(host)});
    long left_over = 0, kept = 0;
    const auto all_drawn = [&](int width, int height) {
        return wait_until(
            [&] {
                const Image shot = client.screenshot();
                left_over = kept = 0;
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x) {
                        left_over += shot.at(x, y) == background;
                        kept += shot.at(x, y) == 0x22AA44u;
                    }
                return left_over == 0 || !hack.running();
            },
            5s);
    };
    ASSERT_TRUE(all_drawn(320, 240) && hack.running()) << left_over << " pixels not drawn\n" << log();

    const std::uint32_t cover = client.create_window(client.root(), {40, 40, 100, 100}, 0xFF0000);
    client.sync();
    std::this_thread::sleep_for(200ms);
    client.destroy_window(cover);
    EXPECT_TRUE(all_drawn(320, 240)) << left_over << " pixels of the uncovered part not drawn\n" << log();
    EXPECT_GT(kept, 320L * 240 / 2) << "the picture the ray started from is gone";

    client.resize_window(host, 640, 480);
    EXPECT_TRUE(all_drawn(640, 480)) << left_over << " pixels of the grown window not drawn\n" << log();
    EXPECT_TRUE(hack.running()) << log();
    hack.signal(SIGTERM);
    EXPECT_TRUE(hack.wait_exit(3s)) << log();
}

// A hack's first picture: how many pixels of its host the ray has changed in
// the first frame that shows anything. The preset "wide" draws 100 pixels
// wide over a saved width of 1, slowly enough that a frame shows little more
// than the pen's first dab.
class HackPen : public SaverOnX {
protected:
    void SetUp() override {
        SaverOnX::SetUp();
        write_style(rig.settings_file(), [](RayStyle& s) {
            s.steps_per_tick = 1;
            s.speed = 10;
            s.pen_width = 1;
        });
        RayStyle wide;
        wide.steps_per_tick = 1;
        wide.speed = 10;
        wide.pen_width = 100;
        wide.width_min = wide.width_max = 100;
        ASSERT_TRUE(SettingsFile(rig.settings_file()).save_style(wide, "wide"));
    }

    long first_drawn(Geometry g, const std::vector<std::string>& extra) {
        const std::uint32_t host = client.create_window(client.root(), g, 0x000000);
        std::vector<std::string> args{"--window-id", std::to_string(host)};
        args.insert(args.end(), extra.begin(), extra.end());
        Process hack = rig.start(server.display(), args);
        long changed = 0;
        wait_until(
            [&] {
                const Image shot = client.screenshot();
                changed = 0;
                for (int y = g.y; y < g.y + g.height; ++y)
                    for (int x = g.x; x < g.x + g.width; ++x) changed += shot.at(x, y) != 0;
                return changed > 0 || !hack.running();
            },
            5s);
        EXPECT_TRUE(hack.running()) << log();
        client.destroy_window(host);
        EXPECT_EQ(hack.wait_exit(3s), std::optional<int>(0)) << log();
        return changed;
    }
};

TEST_F(HackPen, ThePresetIsLoadedOverTheSettingsAndASmallWindowIsScaledAsAPreview) {
    // Full size: the preset's 100-pixel pen, a dab of thousands of pixels.
    EXPECT_GT(first_drawn({0, 0, 640, 480}, {"--preset", "wide"}), 3000);
    // A window a preview's size (under a quarter of the screen): 100 / 10 + 1 = 11.
    const long small = first_drawn({100, 100, 200, 150}, {"--preset", "wide"});
    EXPECT_GT(small, 0);
    EXPECT_LT(small, 1000);
    // An unknown preset is reported and the saved settings are drawn.
    const long saved = first_drawn({0, 0, 640, 480}, {"--preset", "nothing"});
    EXPECT_GT(saved, 0);
    EXPECT_LT(saved, 200);
    EXPECT_NE(log().find("no preset named 'nothing'"), std::string::npos) << log();
}

}  // namespace
}  // namespace mokemoke::qt::xtest

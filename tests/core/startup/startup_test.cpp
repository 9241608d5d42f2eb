// The start-up's sequence against real settings files, with a host that
// stands for the desktop: what it loads, what it says and in which order.
#include "core/startup/startup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/files/utf8_path.h"
#include "support/temp_folder.h"

namespace mokemoke {
namespace {

using test::TempFolder;

// Plays the desktop for prepare_start. A test sets its answers before the call, and `asked` shows
// afterwards whether the password question was reached at all.
struct FakeHost final : StartupHost {
    bool running = false;
    std::int16_t flag = 0;
    std::vector<std::string> lines;
    int asked = 0;
    bool saver_running() override { return running; }
    std::int16_t password_flag(std::vector<std::string>& said) override {
        ++asked;
        // Appended, never assigned, because the vector may already hold what the start-up said
        // earlier. The host's lines then keep their place in the sequence.
        said.insert(said.end(), lines.begin(), lines.end());
        return flag;
    }
};

// Shift-JIS keys: 速度 (speed) and 幅 (pen width).
const std::string speed_key = "\x91\xac\x93\x78", width_key = "\x95\x9d";

// Names a settings file directly in the temp folder without creating it, so each test decides what
// is found there: nothing, bytes it wrote, or a folder.
SettingsLocation beside(const TempFolder& dir) { return {dir / utf8_path(settings_file_name), false, std::nullopt}; }

TEST(Startup, AnotherInstanceEndsItBeforeAnythingIsTouched) {
    TempFolder dir;
    FakeHost host;
    host.running = true;
    LaunchRequest request;
    // A start that went on would have to report this preset as missing, so an empty `said` shows
    // that it stopped before the lookup.
    request.preset = "thin";
    const Startup start = prepare_start(request, beside(dir), host);
    EXPECT_FALSE(start.state);
    EXPECT_TRUE(start.said.empty());
    EXPECT_EQ(host.asked, 0);
    // An ordinary first run creates the settings file, so an empty folder proves that the check
    // for a running instance comes before that step.
    EXPECT_TRUE(test::folder_listing(dir.path()).empty());
}

TEST(Startup, TheFirstRunMakesTheFileAndTheStateCarriesTheRequest) {
    TempFolder dir;
    FakeHost host;
    // Differs from the fake's default of 0, so the 1 found in the state below can only have come
    // through the host.
    host.flag = 1;
    LaunchRequest request;
    request.seed = 0x10;
    const Startup start = prepare_start(request, beside(dir), host);
    ASSERT_TRUE(start.state);
    EXPECT_TRUE(start.said.empty());
    EXPECT_EQ(start.state->settings_file, dir / utf8_path(settings_file_name));
    EXPECT_FALSE(start.state->settings_unwritable);
    EXPECT_EQ(start.state->password_protected, 1);
    EXPECT_EQ(start.state->seed, 0x10u);
    EXPECT_EQ(start.state->style, RayStyle{});
    // The raw bytes are searched, which shows that the new file already holds a style section and
    // was not merely created empty.
    EXPECT_NE(test::read_bytes(dir / utf8_path(settings_file_name)).find("[RayStyle]"), std::string::npos);
}

TEST(Startup, APresetIsLoadedOverTheSavedSettingsOrSaidToBeMissing) {
    TempFolder dir;
    const SettingsLocation location = beside(dir);
    // The two widths tell the sources apart: 5 is the saved style, 1 is the preset `thin`. Neither
    // is the default of 12, so a file that was not loaded would show as well.
    const std::string ini = "[PRESET]\r\nINDEX=1\r\n0=thin\r\n[RayStyle]\r\n" + width_key + "=5\r\n[thin]\r\n" +
                            speed_key + "=192\r\n" + width_key + "=1\r\n";
    test::write_bytes(location.file, ini);
    const std::string file = utf8_text(location.file);
    struct Case {
        std::optional<std::string> preset;
        std::int32_t width;
        std::vector<std::string> said;
    };
    // A missing preset leaves the saved width of 5 and adds one line. In the last case the line
    // break inside the name is said as a backslash and an n, so the message stays on one line.
    const Case cases[] = {
        {std::nullopt, 5, {}},
        {"thin", 1, {}},
        {"wide", 5, {"--preset: no preset named 'wide' in '" + file + "'; the saved settings are used"}},
        {"two\nlines", 5, {"--preset: no preset named 'two\\nlines' in '" + file + "'; the saved settings are used"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset.value_or("no preset"));
        FakeHost host;
        LaunchRequest request;
        request.preset = c.preset;
        const Startup start = prepare_start(request, location, host);
        ASSERT_TRUE(start.state);
        EXPECT_EQ(start.state->style.pen_width, c.width);
        EXPECT_EQ(start.said, c.said);
    }
}

TEST(Startup, ThePaceIsTheOptionsElseTheFilesElseSixtyFour) {
    TempFolder dir;
    const SettingsLocation location = beside(dir);
    // Expected only when the file's value would have been used. With an option given, the same bad
    // value in the file goes unmentioned.
    const std::string unusable = "TicksPerSecond=fast in [mokemoke] of " + utf8_text(location.file) +
                                 " is not a number of ticks a second from 1 to 500; 64 is used";
    struct Case {
        const char* file;  // the [mokemoke] section, if any
        std::optional<double> option;
        double pace;
        std::vector<std::string> said;
    };
    // The third case gives both sources different usable values, 18.2 and 500, so the result shows
    // which one wins.
    const Case cases[] = {
        {"", {}, 64.0, {}},
        {"[mokemoke]\r\nTicksPerSecond=18.2\r\n", {}, 18.2, {}},
        {"[mokemoke]\r\nTicksPerSecond=18.2\r\n", 500.0, 500.0, {}},
        {"[mokemoke]\r\nTicksPerSecond=fast\r\n", {}, 64.0, {unusable}},
        {"[mokemoke]\r\nTicksPerSecond=fast\r\n", 100.0, 100.0, {}},  // the option holds: no word
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The location is shared by all cases, so the file is overwritten each time and no pace
        // from the case before can linger.
        test::write_bytes(location.file, c.file);
        FakeHost host;
        LaunchRequest request;
        request.ticks_per_second = c.option;
        const Startup start = prepare_start(request, location, host);
        ASSERT_TRUE(start.state);
        EXPECT_EQ(start.state->ticks_per_second, c.pace);
        EXPECT_EQ(start.said, c.said);
    }
}

// A file that is there but cannot be read is said once: no preset is
// looked for in it, nothing is written, and the defaults are used.
TEST(Startup, AnUnreadableFileIsSaidOnceAndLeftAlone) {
    TempFolder dir;
    const SettingsLocation location = beside(dir);
    // A folder at the file's path exists but cannot be read as a file, whatever rights the user
    // running the test has.
    std::filesystem::create_directory(location.file);
    FakeHost host;
    LaunchRequest request;
    request.preset = "thin";
    const Startup start = prepare_start(request, location, host);
    ASSERT_TRUE(start.state);
    // Fatal on a wrong count, since the next check indexes the vector. Exactly one line also means
    // that the preset `thin` was not reported as missing.
    ASSERT_EQ(start.said.size(), 1u);
    EXPECT_EQ(start.said[0], "the settings file " + utf8_text(location.file) +
                                 " cannot be read (it is a folder): the defaults are used and the file is "
                                 "never written");
    // Stays false here, while the file that cannot be created in the next test sets it to true.
    EXPECT_FALSE(start.state->settings_unwritable);
    EXPECT_EQ(start.state->style, RayStyle{});
    EXPECT_TRUE(std::filesystem::is_directory(location.file));
    // Still a folder and still empty: nothing replaced it or wrote inside it.
    EXPECT_TRUE(std::filesystem::is_empty(location.file));
}

// A file the first run cannot make is said (nothing set would be kept),
// then what the host found, then the preset it cannot have: in that order.
TEST(Startup, AFileThatCannotBeMadeIsSaidBeforeThePasswordAndThePreset) {
    TempFolder dir;
    // Beside the program in a folder that is gone: nothing makes it.
    const SettingsLocation location{dir / "gone" / utf8_path(settings_file_name), false, std::nullopt};
    FakeHost host;
    // A recognisable line from the host, so that its place between the other two messages can be
    // checked.
    host.lines = {"the password switch is odd"};
    LaunchRequest request;
    request.preset = "thin";
    const Startup start = prepare_start(request, location, host);
    ASSERT_TRUE(start.state);
    EXPECT_TRUE(start.state->settings_unwritable);
    ASSERT_EQ(start.said.size(), 3u);
    EXPECT_EQ(start.said[0], "the settings file " + utf8_text(location.file) + " cannot be created: make " +
                                 utf8_text(dir / "gone") +
                                 " a folder you can write; until then the defaults are used and nothing is saved");
    EXPECT_EQ(start.said[1], "the password switch is odd");
    // Only the start is compared, as the rest of the message depends on the temp folder's path.
    // The full wording is checked in the preset test.
    EXPECT_TRUE(start.said[2].starts_with("--preset: no preset named 'thin'")) << start.said[2];
    // The parent folder `gone` was not created on the way either.
    EXPECT_TRUE(test::folder_listing(dir.path()).empty());
}

}  // namespace
}  // namespace mokemoke

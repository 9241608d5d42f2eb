// The render's parser against the option table: what each option sets, and
// a one-line message naming the argument for everything it refuses.
#include "core/options/render_options.h"
#include "core/files/utf8_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mokemoke {
namespace {

// Brackets each argument, so a failure shows where one ends and the next begins.
std::string joined(const std::vector<std::string>& args) {
    std::string text;
    for (const auto& a : args) text += "[" + a + "]";
    return text;
}

// Gives all the options in one call and mixes both ways of writing a value, "--size=64x48" and
// "--ticks" followed by "7".
TEST(RenderOptions, EachOptionSetsItsField) {
    const auto parsed = parse_render_options({"--render", "out.png", "--size=64x48", "--ticks", "7",
                                              "--seed", "0x10", "--background", "b.png", "--settings",
                                              "s.ini", "--preset", "calm", "--set", "pen_width=3",
                                              "--trace", "t.csv"});
    // The streamed part runs just when the assertion fails. That matters, since
    // std::get<ArgumentError> would throw on a variant that holds the options.
    ASSERT_TRUE(std::holds_alternative<RenderOptions>(parsed)) << std::get<ArgumentError>(parsed).message;
    const auto& o = std::get<RenderOptions>(parsed);
    EXPECT_EQ(o.output, "out.png");
    EXPECT_EQ(o.width, 64);
    EXPECT_EQ(o.height, 48);
    EXPECT_EQ(o.ticks, 7);
    EXPECT_EQ(o.seed, 16u) << "hexadecimal as the saver modes take it";
    EXPECT_EQ(o.background, "b.png");
    EXPECT_EQ(o.settings, "s.ini");
    EXPECT_EQ(o.preset, "calm");
    // An ASSERT, because the next line reads the first element and must not run on an empty list.
    ASSERT_EQ(o.overrides.size(), 1u);
    EXPECT_EQ(o.overrides[0].first, "pen_width");
    EXPECT_EQ(o.trace, "t.csv");
}

// The arguments are UTF-8: a Japanese name is the same file on every system
// (a narrow path would be read in the code page on Windows).
TEST(RenderOptions, FileNamesAreReadAsUtf8) {
    const auto parsed = parse_render_options({"--render", "光線.bmp", "--settings", "設定/もけもけ光線.ini",
                                              "--background", "背景.png", "--trace", "軌跡.csv"});
    ASSERT_TRUE(std::holds_alternative<RenderOptions>(parsed)) << std::get<ArgumentError>(parsed).message;
    const auto& o = std::get<RenderOptions>(parsed);
    // The stored path is turned back into UTF-8 before comparing, so the check does not depend on
    // how the system stores paths.
    EXPECT_EQ(utf8_text(o.output), "光線.bmp");
    // Taking the path apart shows that the "/" was read as a separator, with Japanese names on
    // both sides of it.
    EXPECT_EQ(utf8_text(o.settings->filename()), "もけもけ光線.ini");
    EXPECT_EQ(utf8_text(o.settings->parent_path()), "設定");
    EXPECT_EQ(utf8_text(*o.background), "背景.png");
    EXPECT_EQ(utf8_text(*o.trace), "軌跡.csv");
}

TEST(RenderOptions, AClipIsAFrameEveryKTicksByEveryOrByFrames) {
    struct Case {
        std::vector<std::string> args;
        // Both are checked whichever was given, as the other follows from the ticks: 300 ticks
        // with 30 frames is one frame every 10 ticks, and 300 ticks with --every 300 is a single
        // frame.
        std::int64_t every, frames;
    };
    const Case cases[] = {
        {{"--ticks", "300", "--frames", "30"}, 10, 30},
        {{"--frames", "30", "--ticks", "300"}, 10, 30},  // in either order
        {{"--ticks", "300", "--every", "300"}, 300, 1},
        {{"--frames", "1000"}, 1, 1000},  // the default ticks
        {{"--ticks", "7", "--every", "1"}, 1, 7},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--render", "clip.webp"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto parsed = parse_render_options(args);
        ASSERT_TRUE(std::holds_alternative<RenderOptions>(parsed)) << std::get<ArgumentError>(parsed).message;
        const auto& o = std::get<RenderOptions>(parsed);
        EXPECT_EQ(o.every, c.every) << joined(args);
        EXPECT_EQ(o.frame_count(), c.frames) << joined(args);
    }
    // A pace alone does not make a clip: without --frames or --every the render stays a single
    // picture, though the pace is still stored.
    const auto still = parse_render_options({"--render", "o.png", "--ticks-per-second", "18.2"});
    ASSERT_TRUE(std::holds_alternative<RenderOptions>(still));
    EXPECT_FALSE(std::get<RenderOptions>(still).clip());
    EXPECT_EQ(std::get<RenderOptions>(still).ticks_per_second, 18.2);
}

struct ErrorCase {
    std::vector<std::string> args;
    std::string named;  // what the message must show
};

// Each row must fail with a message that holds the given text, which is either the argument at
// fault or the advice on what to give instead.
TEST(RenderOptions, BadArgumentsAreOneLineMessagesThatSayWhatToDo) {
    // The clip rows turn on division: 100 ticks leave 2 over for 7 frames and 10 over for --every
    // 30. Zero ticks are refused too, although 0 divides evenly. --frames 10 with --every 100
    // would agree with the default 1000 ticks, but giving both is refused all the same. In the
    // long row the count is 18 bytes of option name, a blank and 100000 digits, which makes
    // 100019.
    const std::vector<ErrorCase> cases = {
        {{"--render"}, "--render FILE.png"},
        {{"--size", "4x4"}, "--render needs an output file"},
        {{"--render", "o.png", "--size", "0x10"}, "--size 0x10"},
        {{"--render", "o.png", "--ticks", "-1"}, "--ticks -1"},
        {{"--render", "o.png", "--seed", "x"}, "--seed x"},
        {{"--render", "o.png", "--seed", "0x"}, "--seed 0x"},
        {{"--render", "o.png", "--seed", "18446744073709551616"}, "18446744073709551616"},
        {{"--render", "o.png", "--set", "pen_width"}, "FIELD=VALUE"},
        {{"--render", "o.png", "--set", "no_such_field=1"}, "--help lists the fields"},
        {{"--render", "o.png", "--bogus"}, "unknown option \"--bogus\""},
        {{"--render", "o.png", "extra"}, "\"extra\""},
        {{"--render", "o.png", "--window"}, "\"--window\" is not an option of --render"},
        {{"--render", "o.png", "--root"}, "\"--root\" is not an option of --render"},
        {{"--render", "o.png", "--help"}, "without --render"},
        {{"--render", "o.png", "--size=4x4=4"}, "--size=4x4=4"},
        {{"--render", "o.png", "--trace"}, "--trace FILE.csv"},
        {{"--render", "c.webp", "--frames", "0"}, "--frames 0"},
        {{"--render", "c.webp", "--every", "-2"}, "--every -2"},
        {{"--render", "c.webp", "--ticks", "100", "--frames", "7"}, "multiple of --frames"},
        {{"--render", "c.webp", "--ticks", "0", "--frames", "7"}, "multiple of --frames"},
        {{"--render", "c.webp", "--ticks", "100", "--every", "30"}, "multiple of --every"},
        {{"--render", "c.webp", "--ticks", "0", "--every", "1"}, "multiple of --every"},
        {{"--render", "c.webp", "--frames", "10", "--every", "100"}, "give one"},
        {{"--render", "c.webp", "--ticks-per-second", "501"}, "--ticks-per-second 501"},
        // A long argument is echoed cut, on one line.
        {{"--render", "c.webp", "--ticks-per-second", std::string(100000, '9')}, "\"... (100019 bytes)"},
        // An argument's line break is shown escaped: the message stays one line.
        {{"--render", "o.png", "--seed", "1\n2"}, "\"--seed 1\\n2\""},
        {{"--render", "o.png", "--set", "pen_width=\r\t\x01"}, "\\r\\t\\x01"},
    };
    for (const auto& c : cases) {
        const auto parsed = parse_render_options(c.args);
        // Stops at the first row that parses, since the next line could not fetch a message from
        // it.
        ASSERT_TRUE(std::holds_alternative<ArgumentError>(parsed)) << joined(c.args);
        const std::string& message = std::get<ArgumentError>(parsed).message;
        EXPECT_NE(message.find(c.named), std::string::npos) << joined(c.args) << ": " << message;
        // Checked for every row, so a refused value with a line break in it cannot spread the
        // message over two lines.
        EXPECT_EQ(message.find_first_of("\n\r"), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace mokemoke

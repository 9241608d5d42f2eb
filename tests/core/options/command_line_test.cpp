/*
 * Feeds argument lists, with or without a value for the xscreensaver window variable, to
 * parse_command_line and checks what comes back: a launch request, an error message or an action
 * of its own. Most tests are tables run by one loop, so a new rule is usually one more row.
 * Expected requests are put together by small builders that nest, and describe and joined turn
 * requests and arguments into text for the failure output. The later tests check the help texts
 * and the window role that follows from a parsed request. No test shares state with another.
 */
#include "core/options/command_line.h"
#include "core/options/render_options.h"
#include "core/files/utf8_path.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace mokemoke {
namespace {

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a mode is added. The "?" is reached just by a value that no case lists.
const char* mode_name(LaunchMode mode) {
    switch (mode) {
        case LaunchMode::dialog: return "dialog";
        case LaunchMode::full_screen: return "full_screen";
        case LaunchMode::preview: return "preview";
        case LaunchMode::change_password: return "change_password";
        case LaunchMode::end_at_once: return "end_at_once";
        case LaunchMode::xscreensaver_hack: return "xscreensaver_hack";
    }
    return "?";
}

// Writes the fields on one line, so a failed comparison shows which of them differs. An unset
// optional reads "none", which keeps seed=0 apart from no seed at all.
std::string describe(const LaunchRequest& r) {
    std::string text = std::string(mode_name(r.mode)) + " number=" + std::to_string(r.window_number) +
                       " hack_window=" + std::to_string(r.hack_window) +
                       " in_window=" + (r.in_window ? "1" : "0") + " seed=";
    text += r.seed ? std::to_string(*r.seed) : "none";
    text += " preset=" + r.preset.value_or("none");
    // std::to_string gives a double six decimals, so 18.2 reads 18.200000. Two paces that differ
    // further down look alike here.
    text += " ticks_per_second=" + (r.ticks_per_second ? std::to_string(*r.ticks_per_second) : "none");
    return text;
}

// Sets the mode and the number and leaves the other fields at their defaults. A case built from
// this alone therefore also expects that no seed, preset, pace or hack window was set.
LaunchRequest make(LaunchMode mode, std::uint32_t number = 0) {
    LaunchRequest r;
    r.mode = mode;
    r.window_number = number;
    return r;
}

// The xscreensaver window goes into hack_window, while window_number stays at the 0 that make
// gives it. A window of 0 is what the cases expect for --root with no window named anywhere.
LaunchRequest hack(std::uint32_t window) {
    LaunchRequest r = make(LaunchMode::xscreensaver_hack);
    r.hack_window = window;
    return r;
}

// Takes the request by value and returns the changed copy, so the builders nest:
// with_seed(make(M::preview, 42), 16) is a preview in window 42 with seed 16. The 64-bit parameter
// holds the largest seed in the table, 18446744073709551615.
LaunchRequest with_seed(LaunchRequest r, std::uint64_t seed) {
    r.seed = seed;
    return r;
}

LaunchRequest with_preset(LaunchRequest r, std::string preset) {
    r.preset = std::move(preset);
    return r;
}

LaunchRequest with_pace(LaunchRequest r, double ticks_per_second) {
    r.ticks_per_second = ticks_per_second;
    return r;
}

// A windowed saver has no mode of its own: it is full_screen with this flag set, so code that
// looks at the mode alone cannot tell the two apart.
LaunchRequest windowed(LaunchRequest r) {
    r.in_window = true;
    return r;
}

struct LaunchCase {
    std::vector<std::string> args;
    // Without a value the variable is not set at all, which the parser is told apart from a
    // variable that is set.
    std::optional<std::string> environment;
    LaunchRequest expected;
};

// The brackets show where each argument starts and ends, blanks included: {"/P", "  77  "} becomes
// [/P][  77  ].
std::string joined(const std::vector<std::string>& args) {
    std::string text;
    for (const auto& a : args) text += "[" + a + "]";
    return text;
}

// Each row must parse to exactly its request. Options are taken out first and the rest is read as
// the letters: in {"/p", "--seed=0x10", "42"} the seed becomes 16, and what remains is "/p 42", a
// preview in window 42.
TEST(CommandLine, ArgumentListsGiveTheirLaunchRequest) {
    using M = LaunchMode;
    // The largest 32-bit number, reached in two ways: /p takes 4294967295 as it stands, while /a
    // cuts its 29 nines down to it. For /p a number past this limit is an error, as the next table
    // shows.
    const std::uint32_t max32 = 0xFFFFFFFFu;
    // In each row the arguments come first, then the window variable, where {} means not set, then
    // the expected request.
    const std::vector<LaunchCase> cases = {
        // The Windows letters: only the second character counts, in either case.
        {{"/s"}, {}, make(M::full_screen)},
        {{"/S"}, {}, make(M::full_screen)},
        {{"-s"}, {}, make(M::full_screen)},
        {{"xs"}, {}, make(M::full_screen)},
        {{"/saver", "ignored"}, {}, make(M::full_screen)},
        {{}, {}, make(M::dialog)},
        {{"s"}, {}, make(M::dialog)},
        {{"/c"}, {}, make(M::dialog)},
        {{"/c:1234"}, {}, make(M::dialog, 1234)},
        {{"/c", "1234"}, {}, make(M::dialog, 1234)},
        {{"/c:x"}, {}, make(M::dialog)},
        {{"/x"}, {}, make(M::end_at_once)},
        {{"//"}, {}, make(M::end_at_once)},
        // Joined by one blank: " s" has "s" second, "/" then blank has the blank.
        {{"", "s"}, {}, make(M::full_screen)},
        {{"/", "s"}, {}, make(M::end_at_once)},
        // Characters, not bytes: a two-byte first character leaves "s" second;
        // a non-ASCII second character is a letter that matches nothing.
        {{"\xC3\xA9s"}, {}, make(M::full_screen)},
        {{"/\xC3\xA9"}, {}, make(M::end_at_once)},
        {{"/\xC3"}, {}, make(M::end_at_once)},
        // The preview's host: a whole decimal window number after trimming blanks.
        {{"/p", "1234"}, {}, make(M::preview, 1234)},
        {{"/p1234"}, {}, make(M::preview, 1234)},
        {{"/P", "  77  "}, {}, make(M::preview, 77)},
        {{"/p", "4294967295"}, {}, make(M::preview, max32)},
        // The number after "A": leading digits after trimming blanks.
        {{"/a", "12ab34"}, {}, make(M::change_password, 12)},
        {{"/a", "-5"}, {}, make(M::change_password, 0)},
        {{"/a", "99999999999999999999999999999"}, {}, make(M::change_password, max32)},
        {{"/a"}, {}, make(M::change_password, 0)},
        {{"/a", "0"}, {}, make(M::change_password, 0)},
        {{"/A", "5678"}, {}, make(M::change_password, 5678)},
        // Options may stand anywhere among the letters and do not change them.
        {{"--seed", "5", "/s"}, {}, with_seed(make(M::full_screen), 5)},
        {{"/p", "--seed=0x10", "42"}, {}, with_seed(make(M::preview, 42), 16)},
        {{"--seed", "18446744073709551615"}, {}, with_seed(make(M::dialog), 18446744073709551615u)},
        {{"--", "--seed"}, {}, make(M::end_at_once)},
        // The windowed saver.
        {{"--window"}, {}, windowed(make(M::full_screen))},
        {{"/s", "--window"}, {}, windowed(make(M::full_screen))},
        // xscreensaver: --root alone is the root, unless its window is in the environment.
        {{"--root"}, {}, hack(0)},
        {{"-root"}, {}, hack(0)},
        {{"--root"}, "0x1c00005", hack(0x1c00005)},
        {{"--window-id", "0x1C00005"}, {}, hack(0x1c00005)},
        {{"-window-id", "29360133"}, {}, hack(29360133)},
        {{"--root", "--window-id=77"}, "0x99", hack(77)},
        {{}, "0x1c00005", hack(0x1c00005)},
        {{}, "12345", hack(12345)},
        {{}, "", make(M::dialog)},
        // Letters or --window say what to do; an inherited window variable does not.
        {{"/c"}, "0x99", make(M::dialog)},
        {{"/c"}, "junk", make(M::dialog)},
        {{"--window"}, "0x99", windowed(make(M::full_screen))},
        {{"--seed", "3"}, "0x99", with_seed(hack(0x99), 3)},
        // A preset for the modes that show the ray, from the hack to the preview.
        {{"--root", "--preset", "calm"}, {}, with_preset(hack(0), "calm")},
        {{"--preset=名前 two"}, "0x99", with_preset(hack(0x99), "名前 two")},
        {{"/s", "--preset", "--"}, {}, with_preset(make(M::full_screen), "--")},
        {{"--window", "--preset", "thin"}, {}, with_preset(windowed(make(M::full_screen)), "thin")},
        {{"/p", "--preset", "thin", "42"}, {}, with_preset(make(M::preview, 42), "thin")},
        // A pace for every mode that ticks, the dialog's preview among them.
        {{"--root", "-ticks-per-second", "18.2"}, {}, with_pace(hack(0), 18.2)},
        {{"/s", "--ticks-per-second=500"}, {}, with_pace(make(M::full_screen), 500.0)},
        {{"--window", "--ticks-per-second", "1"}, {}, with_pace(windowed(make(M::full_screen)), 1.0)},
        {{"/p", "42", "--ticks-per-second", "100"}, {}, with_pace(make(M::preview, 42), 100.0)},
        {{"--ticks-per-second", "64."}, {}, with_pace(make(M::dialog), 64.0)},
        // Only the exact "-h" and "-help" are the help: other letters keep their meaning.
        {{"-H"}, {}, make(M::end_at_once)},
        {{"/h"}, {}, make(M::end_at_once)},
        {{"-hx"}, {}, make(M::end_at_once)},
        {{"-helpme"}, {}, make(M::end_at_once)},
        {{"--", "-h"}, {}, make(M::end_at_once)},
        {{"-p", "9"}, {}, make(M::preview, 9)},
    };
    for (const auto& c : cases) {
        std::optional<std::string_view> environment;
        // The view points into the case's own string, which lives in the table and so outlasts the
        // parse.
        if (c.environment) environment = *c.environment;
        const CommandLine parsed = parse_command_line(c.args, environment);
        // A failed ASSERT leaves the whole test, so the rows after it do not run. It comes first
        // because the request means something just for a launch.
        ASSERT_EQ(parsed.action, CommandAction::launch)
            << joined(c.args) << ": " << parsed.message;
        // The text comparison gives a readable difference. The comparison of the requests
        // themselves, on the next line, also catches what the text hides, such as a preset really
        // named "none" against no preset.
        EXPECT_EQ(describe(parsed.request), describe(c.expected)) << joined(c.args);
        EXPECT_EQ(parsed.request, c.expected) << joined(c.args);
    }
}

struct ErrorCase {
    std::vector<std::string> args;
    std::optional<std::string> environment;
    std::string named;  // the text the message must show
};

// Every row must be refused with a message that quotes the argument as the user gave it. An option
// and its value are joined by one blank and the value keeps its own, so "--seed" with " 5" shows
// two blanks.
TEST(CommandLine, BadArgumentsAreOneLineErrorsNamingTheArgument) {
    // Several rows sit just past a limit: 4294967296 is 2^32, 18446744073709551616 is 2^64, and
    // the paces 0.5 and 500.01 lie outside the 1 to 500 that the launch table accepts. Others pin
    // the accepted form: 6.4e1 would be 64, but an exponent is refused. /p also refuses 12ab34,
    // from which /a reads 12.
    const std::vector<ErrorCase> cases = {
        {{"--frobnicate"}, {}, "--frobnicate"},
        {{"/s", "--Seed", "1"}, {}, "--Seed"},
        {{"--window-id", "zz"}, {}, "--window-id zz"},
        {{"--window-id", "0x"}, {}, "--window-id 0x"},
        {{"--window-id", "0"}, {}, "--window-id 0"},
        {{"--window-id", "4294967296"}, {}, "--window-id 4294967296"},
        {{"--window-id=0x1g"}, {}, "--window-id=0x1g"},
        {{"--window-id"}, {}, "--window-id"},
        {{"--seed", "-1"}, {}, "--seed -1"},
        {{"--seed", "18446744073709551616"}, {}, "--seed 18446744073709551616"},
        {{"--seed", ""}, {}, "--seed"},
        {{"--seed", " 5"}, {}, "--seed  5"},
        {{"--seed"}, {}, "--seed"},
        {{"--root=1"}, {}, "--root"},
        {{"--root", "/s"}, {}, "/s"},
        // A preview needs a window to be drawn in: without one it would
        // cover the screen as a window nobody can close.
        {{"/p"}, {}, "/p"},
        {{"/p", "0"}, {}, "/p 0"},
        {{"/p", "abc"}, {}, "/p abc"},
        {{"/p", "-5"}, {}, "/p -5"},
        {{"/p", "0x800006"}, {}, "/p 0x800006"},
        {{"/p", "12ab34"}, {}, "/p 12ab34"},
        {{"/p:88"}, {}, "/p:88"},
        {{"/p", "4294967296"}, {}, "/p 4294967296"},
        {{"-preset"}, {}, "-preset"},  // letters, not the option: a preview of window "reset"
        {{"/p", "5", "--window-id", "9"}, {}, "/p 5"},
        {{"--root", "--window"}, {}, "--window"},
        {{"--window", "/p", "7"}, {}, "/p 7"},
        {{"--window", "s"}, {}, "--window"},
        {{"--root"}, "nope", "XSCREENSAVER_WINDOW=nope"},
        {{}, "0x", "XSCREENSAVER_WINDOW=0x"},
        {{"--preset"}, {}, "--preset"},
        {{"--root", "--preset="}, {}, "--preset="},
        {{"--preset", "calm"}, {}, "settings dialog"},
        {{"/c", "--preset", "calm"}, {}, "/c"},
        {{"/a", "--preset", "calm"}, {}, "/a"},
        {{"/x", "--preset", "calm"}, {}, "/x"},
        {{"--ticks-per-second", "0.5"}, {}, "--ticks-per-second 0.5"},
        {{"--ticks-per-second", "500.01"}, {}, "--ticks-per-second 500.01"},
        {{"--ticks-per-second", "-64"}, {}, "--ticks-per-second -64"},
        {{"--ticks-per-second", "6.4e1"}, {}, "--ticks-per-second 6.4e1"},
        {{"--ticks-per-second", "inf"}, {}, "--ticks-per-second inf"},
        {{"--ticks-per-second", "1.2.3"}, {}, "--ticks-per-second 1.2.3"},
        {{"--ticks-per-second="}, {}, "--ticks-per-second="},
        {{"/a", "--ticks-per-second", "64"}, {}, "/a"},
        // The render's own options, given without --render.
        {{"--trace", "t.csv"}, {}, "\"--trace\" is an option of the headless render"},
        {{"/s", "--size", "4x4"}, {}, "--render FILE.png"},
        // Arguments shown with their control characters escaped.
        {{"--seed", "1\n2"}, {}, "\"--seed 1\\n2\""},
        {{"/p", "5\n"}, {}, "\"/p 5\\n\""},
        {{"--window-id", "\x1b[2J"}, {}, "\\x1B[2J"},
        {{"--root"}, "1\n", "XSCREENSAVER_WINDOW=1\\n"},
    };
    for (const auto& c : cases) {
        std::optional<std::string_view> environment;
        if (c.environment) environment = *c.environment;
        const CommandLine parsed = parse_command_line(c.args, environment);
        ASSERT_EQ(parsed.action, CommandAction::error) << joined(c.args);
        // Looks for a part of the message, so the wording around the named argument may change
        // without touching the table.
        EXPECT_NE(parsed.message.find(c.named), std::string::npos)
            << joined(c.args) << ": " << parsed.message;
        // A raw line break or escape character would split the message or reach the terminal as a
        // control sequence, so they may appear only in escaped form.
        EXPECT_EQ(parsed.message.find_first_of("\n\r\x1b"), std::string::npos) << parsed.message;
    }
}

// Windows' order: the instance first, then the preview's window. Other
// errors stand whatever runs.
TEST(CommandLine, APreviewWithoutItsWindowsNumberIsRefusedOnlyAfterTheInstanceTest) {
    const struct {
        std::vector<std::string> args;
        // True when the error is just a preview's missing or unusable number. {"/p", "--seed",
        // "x"} lacks the number too, but the bad seed is the error reported, so it is false there.
        bool after_instance_test;
    } cases[] = {
        {{"/p"}, true},
        {{"/p", "abc"}, true},
        {{"/p", "0"}, true},
        {{"/p", "4294967296"}, true},
        {{"/p", "5", "--window-id", "9"}, false},
        {{"--window", "/p", "7"}, false},
        {{"/p", "--seed", "x"}, false},
        {{"--frobnicate"}, false},
    };
    for (const auto& c : cases) {
        const CommandLine parsed = parse_command_line(c.args, std::nullopt);
        ASSERT_EQ(parsed.action, CommandAction::error) << joined(c.args);
        // The flag is compared in both directions: an error marked by mistake would be held back
        // until after the instance test, and one left unmarked would come before it.
        EXPECT_EQ(parsed.after_instance_test, c.after_instance_test) << joined(c.args);
    }
}

TEST(CommandLine, HelpVersionAndRenderAreTheirOwnActions) {
    // The parameter has a written type because a braced list could not be deduced for an auto one.
    // The environment is left unset, so the action follows from the arguments alone.
    const auto action = [](std::vector<std::string> args) {
        return parse_command_line(args, std::nullopt).action;
    };
    EXPECT_EQ(action({"--help"}), CommandAction::help);
    EXPECT_EQ(action({"-h"}), CommandAction::help);
    EXPECT_EQ(action({"-help"}), CommandAction::help);
    EXPECT_EQ(action({"/s", "-h"}), CommandAction::help);
    EXPECT_EQ(action({"/s", "--version"}), CommandAction::version);
    // The scan stops at --help: what follows is not looked at.
    EXPECT_EQ(action({"--help", "--bogus"}), CommandAction::help);
    // The same two arguments the other way round: the scan meets the unknown option before it
    // reaches --help, so the error stands.
    EXPECT_EQ(action({"--bogus", "--help"}), CommandAction::error);
    // The render command owns all its arguments, even ones unknown here.
    EXPECT_EQ(action({"--render", "out.png", "--frames", "10"}), CommandAction::render);
    EXPECT_EQ(action({"--seed", "7", "--render=out.png"}), CommandAction::render);
    // --size belongs to the render and stands before --render here. Without --render it is an
    // error, so the parser must not refuse it before it has looked for --render in the later
    // arguments.
    EXPECT_EQ(action({"--size", "64x64", "--render", "out.png"}), CommandAction::render);
    // After "--" nothing is an option any more, so "--render" is read as letters and the result is
    // a launch.
    EXPECT_EQ(action({"--", "--render"}), CommandAction::launch);
}

TEST(CommandLine, UsageNamesTheProgramTheModesAndTheOptions) {
    const std::string text = usage_text("mokemoke");
    EXPECT_TRUE(text.starts_with("Usage: mokemoke "));
    // The blanks at the end of "--window " and "-h " matter: without them "--window-id" and
    // "-help" would satisfy the search.
    for (const char* expected : {"/s", "/p ID", "/c", "/a", "--root", "-window-id", "--window ",
                                 "--seed", "--preset NAME", "--ticks-per-second N", "--render", "--help", "-help", "-h ",
                                 "--version", "XSCREENSAVER_WINDOW",
                                 "もけもけポルメナ光線", "もけもけプレビュー"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    }
}

// A front end without X11 is offered none of its modes, and a help text
// that names modes names only the ones it has.
TEST(CommandLine, UsageListsOnlyTheModesAFrontEndTakes) {
    // Pins the whole entry, line breaks and indentation included, so a change to the wording, the
    // column or the list of modes has to be made here as well.
    EXPECT_NE(usage_text("mokemoke").find("  --preset NAME      draw with the preset NAME loaded over the saved\n"
                                          "                     settings (with --root, --window-id, /s, --window,\n"
                                          "                     /p or --render); the saver reports an unknown name\n"
                                          "                     and uses the saved settings, the render refuses it\n"),
              std::string::npos);
    // The mask leaves out the modes behind --root, --window-id and --window. The two texts replace
    // the file name and the description that the help gives for --render by default.
    const FrontEndOptions windows{mode_dialog | mode_full_screen | mode_preview | mode_password | mode_other |
                                      mode_render,
                                  "FILE.bmp", "save the picture as BMP"};
    const std::string text = usage_text("mokemoke.scr", windows);
    // Each text must be gone everywhere, also from the list of modes inside another option's help.
    // The bare "png" catches a mention of the default format outside the file name.
    for (const char* absent : {"--root", "-window-id", "--window", "XSCREENSAVER_WINDOW", "FILE.png", "png"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    // With fewer modes to name, the preset's help breaks its lines at other places than in the
    // full text above: here "the saver" ends the line that starts with "settings".
    for (const char* present : {"/s", "/p ID", "/c", "/a", "--seed", "--render FILE.bmp  save the picture as BMP\n",
                                "settings (with /s, /p or --render); the saver\n"})
        EXPECT_NE(text.find(present), std::string::npos) << present;
    EXPECT_EQ(render_usage(windows).find("png"), std::string::npos);
    EXPECT_NE(render_usage(windows).find("  --render FILE.bmp takes these options:\n"), std::string::npos);
}

TEST(CommandLine, HelpSaysWhichSettingsFileIsUsedAndWhy) {
    // With false and no third value the text speaks of a file beside the program and names the
    // folder, given as the second argument, that would hold one file per user instead.
    const std::string beside =
        settings_file_usage({utf8_path("/opt/mm/もけもけ光線.ini"), false, std::nullopt}, "%APPDATA%\\mokemoke\\");
    EXPECT_NE(beside.find("Settings file: /opt/mm/もけもけ光線.ini\n"), std::string::npos) << beside;
    EXPECT_NE(beside.find("beside the program"), std::string::npos) << beside;
    EXPECT_NE(beside.find("one file per user in\n  %APPDATA%\\mokemoke\\ instead."), std::string::npos) << beside;

    // With true the file is the user's own, and the third value names the file it was copied from.
    const std::string own =
        settings_file_usage({utf8_path("/home/u/.config/mokemoke/もけもけ光線.ini"), true,
                             utf8_path("/etc/xdg/mokemoke/もけもけ光線.ini")},
                            "$XDG_CONFIG_HOME/mokemoke/");
    EXPECT_NE(own.find("Settings file: /home/u/.config/mokemoke/もけもけ光線.ini\n"), std::string::npos) << own;
    EXPECT_NE(own.find("a copy of /etc/xdg/mokemoke/もけもけ光線.ini"), std::string::npos) << own;
    // The two explanations exclude each other: a user's own file must not also be described as
    // lying beside the program.
    EXPECT_EQ(own.find("beside the program"), std::string::npos) << own;
}

TEST(CommandLine, EachModeThatShowsTheRayGivesItsWindowARole) {
    // --window and /s both launch as full_screen, so their different roles show that in_window
    // counts as well as the mode. /c:77 stays the dialog though it carries a window number. The
    // modes that show no ray have no role, which is nullopt.
    const std::vector<std::pair<std::vector<std::string>, std::optional<SaverRole>>> cases = {
        {{"/s"}, SaverRole::full_screen},
        {{"--window"}, SaverRole::windowed},
        {{"/p", "42"}, SaverRole::preview},
        {{}, SaverRole::dialog},
        {{"/c:77"}, SaverRole::dialog},
        {{"--root"}, SaverRole::hack},
        {{"/a"}, std::nullopt},
        {{"/x"}, std::nullopt},
    };
    for (const auto& [args, role] : cases) {
        const CommandLine parsed = parse_command_line(args, std::nullopt);
        ASSERT_EQ(parsed.action, CommandAction::launch) << joined(args);
        EXPECT_EQ(saver_role(parsed.request), role) << joined(args);
    }
}

}  // namespace
}  // namespace mokemoke

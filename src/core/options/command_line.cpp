/*
 * Turns the argument list into a CommandLine and writes the help text. parse_command_line looks
 * for --render first, then lets an OptionScanner split the arguments into option rows and
 * operands, gathers both in local variables, and builds the LaunchRequest only after the scan has
 * ended, so conflicts between modes are judged on the whole line. A failure travels as an ordinary
 * CommandLine made by error(). The mode has to be settled before --preset and --ticks-per-second
 * are checked, because launch_mode_bit reads it from the request.
 */
#include "core/options/command_line.h"

#include <limits>

#include "core/options/argument_text.h"
#include "core/options/option_scanner.h"
#include "core/options/option_values.h"
#include "core/files/utf8_path.h"
#include "core/settings/product.h"
#include "core/settings/tick_rate.h"

namespace mokemoke {
namespace {

// leading_number clamps to this bound, while decimal_window and window_id pass it to whole_number
// as the limit.
constexpr std::uint32_t max_window_number = std::numeric_limits<std::uint32_t>::max();

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Length in bytes of the character that starts at text[at]. Characters are
// counted as UTF-8 code points, so that a non-ASCII first character still
// leaves the letter in second place; a malformed byte counts as one character.
std::size_t character_length(std::string_view text, std::size_t at) {
    // `at` must lie inside the text. The cast matters where char is signed: a lead byte such as
    // 0xC3 would be negative there and miss the ranges below.
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    // 0x80 to 0xC1 and 0xF5 to 0xFF cannot start a UTF-8 character, so they match no range and
    // keep the length of 1.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    // A sequence cut off by the end of the text counts as one byte; the test also keeps the loop
    // below within the text.
    if (at + length > text.size()) return 1;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
    }
    return length;
}

// Blanks only, as the host puts them between the letter and the number.
std::string_view trim_blanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// The leading decimal digits of `text`, 0 when it starts with none. A host
// can pass any text here, so the value saturates instead of wrapping.
std::uint32_t leading_number(std::string_view text) {
    // The value is at most 2^32 - 1 before each step, so ten times that plus a digit fits 64 bits.
    // "12ab" gives 12, and "4294967296" gives 4294967295.
    std::uint64_t value = 0;
    for (const char c : text) {
        if (!is_digit(c)) break;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > max_window_number) return max_window_number;
    }
    return static_cast<std::uint32_t>(value);
}

// A whole-text decimal number in 1 .. 2^32 - 1: the preview's host. A
// preview without a window to live in would cover the screen instead.
std::optional<std::uint32_t> decimal_window(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // Only plain digits get past this loop, so "0x1F", "-5" and "12x" are refused here, whatever
    // whole_number itself would accept.
    for (const char c : text)
        if (!is_digit(c)) return std::nullopt;
    const auto value = whole_number(text, max_window_number);
    if (!value || *value == 0) return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

// X11 has no window 0 (it means None), so a window id of 0 is refused too.
std::optional<std::uint32_t> window_id(std::string_view text) {
    const auto value = whole_number(text, max_window_number);
    if (!value || *value == 0) return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

// The bit of the option table's modes that a request runs in.
Modes launch_mode_bit(const LaunchRequest& request) {
    // Full screen is split by in_window, so both the mode and that flag must be final before this
    // is called.
    switch (request.mode) {
    case LaunchMode::dialog: return mode_dialog;
    case LaunchMode::full_screen: return request.in_window ? mode_window : mode_full_screen;
    case LaunchMode::preview: return mode_preview;
    case LaunchMode::change_password: return mode_password;
    case LaunchMode::end_at_once: return mode_other;
    case LaunchMode::xscreensaver_hack: return mode_hack;
    }
    // No row shares a bit with 0, so an option tested against it would be refused.
    return 0;
}

CommandLine error(std::string message) {
    CommandLine result;
    result.action = CommandAction::error;
    result.message = std::move(message);
    return result;
}

// The dispatch on the letter text, as the Windows screen saver does it.
// `number_text` receives the text after the letter, blanks trimmed.
LaunchRequest dispatch_letters(std::string_view text, std::string_view* number_text = nullptr) {
    // The default mode is the dialog, so an empty text and a lone "/" both end up there.
    LaunchRequest request;
    if (text.empty()) return request;
    // The first character is only measured, never compared: "/s", "-s" and "xs" all give the
    // full-screen saver. For "/s", second is 1 and rest is 2.
    const std::size_t second = character_length(text, 0);
    if (second >= text.size()) return request;
    const std::size_t rest = second + character_length(text, second);
    // The whole second character is copied, so one of several bytes cannot equal a letter below
    // and falls through to end_at_once. Upper-casing touches a to z only and does not depend on
    // the locale.
    std::string letter(text.substr(second, rest - second));
    if (letter.size() == 1 && letter[0] >= 'a' && letter[0] <= 'z') {
        letter[0] = static_cast<char>(letter[0] - 'a' + 'A');
    }
    if (letter == "S") {
        request.mode = LaunchMode::full_screen;
    } else if (letter == "P" || letter == "A") {
        request.mode = letter == "P" ? LaunchMode::preview : LaunchMode::change_password;
        const std::string_view number = trim_blanks(text.substr(rest));
        // For the preview this number is provisional: "/p 12x" gives 12 here, but
        // parse_command_line then checks the whole text and refuses it.
        request.window_number = leading_number(number);
        // This is a view into `text`, so the caller's string has to outlive it. Letters other than
        // P and A leave the caller's view untouched.
        if (number_text) *number_text = number;
    } else if (letter == "C") {
        request.mode = LaunchMode::dialog;
        // /c:HWND: the window that owns the dialog (Screen Saver Settings).
        std::string_view number = trim_blanks(text.substr(rest));
        // At most one colon is dropped, with blanks allowed on both sides of it: "/c : 77" gives
        // 77.
        if (!number.empty() && number.front() == ':') number.remove_prefix(1);
        request.window_number = leading_number(trim_blanks(number));
    } else {
        request.mode = LaunchMode::end_at_once;
    }
    return request;
}

}  // namespace

// The switch names each mode and has no default; the return after it serves a value outside the
// enumeration.
std::optional<SaverRole> saver_role(const LaunchRequest& request) {
    switch (request.mode) {
    case LaunchMode::dialog: return SaverRole::dialog;
    case LaunchMode::full_screen: return request.in_window ? SaverRole::windowed : SaverRole::full_screen;
    case LaunchMode::preview: return SaverRole::preview;
    case LaunchMode::xscreensaver_hack: return SaverRole::hack;
    case LaunchMode::change_password:
    case LaunchMode::end_at_once: return std::nullopt;
    }
    return std::nullopt;
}

// The scan returns at the first argument that settles the outcome: "--help --bogus" prints the
// help, while "--bogus --help" reports the unknown option. A --render before any "--" wins over
// both, wherever it stands.
CommandLine parse_command_line(std::span<const std::string> args,
                               std::optional<std::string_view> xscreensaver_window) {
    // This pass has to come before the scan, whose loop refuses options that belong to the render
    // alone, such as --size. It leaves the request at its defaults.
    for (const std::string& arg : args) {
        if (arg == "--") break;
        if (arg == "--render" || arg.starts_with("--render=")) {
            CommandLine result;
            result.action = CommandAction::render;
            return result;
        }
    }

    // The flag is needed beside the string because an empty argument is an operand too: the
    // letters can be empty although some were given. "/p" followed by "1234" becomes "/p 1234".
    std::string letters;
    bool have_letters = false;
    std::string hack_option;  // the first of --root / --window-id, for messages
    bool root = false;
    std::optional<std::uint32_t> explicit_window;
    bool in_window = false;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> preset;
    std::optional<double> ticks_per_second;

    OptionScanner scanner(args);
    // next() gives nullopt at the end and also on an error, so scanner.error() must be looked at
    // after the loop before the gathered values are used.
    while (const auto scanned = scanner.next()) {
        if (!scanned->row) {
            if (have_letters) letters += ' ';
            letters += scanned->value;
            have_letters = true;
            continue;
        }
        const OptionRow& row = *scanned->row;
        const std::string_view value = scanned->value;
        const std::string& shown = scanned->shown;
        // Only an option after which no --render was found gets here, so the message can tell the
        // user to put --render first.
        if ((row.modes & saver_modes) == 0)
            return error(in_quotes(row.names[0]) + " is an option of the headless render: give it after "
                                                   "--render FILE.png");
        switch (row.id) {
        case OptionId::help:
        // Returns at once and drops what was gathered so far; later arguments are not read.
        case OptionId::version: {
            CommandLine result;
            result.action = row.id == OptionId::help ? CommandAction::help : CommandAction::version;
            return result;
        }
        case OptionId::window:
            in_window = true;
            break;
        case OptionId::preset:
            // Both "--preset=" and an empty argument after --preset arrive here as an empty value.
            // When the option is repeated, the last name wins, as with the seed, the pace and the
            // window id.
            if (value.empty()) return error(in_quotes(shown) + ": the preset needs a name");
            preset = std::string(value);
            break;
        case OptionId::seed:
            seed = parse_seed(value);
            if (!seed) return error(seed_error(shown));
            break;
        case OptionId::ticks_per_second:
            ticks_per_second = parse_ticks_per_second(value);
            if (!ticks_per_second) return error(ticks_per_second_error(shown));
            break;
        case OptionId::root:
            if (hack_option.empty()) hack_option = row.names[0];
            root = true;
            break;
        case OptionId::window_id:
            if (hack_option.empty()) hack_option = row.names[0];
            explicit_window = window_id(value);
            if (!explicit_window)
                return error(in_quotes(shown) + ": not a window id (decimal or 0x hex, not 0)");
            break;
        // The scanner consumes the first "--" itself and returns later ones as operands, so the
        // row for "--" needs no case.
        default:
            break;
        }
    }
    if (const auto& why = scanner.error()) return error(*why);

    // Dereferences the optional without a test, so it may be called only where have_environment is
    // true.
    const auto from_environment = [&]() -> std::optional<std::uint32_t> {
        return window_id(*xscreensaver_window);
    };
    // A variable that is set but empty counts as not set.
    const bool have_environment = xscreensaver_window && !xscreensaver_window->empty();
    // The text is built on every call, even without the variable; the conditional keeps an empty
    // optional from being dereferenced.
    const std::string environment_error =
        "XSCREENSAVER_WINDOW=" + printable(have_environment ? *xscreensaver_window : std::string_view()) +
        ": not a window id (decimal or 0x hex, not 0)";

    CommandLine result;
    LaunchRequest& request = result.request;
    // The sources of the mode are tried in a fixed order: --root or --window-id, then --window,
    // then the letters, then the environment. With none of them the request keeps its default, the
    // dialog.
    if (root || explicit_window) {
        if (have_letters) {
            return error(in_quotes(hack_option) + " cannot be combined with " + in_quotes(letters));
        }
        if (in_window) return error(in_quotes(hack_option) + " cannot be combined with \"--window\"");
        request.mode = LaunchMode::xscreensaver_hack;
        // An explicit window id wins over --root and over the environment, which is then not even
        // parsed. With --root alone and no variable, hack_window stays 0, the root window.
        if (explicit_window) {
            request.hack_window = *explicit_window;
        } else if (have_environment) {
            // xscreensaver passes --root and names its window in the
            // environment; --root then means "the saver's root", that window.
            const auto window = from_environment();
            if (!window) return error(environment_error);
            request.hack_window = *window;
        }
    } else if (in_window) {
        request = dispatch_letters(letters);
        // Without letters dispatch_letters answers with the dialog, which is no conflict, so
        // have_letters must be tested as well. "/s --window" passes, "/c --window" is refused.
        if (have_letters && request.mode != LaunchMode::full_screen) {
            return error("\"--window\" cannot be combined with " + in_quotes(letters));
        }
        request.mode = LaunchMode::full_screen;
        request.in_window = true;
    } else if (have_letters) {
        std::string_view number;
        request = dispatch_letters(letters, &number);
        if (request.mode == LaunchMode::preview) {
            // "/p" alone leaves the number empty, and decimal_window refuses that just as it
            // refuses 0 or trailing text.
            const auto host = decimal_window(number);
            if (!host) {
                CommandLine refused = error(in_quotes(letters) + ": the preview needs the decimal number of the "
                                                                 "window to be shown in (not 0)");
                refused.after_instance_test = true;
                return refused;
            }
            request.window_number = *host;
        }
    } else if (have_environment) {
        // Reached only when no letter, --window or hack option was given. A malformed value is an
        // error here and does not fall back to the dialog.
        const auto window = from_environment();
        if (!window) return error(environment_error);
        request.mode = LaunchMode::xscreensaver_hack;
        request.hack_window = *window;
    }
    // The seed is taken without a look at the mode, as its row in the table allows every mode.
    request.seed = seed;
    if (ticks_per_second) {
        // The allowed modes come from the option table, and the message is made from the same row,
        // so a change there alters the check and its wording together.
        if ((option(OptionId::ticks_per_second).modes & launch_mode_bit(request)) == 0)
            return error("\"--ticks-per-second\" is for " + mode_names(option(OptionId::ticks_per_second).modes) +
                         ", not for " + in_quotes(letters));
        request.ticks_per_second = ticks_per_second;
    }
    if (preset) {
        // A request refused here without letters can only be the default dialog, which has no text
        // to quote; the message names it in words instead.
        if ((option(OptionId::preset).modes & launch_mode_bit(request)) == 0)
            return error("\"--preset\" is for " + mode_names(option(OptionId::preset).modes) + ", not for " +
                         (have_letters ? in_quotes(letters) : std::string("the settings dialog")));
        request.preset = std::move(preset);
    }
    return result;
}

// A mode's line appears only when front_end.modes holds its bit. The descriptions are aligned by
// hand to column 21, which is also the column passed to option_usage, so the two must change
// together.
std::string usage_text(std::string_view program_name, const FrontEndOptions& front_end) {
    std::string text;
    text += "Usage: ";
    text += program_name;
    text += " [OPTION]... [/s | /p ID | /c | /a [ID]]\n";
    text += saver_title;
    text += ": a screen saver in which one ray wanders over the screen.\n";
    text += "\nModes, chosen by the second character of the arguments as on Windows:\n";
    if (front_end.modes & mode_full_screen)
        text += "  /s                 the full-screen saver, titled \"" + std::string(saver_title) + "\"\n";
    if (front_end.modes & mode_preview)
        text += "  /p ID              a preview inside window ID, titled \"" + std::string(preview_title) + "\"\n";
    if (front_end.modes & mode_dialog) text += "  /c, or nothing     the settings dialog\n";
    if (front_end.modes & mode_password)
        text += "  /a [ID]            change the screen-saver password (owner window ID,\n"
                "                     or the active window)\n";
    if (front_end.modes & mode_other) text += "  any other letter   end at once\n";
    text += "The switch character may be \"/\" or \"-\", the letter in either case.\n";
    text += "\nOptions:\n" + option_usage(false, 2, 21, front_end);
    // The raw string starts with a line break, which gives the blank line before the heading.
    if (front_end.modes & mode_hack)
        text += R"(
Environment:
  XSCREENSAVER_WINDOW  the window to draw into when run as a hack
                       without mode letters (decimal or 0x hexadecimal)
)";
    return text;
}

// per_user_folder is used only when the file lies beside the program; a per-user file is already
// named in full by the first line.
std::string settings_file_usage(const SettingsLocation& location, std::string_view per_user_folder) {
    std::string text = "\nSettings file: " + utf8_text(location.file) + "\n";
    if (!location.per_user) {
        text += "  beside the program, whose folder is yours to write. A copy in a system\n"
                "  folder or where you cannot write keeps one file per user in\n"
                "  " + std::string(per_user_folder) + " instead.\n";
    } else {
        text += "  your own: the program's folder is a system folder or not yours to write.\n";
        // This seed is the file that a new settings file is copied from, not the random seed of
        // --seed.
        if (location.seed)
            text += "  On its first use it starts as a copy of " + utf8_text(*location.seed) +
                    "\n  when that exists (the administrator's default set), else with the defaults.\n";
    }
    return text;
}

}  // namespace mokemoke

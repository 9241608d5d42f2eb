/*
 * Turns the argument list and the value of XSCREENSAVER_WINDOW into one CommandLine, which holds
 * either an action such as help or an error, or a launch request. Parsing first looks for the
 * render command, then sorts the arguments into options and letter text, and only then settles
 * which mode the combination means. Options that name a mode come before letters, and letters
 * before the environment. The first mistake found ends the work and comes back as a result with a
 * message, not as an exception. The number helpers come in a lenient kind that takes leading
 * digits and a strict kind that takes the whole text or nothing. The usage functions only build
 * text for the caller to show.
 */
#include "app/command_line.h"

#include <limits>

namespace mokemoke {
namespace {

constexpr std::uint32_t max_window_number = std::numeric_limits<std::uint32_t>::max();

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The value of a hexadecimal digit in either case, or -1 for other characters, which whole_number
// takes as the sign to reject the text.
int hex_value(char c) {
    if (is_digit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Length in bytes of the character that starts at text[at]. Characters are
// counted as UTF-8 code points, so that a non-ASCII first character still
// leaves the letter in second place; a malformed byte counts as one character.
std::size_t character_length(std::string_view text, std::size_t at) {
    // Plain char may be signed, and then bytes from 0x80 up would be negative and fail the range
    // tests below.
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    // 0xC0, 0xC1 and bytes above 0xF4 never start a valid UTF-8 character, so they keep length 1.
    // A lead byte of 0xE3, as in most kana, gives 3.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    // A character cut off by the end of the text counts as one byte, which also keeps the loop
    // below inside the text.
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
    // Before each step the value is at most 2^32 - 1, so ten times that plus 9 fits easily in 64
    // bits. "12ab" gives 12, and "4294967296" gives 4294967295.
    std::uint64_t value = 0;
    for (const char c : text) {
        if (!is_digit(c)) break;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > max_window_number) return max_window_number;
    }
    return static_cast<std::uint32_t>(value);
}

// A whole-text unsigned number, decimal or with a 0x prefix hexadecimal, no
// larger than `limit`. Signs, blanks and trailing characters are rejected.
std::optional<std::uint64_t> whole_number(std::string_view text, std::uint64_t limit) {
    unsigned base = 10;
    // The size test leaves a bare "0x" as decimal text, where the x is then rejected, so a prefix
    // without digits is no number.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        const int digit = base == 16 ? hex_value(c) : (is_digit(c) ? c - '0' : -1);
        if (digit < 0) return std::nullopt;
        // Tests value * base + digit <= limit without computing it, since the product could wrap
        // at the 64-bit limit. With limit 4294967295 and the text "4294967296", value is 429496729
        // at the last digit 6, and (limit - 6) / 10 is 429496728, so it is refused; a last digit
        // of 5 passes. The limit must be at least 15, or the subtraction itself could wrap.
        if (value > (limit - static_cast<std::uint64_t>(digit)) / base) return std::nullopt;
        value = value * base + static_cast<std::uint64_t>(digit);
    }
    return value;
}

// A whole-text decimal number in 1 .. 2^32 - 1: the preview's host. A
// preview without a window to live in would cover the screen instead.
std::optional<std::uint32_t> decimal_window(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // whole_number alone would also take hexadecimal: "0x10" is a window for window_id but not for
    // the preview.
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

std::string in_quotes(std::string_view text) {
    std::string out = "\"";
    out += text;
    out += '"';
    return out;
}

// The request stays at its defaults here, so a caller has to look at the action before using it.
CommandLine error(std::string message) {
    CommandLine result;
    result.action = CommandAction::error;
    result.message = std::move(message);
    return result;
}

// The equals sign is part of the prefix, so a longer word such as "--renderer" does not match and
// ends as an unknown option.
bool is_render(std::string_view arg) {
    return arg == "--render" || arg.starts_with("--render=");
}

// The single-dash spellings that xscreensaver uses for its hacks' options.
bool is_single_dash_option(std::string_view arg) {
    // These have to be listed one by one, because a single dash is also a switch character: "-s"
    // must stay letter text, while "-h" would otherwise be read as the unknown letter H.
    return arg == "-root" || arg == "-window-id" || arg.starts_with("-window-id=") || arg == "-h" ||
           arg == "-help";
}

// The dispatch on the letter text, as the Windows screen saver does it.
// `number_text` receives the text after the letter, blanks trimmed.
LaunchRequest dispatch_letters(std::string_view text, std::string_view* number_text = nullptr) {
    // Text of fewer than two characters returns this request unchanged, with the default mode and
    // no letter.
    LaunchRequest request;
    if (text.empty()) return request;
    const std::size_t second = character_length(text, 0);
    if (second >= text.size()) return request;
    // For "/p 1234", second is 1 and rest is 2, so the letter is "p" and the number text is
    // "1234". Only the second character decides: "/screen" means S as well.
    const std::size_t rest = second + character_length(text, second);
    std::string letter(text.substr(second, rest - second));
    // Only a one-byte ASCII letter is raised to upper case; a longer character is stored as it
    // came and ends in the last branch.
    if (letter.size() == 1 && letter[0] >= 'a' && letter[0] <= 'z') {
        letter[0] = static_cast<char>(letter[0] - 'a' + 'A');
    }
    request.mode_letter = letter;
    if (letter == "S") {
        request.mode = LaunchMode::full_screen;
    } else if (letter == "P" || letter == "A") {
        request.mode = letter == "P" ? LaunchMode::preview : LaunchMode::change_password;
        const std::string_view number = trim_blanks(text.substr(rest));
        // The lenient reading: no digits give 0. That is final for A, while parse_command_line
        // checks the number again for P.
        request.window_number = leading_number(number);
        // This is a view into the caller's text, so it is valid only as long as that text is.
        if (number_text) *number_text = number;
    } else if (letter == "C") {
        request.mode = LaunchMode::dialog;
    } else {
        request.mode = LaunchMode::end_at_once;
    }
    return request;
}

}  // namespace

// The arguments must not include the program name, which would be taken for letter text. An absent
// and an empty xscreensaver_window mean the same.
CommandLine parse_command_line(std::span<const std::string> args,
                               std::optional<std::string_view> xscreensaver_window) {
    // Render is looked for before anything is checked, because the arguments after it belong to
    // another parser and would be unknown options here. It therefore also wins over a mistake that
    // stands before it. After "--" it is ordinary text.
    for (const std::string& arg : args) {
        if (arg == "--") break;
        if (is_render(arg)) {
            CommandLine result;
            result.action = CommandAction::render;
            return result;
        }
    }

    std::string letters;
    bool have_letters = false;
    std::string hack_option;  // the first of --root / --window-id, for messages
    bool root = false;
    std::optional<std::uint32_t> explicit_window;
    bool in_window = false;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> preset;
    bool options_ended = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (!options_ended && arg == "--") {
            options_ended = true;
            continue;
        }
        if (options_ended || !(arg.starts_with("--") || is_single_dash_option(arg))) {
            // Letter arguments are joined with blanks, so "/p" and "123" become "/p 123", even
            // with an option between them.
            if (have_letters) letters += ' ';
            letters += arg;
            have_letters = true;
            continue;
        }

        std::string_view name = arg;
        // Kept apart from an empty value: "--preset=" has an inline value that is empty, while
        // "--preset" takes the next argument.
        std::optional<std::string_view> inline_value;
        // Only the first equals sign splits, so "--preset=a=b" names the preset "a=b".
        if (const auto equals = arg.find('='); equals != std::string_view::npos) {
            name = arg.substr(0, equals);
            inline_value = arg.substr(equals + 1);
        }
        const bool takes_value = name == "--window-id" || name == "-window-id" || name == "--seed" ||
                                 name == "--preset";
        const bool is_help = name == "--help" || name == "-help" || name == "-h";
        const bool is_flag = name == "--root" || name == "-root" || name == "--window" || is_help ||
                             name == "--version";
        if (!takes_value && !is_flag) return error("unknown option " + in_quotes(arg));
        if (is_flag && inline_value) return error(in_quotes(name) + " takes no value");

        std::string_view value;
        if (takes_value) {
            if (inline_value) {
                value = *inline_value;
            } else if (i + 1 < args.size()) {
                // The next argument is taken whatever it looks like, and the increment keeps the
                // loop from reading it again as an option or letter.
                value = args[++i];
            } else {
                return error(in_quotes(name) + " needs a value");
            }
        }
        // The option as the user wrote it, with "=" or a blank, for the messages about bad values.
        const std::string shown = inline_value ? std::string(arg)
                                               : std::string(name) + " " + std::string(value);

        // Returns at once, so later arguments are not checked, but an earlier mistake has already
        // been reported: "--help --bogus" shows the help and "--bogus --help" is an error.
        if (is_help || name == "--version") {
            CommandLine result;
            result.action = is_help ? CommandAction::help : CommandAction::version;
            return result;
        }
        if (name == "--window") {
            in_window = true;
        } else if (name == "--preset") {
            if (value.empty()) return error(in_quotes(shown) + ": the preset needs a name");
            preset = std::string(value);
        } else if (name == "--seed") {
            // 0 is a valid seed; the optional tells it from no seed at all. When an option is
            // repeated, the last value counts.
            seed = whole_number(value, std::numeric_limits<std::uint64_t>::max());
            if (!seed) return error(in_quotes(shown) + ": the seed must be an unsigned 64-bit number");
        } else {
            if (hack_option.empty()) hack_option = name;
            if (name == "--root" || name == "-root") {
                root = true;
            } else {
                explicit_window = window_id(value);
                if (!explicit_window) {
                    return error(in_quotes(shown) + ": not a window id (decimal or 0x hex, not 0)");
                }
            }
        }
    }

    // Dereferences the optional without a test, so call it only where have_environment is true.
    const auto from_environment = [&]() -> std::optional<std::uint32_t> {
        return window_id(*xscreensaver_window);
    };
    const bool have_environment = xscreensaver_window && !xscreensaver_window->empty();
    const std::string environment_error =
        "XSCREENSAVER_WINDOW=" +
        (have_environment ? std::string(*xscreensaver_window) : std::string()) +
        ": not a window id (decimal or 0x hex, not 0)";

    CommandLine result;
    LaunchRequest& request = result.request;
    if (root || explicit_window) {
        // Compared only after all arguments are read, so the order in which the option and the
        // letters were given does not matter.
        if (have_letters) {
            return error(in_quotes(hack_option) + " cannot be combined with " + in_quotes(letters));
        }
        if (in_window) return error(in_quotes(hack_option) + " cannot be combined with \"--window\"");
        request.mode = LaunchMode::xscreensaver_hack;
        // An explicit id wins over the environment. With --root and no variable, hack_window keeps
        // its default.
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
        // Dispatched only to check the letter: "/s" may stand beside --window, "/p 5" may not.
        // Without letters the check is skipped, and mode and letter are set below in either case.
        request = dispatch_letters(letters);
        if (have_letters && request.mode_letter != "S") {
            return error("\"--window\" cannot be combined with " + in_quotes(letters));
        }
        request.mode = LaunchMode::full_screen;
        request.mode_letter = "S";
        request.in_window = true;
    } else if (have_letters) {
        // Points into letters, which lives until the function returns.
        std::string_view number;
        request = dispatch_letters(letters, &number);
        if (request.mode == LaunchMode::preview) {
            // Stricter than the number dispatch_letters stored: "/p 12x" gave 12 there but is
            // refused here, and so is a number that was cut down to the maximum.
            const auto host = decimal_window(number);
            if (!host) {
                return error(in_quotes(letters) + ": the preview needs the decimal number of the window "
                                               "to be shown in (not 0)");
            }
            request.window_number = *host;
        }
    } else if (have_environment) {
        // The variable is read only when no option or letter chose a mode, so a bad value does not
        // stop "/s".
        const auto window = from_environment();
        if (!window) return error(environment_error);
        request.mode = LaunchMode::xscreensaver_hack;
        request.hack_window = *window;
    }
    // Set after the branches, because assigning the result of dispatch_letters replaces the whole
    // request and would wipe an earlier seed.
    request.seed = seed;
    if (preset) {
        // A preset is refused, not ignored, where no ray is drawn: with /c, /a, an unknown letter,
        // or no arguments at all.
        const bool shows_the_ray = request.mode == LaunchMode::xscreensaver_hack ||
                                   request.mode == LaunchMode::full_screen || request.mode == LaunchMode::preview;
        if (!shows_the_ray)
            return error("\"--preset\" is for the saver (--root, --window-id, /s, --window, /p) and "
                         "--render, not for " +
                         (have_letters ? in_quotes(letters) : std::string("the settings dialog")));
        request.preset = std::move(preset);
    }
    return result;
}

// The options are written out by hand here, so a change to the names in parse_command_line needs
// the same change in this text. The raw string begins with a line break, which makes the blank
// line before the modes.
std::string usage_text(std::string_view program_name) {
    std::string text;
    text += "Usage: ";
    text += program_name;
    text += " [OPTION]... [/s | /p ID | /c | /a [ID]]\n";
    text += "もけもけポルメナ光線: a screen saver in which one ray wanders over the screen.\n";
    text += R"(
Modes, chosen by the second character of the arguments as on Windows:
  /s                 the full-screen saver, titled "もけもけポルメナ光線"
  /p ID              a preview inside window ID, titled "もけもけプレビュー"
  /c, or nothing     the settings dialog
  /a [ID]            change the screen-saver password (owner window ID,
                     or the active window)
  any other letter   end at once
The switch character may be "/" or "-", the letter in either case.

Options:
  --root, -root      run as an xscreensaver hack on the root window (or on
                     the window named by $XSCREENSAVER_WINDOW)
  --window-id ID, -window-id ID
                     run as an xscreensaver hack inside window ID
                     (decimal or 0x hexadecimal)
  --window           the full-screen saver in an ordinary resizable window
  --seed N           fix the random generator (unsigned 64-bit number)
  --preset NAME      run the saver with the preset NAME loaded over the
                     saved settings (with --root, --window-id, /s, --window
                     or /p); an unknown name is reported and the saved
                     settings are used
  --render ...       draw pictures without a display; the arguments after it
                     belong to the render command
  --help, -help, -h  show this text and exit
  --version          show the version and exit
  --                 end of options

Environment:
  XSCREENSAVER_WINDOW  the window to draw into when run as a hack
                       without mode letters (decimal or 0x hexadecimal)
)";
    return text;
}

// Starts with a blank line so that it can follow usage_text. The seed of a location is a settings
// file to copy from, not the random seed.
std::string settings_file_usage(const SettingsLocation& location) {
    std::string text = "\nSettings file: " + location.file.string() + "\n";
    if (!location.per_user) {
        text += "  beside the program, whose folder can be written. A copy installed where\n"
                "  you cannot write keeps one file per user in\n"
                "  $XDG_CONFIG_HOME/mokemoke/ (else ~/.config/mokemoke/) instead.\n";
    } else {
        // Two per-user cases: with a seed the program's folder is the reason and the copy is
        // explained below; without one only the place is named.
        text += location.seed ? "  your own, since the program's folder cannot be written by you.\n"
                              : "  your own, in your configuration folder.\n";
        if (location.seed)
            text += "  On its first use it starts as a copy of " + location.seed->string() +
                    "\n  when that exists (the default set for every user), else with the defaults.\n";
    }
    return text;
}

}  // namespace mokemoke

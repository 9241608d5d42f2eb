// The program's command line: the Windows screen-saver letters ("/s", "/p N",
// "/c", "/a N") that choose the mode, plus the options that Linux hosts need
// (xscreensaver's --root and --window-id, a windowed saver, a fixed seed).
// Parsing is a pure function so that every case can be tested without
// starting anything.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/engine/saver_role.h"
#include "core/options/option_table.h"
#include "core/settings/settings_location.h"

namespace mokemoke {

// What the start-up does after the dispatch.
enum class LaunchMode {
    dialog,             // "C" or no letter: the settings dialog
    full_screen,        // "S"
    preview,            // "P": inside the host window `window_number`
    change_password,    // "A": owned by `window_number`, 0 meaning the active window
    end_at_once,        // any other letter: end without opening a window
    xscreensaver_hack,  // --root, --window-id or $XSCREENSAVER_WINDOW
};

struct LaunchRequest {
    // Chosen by the second character of the letter text, in either case.
    LaunchMode mode = LaunchMode::dialog;
    // For "A", and for "C" after an optional colon (the dialog's owner): the
    // leading decimal digits after the letter, 0 when there are none, saturated at the largest 32-bit value. For "P": the host window,
    // the whole text after the letter as a decimal number other than 0 (any
    // other text is an error).
    std::uint32_t window_number = 0;
    // For xscreensaver_hack: the window to draw into, 0 meaning the root window.
    std::uint32_t hack_window = 0;
    // --window: the full-screen behaviour in an ordinary resizable window.
    bool in_window = false;
    // --seed: fixes the random source instead of seeding it from the clock.
    std::optional<std::uint64_t> seed;
    // --ticks-per-second: the pace for the run, over the settings file's.
    std::optional<double> ticks_per_second;
    // --preset: loaded over "RayStyle" for the run (the saver modes only).
    std::optional<std::string> preset;

    friend bool operator==(const LaunchRequest&, const LaunchRequest&) = default;
};

// The saver window's role in the mode of `request`; none for the modes that
// show no saver window (the password change, the end at once).
std::optional<SaverRole> saver_role(const LaunchRequest& request);

enum class CommandAction {
    launch,   // run the start-up with `request`
    help,     // print usage_text() and exit with status 0
    version,  // print the version and exit with status 0
    render,   // --render was given: the render command parses the arguments
    error,    // print `message` and exit with status 2
};

struct CommandLine {
    CommandAction action = CommandAction::launch;
    LaunchRequest request;
    std::string message;  // for error: one line that names the argument
    // For error: a preview without its window's number, which comes after
    // the instance test: while another instance runs, this start ends
    // quietly with status 0 instead.
    bool after_instance_test = false;
};

// Parses the arguments after the program's name. `xscreensaver_window` is the
// value of $XSCREENSAVER_WINDOW when it is set.
//
// Arguments that are not options are joined by one blank into the letter
// text, whose second character chooses the mode exactly as on Windows. The
// options may stand anywhere among them; "--" ends the options. An explicit
// --root/--window-id or --window conflicting with a letter is an error;
// $XSCREENSAVER_WINDOW is used only when neither a letter nor --window was
// given, since it is inherited by every child of a hack. --preset is for the
// modes that show the ray and never save (the hack, /s, --window, /p). The
// exact arguments "-h" and "-help" ask for the help; every other
// single-dash text stays a Windows letter.
CommandLine parse_command_line(std::span<const std::string> args,
                               std::optional<std::string_view> xscreensaver_window);

// The text printed for --help: the modes and options `front_end` takes.
std::string usage_text(std::string_view program_name, const FrontEndOptions& front_end = {});

// The lines of --help that say which settings file this copy uses;
// `per_user_folder` is where a per-user file lies, as the user would name it
// ("$XDG_CONFIG_HOME/mokemoke/ (else ~/.config/mokemoke/)").
std::string settings_file_usage(const SettingsLocation& location, std::string_view per_user_folder);

}  // namespace mokemoke

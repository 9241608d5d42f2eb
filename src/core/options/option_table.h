// The program's command-line options, one row each in the manner of
// xscreensaver's option tables: the spellings, the argument it takes, the
// modes it applies to and its help text. Both parsers read their options
// from here, --help is written from it and a test holds the manual to it, so
// a front end on another platform takes the same options from the same rows.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mokemoke {

enum class OptionId {
    root,
    window_id,
    window,
    seed,
    ticks_per_second,
    preset,
    render,
    size,
    ticks,
    frames,
    every,
    background,
    settings,
    set,
    trace,
    help,
    version,
    end_of_options,
};

// The modes an option applies to, as bits.
using Modes = std::uint32_t;
inline constexpr Modes mode_dialog = 1u << 0;       // /c or nothing
inline constexpr Modes mode_full_screen = 1u << 1;  // /s
inline constexpr Modes mode_window = 1u << 2;       // --window
inline constexpr Modes mode_preview = 1u << 3;      // /p
inline constexpr Modes mode_password = 1u << 4;     // /a
inline constexpr Modes mode_other = 1u << 5;        // any other letter
inline constexpr Modes mode_hack = 1u << 6;         // --root, --window-id, $XSCREENSAVER_WINDOW
inline constexpr Modes mode_render = 1u << 7;       // --render
inline constexpr Modes saver_modes = mode_dialog | mode_full_screen | mode_window | mode_preview |
                                     mode_password | mode_other | mode_hack;
inline constexpr Modes every_mode = saver_modes | mode_render;
// The modes whose saver window ticks (the dialog's through its live preview).
inline constexpr Modes ticking_modes = mode_dialog | mode_full_screen | mode_window | mode_preview | mode_hack;
// The modes that show the ray and never save: those a preset may be given to.
inline constexpr Modes ray_modes = mode_full_screen | mode_window | mode_preview | mode_hack | mode_render;

struct OptionRow {
    OptionId id;
    // The spellings: the first is the one messages and --help name first;
    // single-dash ones are xscreensaver's. Unused places are empty.
    std::array<std::string_view, 3> names;
    // What the argument is called in --help and the manual; empty for a
    // switch.
    std::string_view argument;
    Modes modes;
    // For --help: lines of at most 52 columns, joined by '\n'; or one
    // paragraph holding "{modes}", which --help fills with the modes of
    // this option that a front end takes and wraps.
    std::string_view help;

    bool takes_argument() const { return !argument.empty(); }
};

extern const std::array<OptionRow, 18> option_table;

// The row spelt `name` exactly (no "=value"), if any.
const OptionRow* find_option(std::string_view name);
const OptionRow& option(OptionId id);

// The modes' names for messages, e.g. "--root, --window-id, /s, --window or /p".
std::string mode_names(Modes modes);

// Which of the two lists of --help and the manual a row is in: the saver's
// options (with --render, which opens the other list), and the render's
// (the options of --render, among them those the saver shares).
bool listed_with_saver(const OptionRow& row);
bool listed_with_render(const OptionRow& row);

// What one front end takes, for its --help: the modes it runs, and what its
// --render writes (the argument and help text of that row; empty for the
// table's).
struct FrontEndOptions {
    Modes modes = every_mode;
    std::string_view picture_argument;
    std::string_view picture_help;
    bool writes_clips = true;  // --frames and --every
};

// --help's lines for the rows of one list that apply to a mode of
// `front_end`: the spellings with the argument after `indent` blanks, then
// the help text from `column` on (on a line of its own when the spellings
// reach the column).
std::string option_usage(bool render_list, std::size_t indent, std::size_t column,
                         const FrontEndOptions& front_end = {});

}  // namespace mokemoke

/*
 * Keeps the options in one table and derives from it the lookups, the names of modes in messages
 * and the option lists of the help. The mode bits of a row link these: they decide which list
 * shows the option, whether a front end shows it at all, and which modes its help text names.
 * option_usage walks the table and passes each row's help through filled_help before laying it out
 * in two columns.
 */
#include "core/options/option_table.h"

#include <algorithm>

namespace mokemoke {

// The size must match the rows: more would not compile, and fewer would leave blank rows at the
// end. The order here is the order in the help. Messages show a row's first spelling, so that slot
// must be filled; unused slots stay empty.
const std::array<OptionRow, 18> option_table{{
    {OptionId::root, {"--root", "-root"}, "", mode_hack,
     "run as an xscreensaver hack on the root window (or\n"
     "on the window named by $XSCREENSAVER_WINDOW)"},
    {OptionId::window_id, {"--window-id", "-window-id"}, "ID", mode_hack,
     "run as an xscreensaver hack inside window ID\n"
     "(decimal or 0x hexadecimal)"},
    {OptionId::window, {"--window"}, "", mode_window,
     "the full-screen saver in an ordinary resizable\n"
     "window"},
    {OptionId::seed, {"--seed"}, "N", every_mode,
     "fix the random generator (an unsigned 64-bit\n"
     "number, decimal or 0x hexadecimal; default: the\n"
     "clock)"},
    {OptionId::ticks_per_second, {"--ticks-per-second", "-ticks-per-second"}, "N", ticking_modes | mode_render,
     "timer ticks a second, 1 to 500 (default 64, as on\n"
     "today's Windows; 18.2 as on Windows 95, 100 where\n"
     "a program raised the timer resolution); overrides\n"
     "TicksPerSecond in [mokemoke] of the settings file;\n"
     "a clip's frames last the time their ticks take"},
    {OptionId::preset, {"--preset"}, "NAME", ray_modes,
     "draw with the preset NAME loaded over the saved settings (with {modes}); the saver reports an "
     "unknown name and uses the saved settings, the render refuses it"},
    {OptionId::render, {"--render"}, "FILE.png", mode_render,
     "run the ray headless and save the picture (its\n"
     "extension chooses the format: png, jpg, bmp, ...);\n"
     "the options of the headless render belong to it"},
    {OptionId::size, {"--size"}, "WxH", mode_render, "surface size (default 1024x768)"},
    {OptionId::ticks, {"--ticks"}, "N", mode_render, "timer ticks to run (default 1000)"},
    {OptionId::frames, {"--frames"}, "F", mode_render,
     "an animated clip of F frames, for FILE.webp: one\n"
     "after every N/F ticks, the last after all of them\n"
     "(N a multiple of F)"},
    {OptionId::every, {"--every"}, "K", mode_render,
     "a clip's frame after every K ticks, in place of\n"
     "--frames (N a multiple of K)"},
    {OptionId::background, {"--background"}, "IMAGE", mode_render, "picture to draw over (default black)"},
    {OptionId::settings, {"--settings"}, "INI", mode_render,
     "settings file to read (default: the one the saver\n"
     "uses)"},
    {OptionId::set, {"--set"}, "FIELD=VALUE", mode_render,
     "override one parameter by its record name\n"
     "(repeatable)"},
    {OptionId::trace, {"--trace"}, "FILE.csv", mode_render,
     "write one line per step: tick,step,head_x,head_y,\n"
     "heading,current_speed,pen_width,pen_color,\n"
     "trail_width"},
    {OptionId::help, {"--help", "-help", "-h"}, "", every_mode, "show this text and exit"},
    {OptionId::version, {"--version"}, "", every_mode, "show the version and exit"},
    {OptionId::end_of_options, {"--"}, "", saver_modes, "end of options"},
}};

const OptionRow* find_option(std::string_view name) {
    // Rows with fewer spellings have empty slots, and without the test for them an empty name
    // would match the first such row.
    for (const OptionRow& row : option_table)
        for (const std::string_view spelling : row.names)
            if (!spelling.empty() && spelling == name) return &row;
    return nullptr;
}

// The id must have a row in the table, because the search result is dereferenced without a
// comparison with end().
const OptionRow& option(OptionId id) {
    return *std::find_if(option_table.begin(), option_table.end(),
                         [id](const OptionRow& row) { return row.id == id; });
}

std::string mode_names(Modes modes) {
    struct Named {
        Modes mode;
        const char* name;
    };
    // The order here is the order in the text. mode_other has no entry, so it adds nothing to a
    // message.
    static constexpr Named names[] = {
        {mode_hack, "--root, --window-id"}, {mode_full_screen, "/s"}, {mode_window, "--window"},
        {mode_preview, "/p"},                {mode_dialog, "the dialog"}, {mode_password, "/a"},
        {mode_render, "--render"},
    };
    std::string text;
    std::size_t count = 0;
    // The modes are counted first so that the loop below knows which name is the last and takes "
    // or " before it.
    for (const Named& n : names) count += (modes & n.mode) != 0;
    std::size_t done = 0;
    for (const Named& n : names) {
        if ((modes & n.mode) == 0) continue;
        // For /s, --window and /p the count is 3: the second name gets ", " and the third " or ",
        // which gives "/s, --window or /p".
        if (done > 0) text += done + 1 == count ? " or " : ", ";
        text += n.name;
        ++done;
    }
    return text;
}

bool listed_with_saver(const OptionRow& row) {
    // --render has only the render's mode bit, so it is let in by id; users of the saver's help
    // learn of the headless render through it.
    return (row.modes & saver_modes) != 0 || row.id == OptionId::render;
}

bool listed_with_render(const OptionRow& row) {
    // --render, --help and --version are left out by id, as their mode bits alone would let them
    // in.
    return (row.modes & mode_render) != 0 && row.id != OptionId::render && row.id != OptionId::help &&
           row.id != OptionId::version;
}

namespace {

// "{modes}" filled in, and the paragraph wrapped into lines of at most
// help_width columns, a word at a time.
std::string filled_help(std::string_view help, Modes modes) {
    constexpr std::size_t help_width = 50;
    constexpr std::string_view mark = "{modes}";
    const auto at = help.find(mark);
    // Help without the mark is returned as it stands, with the line breaks written in the table;
    // only marked help is wrapped.
    if (at == std::string_view::npos) return std::string(help);
    const std::string text =
        std::string(help.substr(0, at)) + mode_names(modes) + std::string(help.substr(at + mark.size()));
    std::string wrapped, line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        // The 1 is the blank before the word. A line of 44 with a word of 5 makes exactly 50 and
        // stays; a word of 6 starts a new line. A word longer than the width gets a line to
        // itself, since an empty line is never broken off.
        if (!line.empty() && line.size() + 1 + word.size() > help_width) {
            wrapped += line + '\n';
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
        start = end + 1;
    }
    // The last line has no line break of its own; option_usage adds one to each line it prints.
    return wrapped + line;
}

}  // namespace

// Each row passes three filters: the list asked for, the modes of the front end, and for --frames
// and --every its ability to write clips. The front end can also replace the argument and the help
// of --render.
std::string option_usage(bool render_list, std::size_t indent, std::size_t column,
                         const FrontEndOptions& front_end) {
    std::string text;
    for (const OptionRow& row : option_table) {
        if (!(render_list ? listed_with_render(row) : listed_with_saver(row))) continue;
        if ((row.modes & front_end.modes) == 0) continue;
        if (!front_end.writes_clips && (row.id == OptionId::frames || row.id == OptionId::every)) continue;
        const bool picture = row.id == OptionId::render;
        const std::string_view argument =
            picture && !front_end.picture_argument.empty() ? front_end.picture_argument : row.argument;
        std::string left(indent, ' ');
        for (const std::string_view name : row.names) {
            if (name.empty()) continue;
            if (left.size() > indent) left += ", ";
            left += name;
            if (row.takes_argument()) {
                left += ' ';
                left += argument;
            }
        }
        const std::size_t at = column;
        // At least one blank must separate the two columns. With column 21, a left part of 20
        // characters still fits; "  --window-id ID, -window-id ID" has 31, so it takes its own
        // line and the help starts below it.
        if (left.size() + 1 > at) {
            text += left + '\n';
            left.assign(at, ' ');
        } else {
            left.resize(at, ' ');
        }
        // The row's modes are cut down to those of the front end, so the help names no mode that
        // this program lacks.
        const std::string help = picture && !front_end.picture_help.empty()
                                     ? std::string(front_end.picture_help)
                                     : filled_help(row.help, row.modes & front_end.modes);
        // The view needs `help` to be a named string that lives through the loop.
        std::string_view rest = help;
        while (true) {
            // On the last line find gives npos, and substr then takes all that is left. The first
            // pass prints the spellings in `left`; later ones print blanks up to the column.
            const auto end = rest.find('\n');
            text += left;
            text += rest.substr(0, end);
            text += '\n';
            if (end == std::string_view::npos) break;
            rest.remove_prefix(end + 1);
            left.assign(at, ' ');
        }
    }
    return text;
}

}  // namespace mokemoke

/*
 * Reads the arguments of a render into a RenderOptions, or stops at the first error met, and
 * writes the matching help text. parse_render_options() pulls options from an OptionScanner and
 * checks each value by itself; checks that involve several options wait until the loop has ended,
 * since options may come in any order. apply_override() tries --set values on a throwaway RayStyle
 * there, and the result keeps just their texts. The usage functions draw on the option and
 * parameter tables that parsing reads too.
 */
#include "core/options/render_options.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <type_traits>

#include "core/options/argument_text.h"
#include "core/options/option_scanner.h"
#include "core/options/option_table.h"
#include "core/options/option_values.h"
#include "core/settings/number_text.h"
#include "core/settings/settings_file.h"
#include "core/files/utf8_path.h"

namespace mokemoke {
namespace {

constexpr std::int32_t max_side = 16384;
constexpr std::int64_t max_ticks = 100'000'000;

// Succeeds only when the whole text is digits that fit Int. std::from_chars would take a leading
// minus for a signed type, hence the test for signs first; it also stops quietly at the first
// character it cannot use, so "12a" is caught by comparing `end` with the end of the text.
template <class Int>
bool parse_whole(std::string_view text, Int& out) {
    if (text.empty() || text.front() == '-' || text.front() == '+') return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}

// Splits at the first 'x': "640x480" gives 640 and 480, while "640x480x2" fails because "480x2" is
// not all digits. The outputs may already be written when this returns false, so a caller must not
// use them then.
bool parse_size(std::string_view text, std::int32_t& width, std::int32_t& height) {
    const auto x = text.find('x');
    if (x == std::string_view::npos) return false;
    return parse_whole(text.substr(0, x), width) && parse_whole(text.substr(x + 1), height) &&
           width >= 1 && height >= 1 && width <= max_side && height <= max_side;
}

}  // namespace

std::string range_text(const ParameterInfo& info) {
    // The field's member pointer decides the type: the bounds are cast to the field's own type
    // before printing, so that a whole-number field's range prints as whole numbers. RayStyle{}
    // sits inside decltype and is not evaluated.
    return std::visit(
        [&](auto member) {
            using T = std::remove_reference_t<decltype(RayStyle{}.*member)>;
            return number_text(static_cast<T>(info.minimum)) + ".." + number_text(static_cast<T>(info.maximum));
        },
        info.field);
}

// `style` changes only on success. The dialog's range appears in the messages but is not enforced:
// a number outside it is stored as it is.
std::optional<std::string> apply_override(RayStyle& style, const std::string& field,
                                          const std::string& value) {
    const auto index = parameter_index(field);
    if (!index) return "--set: no parameter named " + in_quotes(field) + " (--help lists the fields)";
    const FieldPointer& pointer = parameter_table[*index].field;
    if (const auto* f = std::get_if<float RayStyle::*>(&pointer)) {
        const auto v = parse_float_setting(value);
        if (!v) return "--set: " + in_quotes(value) + " is not a number for " + field + " (the dialog's range is " +
                       range_text(parameter_table[*index]) + ")";
        style.*(*f) = *v;
    } else {
        const auto v = parse_int_setting(value);
        if (!v)
            return "--set: " + in_quotes(value) + " is not a 32-bit whole number for " + field +
                   " (the dialog's range is " + range_text(parameter_table[*index]) + ")";
        // std::get throws if the variant holds another alternative, so this branch relies on a
        // field that is not a float being an int32; a further field type needs a branch of its
        // own.
        style.*std::get<std::int32_t RayStyle::*>(pointer) = *v;
    }
    return std::nullopt;
}

std::variant<RenderOptions, ArgumentError> parse_render_options(const std::vector<std::string>& args) {
    RenderOptions options;
    bool have_output = false;
    RayStyle scratch;  // checks --set values as they are read
    std::optional<std::int64_t> frames, every;
    OptionScanner scanner(args);
    // The loop ends when the scanner has nothing more to give, which includes a scanning error;
    // that is why scanner.error() is consulted afterwards. A repeated option overwrites its
    // earlier value, except --set, which accumulates in the order given.
    while (const auto scanned = scanner.next()) {
        if (!scanned->row)
            return ArgumentError{"unexpected argument " + in_quotes(scanned->value) +
                                 ": the render takes only options (\"--help\" lists them)"};
        const OptionRow& row = *scanned->row;
        const std::string v(scanned->value);
        const std::string& shown = scanned->shown;
        // Help and version are refused by id, whatever modes their rows carry.
        if ((row.modes & mode_render) == 0 || row.id == OptionId::help || row.id == OptionId::version)
            return ArgumentError{in_quotes(row.names[0]) + " is not an option of --render: run it without "
                                                           "--render and its options"};
        switch (row.id) {
        case OptionId::render:
            options.output = utf8_path(v);
            have_output = true;
            break;
        case OptionId::size:
            if (!parse_size(v, options.width, options.height))
                return ArgumentError{in_quotes(shown) + ": the size must be WIDTHxHEIGHT with sides 1 to " +
                                     std::to_string(max_side)};
            break;
        case OptionId::ticks:
            // Zero ticks pass here; they are refused after the loop only if a clip is asked for.
            if (!parse_whole(v, options.ticks) || options.ticks > max_ticks)
                return ArgumentError{in_quotes(shown) + ": the ticks must be a count from 0 to " +
                                     std::to_string(max_ticks)};
            break;
        case OptionId::seed:
            options.seed = parse_seed(v);
            if (!options.seed) return ArgumentError{seed_error(shown)};
            break;
        case OptionId::background:
            options.background = utf8_path(v);
            break;
        case OptionId::settings:
            options.settings = utf8_path(v);
            break;
        case OptionId::preset:
            options.preset = v;
            break;
        case OptionId::set: {
            // Only the first '=' separates, so any later one belongs to the value.
            const auto eq = v.find('=');
            if (eq == std::string::npos)
                return ArgumentError{"--set: " + in_quotes(v) + " is not FIELD=VALUE"};
            std::string field = v.substr(0, eq), text = v.substr(eq + 1);
            // The value is parsed just to report a bad one early; `scratch` is dropped on return,
            // and the field and text are stored unparsed.
            if (auto error = apply_override(scratch, field, text)) return ArgumentError{*error};
            options.overrides.emplace_back(std::move(field), std::move(text));
            break;
        }
        case OptionId::trace:
            options.trace = utf8_path(v);
            break;
        case OptionId::frames:
        case OptionId::every: {
            std::int64_t count = 0;
            // A minimum of 1 also keeps the remainders and divisions after the loop from dividing
            // by zero.
            if (!parse_whole(v, count) || count < 1 || count > max_ticks)
                return ArgumentError{in_quotes(shown) + ": the " +
                                     (row.id == OptionId::frames ? "frames" : "ticks a frame") +
                                     " must be a count from 1 to " + std::to_string(max_ticks)};
            (row.id == OptionId::frames ? frames : every) = count;
            break;
        }
        case OptionId::ticks_per_second:
            options.ticks_per_second = parse_ticks_per_second(v);
            if (!options.ticks_per_second) return ArgumentError{ticks_per_second_error(shown)};
            break;
        default:
            break;
        }
    }
    // Comes before the check for an output file, so that a scanning error that cut the loop short
    // is not reported as a missing file.
    if (const auto& why = scanner.error()) return ArgumentError{*why};
    if (!have_output) return ArgumentError{"--render needs an output file: --render FILE.png"};
    if (frames && every) return ArgumentError{"--frames and --every both say how many ticks a frame is: give one"};
    if (frames) {
        // With 1000 ticks, 250 frames give 4 ticks a frame; 300 frames are refused, as 1000 % 300
        // leaves 100. Zero needs its own test: 0 % 250 is 0 and would pass, leaving `every` at 0,
        // by which frame_count() divides.
        if (options.ticks == 0 || options.ticks % *frames != 0)
            return ArgumentError{"--frames " + std::to_string(*frames) + ": " + std::to_string(options.ticks) +
                                 " ticks do not make frames of a whole number of ticks each (--ticks must be a "
                                 "multiple of --frames, and not 0)"};
        options.every = options.ticks / *frames;
    } else if (every) {
        // Zero ticks would pass the remainder test here as well, and give a clip of no frames.
        if (options.ticks % *every != 0 || options.ticks == 0)
            return ArgumentError{"--every " + std::to_string(*every) + ": " + std::to_string(options.ticks) +
                                 " ticks are not a whole number of frames of that many ticks (--ticks must be a "
                                 "multiple of --every, and not 0)"};
        options.every = every;
    }
    return options;
}

std::string render_usage(const FrontEndOptions& front_end) {
    // An empty picture_argument means that the front end keeps the table's wording.
    const std::string_view picture =
        front_end.picture_argument.empty() ? option(OptionId::render).argument : front_end.picture_argument;
    return "  --render " + std::string(picture) + " takes these options:\n" + option_usage(true, 6, 27, front_end) +
           "  The settings file is only read, never written.\n\n" + field_usage();
}

std::string field_usage() {
    std::string text = "Fields of --set FIELD=VALUE: type, default, the range the settings dialog\n"
                       "edits and the caption of its control there. Values are read as the settings\n"
                       "file's are: a value outside the range is used as it is.\n";
    const RayStyle defaults;
    for (const ParameterInfo& info : parameter_table) {
        std::string line = "  " + std::string(info.name);
        // Pads to column 24 but adds at least one blank, so a long name pushes its line to the
        // right instead of running into the type. A 10-letter name makes 12 characters with the
        // indent and is padded to 24; a 25-letter one makes 27 and becomes 28. The default and the
        // range below are padded the same way.
        line.resize(std::max<std::size_t>(line.size() + 1, 24), ' ');
        // The row's index comes from its address, so `info` must stay a reference into
        // parameter_table; a copy would give a meaningless index.
        line += is_float_parameter(static_cast<int>(&info - parameter_table.data())) ? "float " : "int   ";
        std::string value = std::visit([&](auto member) { return number_text(defaults.*member); }, info.field);
        value.resize(std::max<std::size_t>(value.size() + 1, 6), ' ');
        line += value;
        std::string range = range_text(info);
        range.resize(std::max<std::size_t>(range.size() + 1, 10), ' ');
        line += range;
        line += info.caption;
        if (!info.remark.empty()) {
            line += " (";
            line += info.remark;
            line += ')';
        }
        text += line + '\n';
    }
    return text;
}

}  // namespace mokemoke

/*
 * Splits the arguments one at a time into options with their values and operands, looking names up
 * in the option table. next() moves at_ forward, remembers in options_ended_ that "--" has passed,
 * and gives nothing more once error_ is set. The values it returns are views into the caller's
 * strings, which must outlive them.
 */
#include "core/options/option_scanner.h"

#include "core/options/argument_text.h"

namespace mokemoke {
namespace {

// The row a single-dash text names: a spelling of the table exactly, or one
// that takes a value followed by "=value".
const OptionRow* single_dash_row(std::string_view arg) {
    // "-window-id=5" finds its row through the part before the sign, but "-root=5" stays an
    // operand because -root takes no value.
    if (const OptionRow* row = find_option(arg)) return row;
    const auto equals = arg.find('=');
    if (equals == std::string_view::npos) return nullptr;
    const OptionRow* row = find_option(arg.substr(0, equals));
    return row && row->takes_argument() ? row : nullptr;
}

}  // namespace

std::optional<ScannedArgument> OptionScanner::next() {
    if (error_ || at_ >= args_.size()) return std::nullopt;
    const std::string_view arg = args_[at_++];
    if (!options_ended_ && arg == "--") {
        options_ended_ = true;
        // Recurses once at most, since the flag is now set.
        return next();
    }
    const bool double_dash = arg.starts_with("--");
    if (options_ended_ || !(double_dash || (arg.starts_with("-") && single_dash_row(arg))))
        return ScannedArgument{nullptr, arg, std::string(arg)};

    std::string_view name = arg;
    std::optional<std::string_view> inline_value;
    if (const auto equals = arg.find('='); equals != std::string_view::npos) {
        name = arg.substr(0, equals);
        inline_value = arg.substr(equals + 1);
    }
    const OptionRow* row = find_option(name);
    if (!row) {
        error_ = "unknown option " + in_quotes(arg) + " (\"--help\" lists the options)";
        return std::nullopt;
    }
    if (!row->takes_argument()) {
        if (inline_value) {
            error_ = in_quotes(name) + " takes no value";
            return std::nullopt;
        }
        return ScannedArgument{row, {}, std::string(name)};
    }
    if (inline_value) return ScannedArgument{row, *inline_value, std::string(arg)};
    if (at_ >= args_.size()) {
        error_ = in_quotes(name) + " needs a value: " + std::string(row->names[0]) + " " +
                 std::string(row->argument);
        return std::nullopt;
    }
    // The next argument is taken whatever it looks like: in "--preset --root" the name is
    // "--root".
    const std::string_view value = args_[at_++];
    return ScannedArgument{row, value, std::string(name) + " " + std::string(value)};
}

}  // namespace mokemoke

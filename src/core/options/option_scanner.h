// Reads arguments against the option table, one at a time: an option with
// its value, an operand, or a one-line error. Both parsers use it, so an
// option is spelt, given its value ("--seed 5" or "--seed=5") and refused
// the same way in every mode.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/options/option_table.h"

namespace mokemoke {

struct ScannedArgument {
    // The option's row; nullptr for an operand (a mode letter, a number).
    const OptionRow* row = nullptr;
    // The operand, or the option's value (empty for a switch).
    std::string_view value;
    // The option as given, for messages: "--seed 5" or "--seed=5".
    std::string shown;
};

class OptionScanner {
public:
    explicit OptionScanner(std::span<const std::string> args) : args_(args) {}

    // The next argument; nullopt at the end. After "--" every argument is an
    // operand. Single-dash texts are options only in the spellings of the
    // table; any other is an operand (a Windows letter such as "-s").
    std::optional<ScannedArgument> next();

    // Set when next() stopped at an argument it could not read (an unknown
    // option, a missing value, a value given to a switch): one line naming it.
    const std::optional<std::string>& error() const { return error_; }

private:
    std::span<const std::string> args_;
    std::size_t at_ = 0;
    bool options_ended_ = false;
    std::optional<std::string> error_;
};

}  // namespace mokemoke

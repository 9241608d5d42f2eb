// An argument as messages show it: in double quotes, with control
// characters written as escapes, so that a message stays one line whatever
// the argument holds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mokemoke {

// "text", a line feed shown as \n, a tab as \t, a carriage return as \r,
// other control characters as \xHH; a text longer than
// quoted_argument_limit bytes is cut there: "text"... (N bytes).
std::string in_quotes(std::string_view text);
inline constexpr std::size_t quoted_argument_limit = 80;

// 'text' with the same escapes: how the messages about files and presets
// show a name.
std::string in_single_quotes(std::string_view text);

// The same escapes without the quotes.
std::string printable(std::string_view text);

}  // namespace mokemoke

// The values options take that more than one mode reads, parsed one way:
// whole numbers in decimal or 0x hexadecimal, the seed and the pace.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mokemoke {

// A whole-text unsigned number, decimal or with a 0x prefix hexadecimal, no
// larger than `limit`. Signs, blanks and trailing characters are rejected.
std::optional<std::uint64_t> whole_number(std::string_view text, std::uint64_t limit);

// --seed's value: any unsigned 64-bit number, decimal or 0x hexadecimal.
std::optional<std::uint64_t> parse_seed(std::string_view text);

// The message for a seed that is not one; `shown` is the option as given.
std::string seed_error(std::string_view shown);

// The message for a pace that is not one (see parse_ticks_per_second).
std::string ticks_per_second_error(std::string_view shown);

}  // namespace mokemoke

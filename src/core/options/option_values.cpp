/*
 * Turns option text into unsigned numbers and words the messages for seeds and paces that cannot
 * be used, quoting the option as the caller shows it.
 */
#include "core/options/option_values.h"

#include <limits>

#include "core/options/argument_text.h"

namespace mokemoke {
namespace {

int digit_value(char c, unsigned base) {
    if (c >= '0' && c <= '9') return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::uint64_t> whole_number(std::string_view text, std::uint64_t limit) {
    unsigned base = 10;
    // A bare "0x" is too short to count as a prefix, so it stays decimal and is refused at the
    // 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        const int digit = digit_value(c, base);
        if (digit < 0) return std::nullopt;
        // Tested before multiplying, so that the product cannot wrap. With limit 255 in decimal,
        // 25 followed by 6 is refused, as 25 > (255 - 6) / 10 = 24; followed by 5 it passes, as 25
        // is not above 25.
        if (value > (limit - static_cast<std::uint64_t>(digit)) / base) return std::nullopt;
        value = value * base + static_cast<std::uint64_t>(digit);
    }
    return value;
}

std::optional<std::uint64_t> parse_seed(std::string_view text) {
    return whole_number(text, std::numeric_limits<std::uint64_t>::max());
}

std::string seed_error(std::string_view shown) {
    return in_quotes(shown) +
           ": the seed must be a whole number from 0 to 2^64-1, decimal or 0x hexadecimal";
}

std::string ticks_per_second_error(std::string_view shown) {
    return in_quotes(shown) + ": the pace must be a number of ticks a second from 1 to 500, such as 64 or 18.2";
}

}  // namespace mokemoke

/*
 * Turns integers and floats into settings text. The float form settles NaN, infinity and zero
 * first, then takes a scientific notation apart into sign, digits and exponent, and lays the
 * digits out again around a point that the exponent places.
 */
#include "core/settings/number_text.h"

#include "core/numeric/float_chars.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace mokemoke {

std::string number_text(std::int32_t value) {
    char buffer[16];
    // to_chars writes no terminating NUL, so result.ptr marks the end. The longest value,
    // -2147483648, needs 11 of the 16 chars.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string number_text(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (value == 0.0f) return "0";

    // The float's exact value rounded once to 7 significant digits,
    // d.dddddde±x, independent of the locale.
    const std::string scientific = scientific_text(static_cast<double>(value), 6);
    const std::string_view sci(scientific);
    const bool negative = sci.front() == '-';
    const std::size_t digits_at = negative ? 1 : 0;
    std::string digits;
    digits += sci[digits_at];
    const std::size_t e_at = sci.find('e');
    digits.append(sci.substr(digits_at + 2, e_at - digits_at - 2));
    const int exponent = std::atoi(std::string(sci.substr(e_at + 1)).c_str());
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string text = negative ? "-" : "";
    // `exponent` + 1 digits stand before the point.
    const int before_point = exponent + 1;
    // 0.05 gives digits "5" and exponent -2, so before_point is -1 and one zero follows the point:
    // ".05".
    if (before_point <= 0) {
        text += '.';
        text.append(static_cast<std::size_t>(-before_point), '0');
        text += digits;
    } else if (static_cast<std::size_t>(before_point) >= digits.size()) {
        text += digits;
        text.append(static_cast<std::size_t>(before_point) - digits.size(), '0');
    } else {
        // 20.2 gives digits "202" and exponent 1, so two digits stand before the point.
        text.append(digits, 0, static_cast<std::size_t>(before_point));
        text += '.';
        text.append(digits, static_cast<std::size_t>(before_point));
    }
    return text;
}

}  // namespace mokemoke

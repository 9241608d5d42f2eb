// The text of the dialog's value labels. Not the settings file's number
// text: a label shows 0.9 where the file writes .9, and uses the decimal
// separator of the user's locale, which the view passes in.
#pragma once

#include <cstdint>
#include <string>

namespace mokemoke {

// The locale's signs, as UTF-8.
struct NumberFormat {
    std::string decimal_point = ".";
    std::string minus_sign = "-";
};

// An integer parameter: its decimal digits.
std::string value_text(std::int32_t value);

// A single-precision parameter: rounded to 7 significant digits, trailing
// zeros and a trailing separator dropped, a 0 before the separator of a
// value below 1, no exponent, the locale's decimal separator and minus sign.
std::string value_text(float value, const NumberFormat& format = {});

}  // namespace mokemoke

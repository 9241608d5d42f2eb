// The text form of numbers in the settings file.
#pragma once

#include <cstdint>
#include <string>

namespace mokemoke {

// Decimal digits, "-" before a negative value: 0 "0", 512 "512", -3 "-3".
std::string number_text(std::int32_t value);

// Rounded to 7 significant digits, always in plain decimal notation (never
// an exponent) with "." whatever the locale, no zero before the point of a
// magnitude below 1, trailing zeros and a trailing point dropped: 0.9 ".9",
// 20.2 "20.2", -0.5 "-.5", 1e10 "10000000000". Zero of either sign is "0".
// NaN and infinities, which the program never stores, give "nan", "inf" and
// "-inf"; reading those texts back leaves the field as it was.
std::string number_text(float value);

}  // namespace mokemoke

#include "core/dialog_model/value_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace mokemoke {

namespace {

std::string localised(std::string text, const NumberFormat& format) {
    if (const auto dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, format.decimal_point);
    if (!text.empty() && text.front() == '-') text.replace(0, 1, format.minus_sign);
    return text;
}

}  // namespace

std::string value_text(std::int32_t value) { return std::to_string(value); }

std::string value_text(float value, const NumberFormat& format) {
    const double v = value;
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    if (v == 0.0) return "0";  // -0 too
    // Seven significant digits always reach the first one that is not 0,
    // so no other value prints as a zero.

    // The decimal exponent after rounding to 7 digits: 9999999.5 becomes
    // 1.000000e+07, which needs no decimals at all.
    char scientific[32];
    std::snprintf(scientific, sizeof scientific, "%.6e", v);
    const char* e = std::strchr(scientific, 'e');
    const int exponent = e ? std::atoi(e + 1) : 0;
    const int decimals = exponent >= 6 ? 0 : 6 - exponent;

    std::string fixed(512, '\0');
    const int n = std::snprintf(fixed.data(), fixed.size(), "%.*f", decimals, v);
    fixed.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    if (fixed.find('.') != std::string::npos) {
        while (!fixed.empty() && fixed.back() == '0') fixed.pop_back();
        if (!fixed.empty() && fixed.back() == '.') fixed.pop_back();
    }
    return localised(std::move(fixed), format);
}

}  // namespace mokemoke

// Floating-point text without the locale: to_chars and from_chars, or where
// the C++ library has none for floating point (emscripten's libc++), the C
// library's own conversions, which there are exact and correctly rounded
// too, and whose only locale is "C".
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace mokemoke {

// `value` as d.ddde±xx with `precision` digits after the point.
inline std::string scientific_text(double value, int precision) {
    char buffer[48];
#ifndef __EMSCRIPTEN__
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, precision);
    return std::string(buffer, result.ptr);
#else
    const int n = std::snprintf(buffer, sizeof buffer, "%.*e", precision, value);
    return std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
#endif
}

// Plain decimal digits with an optional point and exponent (no sign, no
// blanks; the caller has checked the form) to the nearest float. errc() and
// the end of what was read, or result_out_of_range for a value too large or
// too small for a float.
inline std::from_chars_result decimal_to_float(const char* first, const char* last, float& value) {
#ifndef __EMSCRIPTEN__
    return std::from_chars(first, last, value, std::chars_format::general);
#else
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const float v = std::strtof(text.c_str(), &end);
    const char* ptr = first + (end - text.c_str());
    if (ptr == first) return {first, std::errc::invalid_argument};
    // A result that is merely subnormal is still the nearest float.
    if (errno == ERANGE && (v == 0.0f || std::isinf(v))) return {ptr, std::errc::result_out_of_range};
    value = v;
    return {ptr, std::errc()};
#endif
}

// The same to the nearest double, for plain decimals only (no exponent).
inline std::from_chars_result decimal_to_double(const char* first, const char* last, double& value) {
#ifndef __EMSCRIPTEN__
    return std::from_chars(first, last, value, std::chars_format::fixed);
#else
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    const char* ptr = first + (end - text.c_str());
    if (ptr == first) return {first, std::errc::invalid_argument};
    if (errno == ERANGE && (v == 0.0 || std::isinf(v))) return {ptr, std::errc::result_out_of_range};
    value = v;
    return {ptr, std::errc()};
#endif
}

}  // namespace mokemoke

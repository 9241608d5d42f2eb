/*
 * Formats one walker step as a CSV line, joining fields from the ray's shared state, walker and
 * style in the header's column order. Numbers go through to_chars where the library has it, which
 * ignores the locale, so a decimal point cannot turn into a comma.
 */
#include "core/render/trace_format.h"

#include <charconv>
#include <cstdio>
#include <system_error>

#include "core/engine/trail_rings.h"

namespace mokemoke {
namespace {

void append_float(std::string& line, float v) {
    char buf[32];
#if defined(__cpp_lib_to_chars)
    // Nine significant digits are enough to tell any two floats apart: 0.1f is written as
    // 0.100000001.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 9);
    line.append(buf, ec == std::errc{} ? end : buf);
#else
    // A library without floating to_chars (emscripten's): the same text, as
    // to_chars with a precision is printf's.
    const int n = std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    line.append(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
#endif
}

template <class Int>
void append_int(std::string& line, Int v) {
    // The longest 64-bit value, with its sign, takes 20 characters.
    char buf[24];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    line.append(buf, ec == std::errc{} ? end : buf);
}

}  // namespace

std::string trace_line(std::int64_t tick, std::int32_t step, const Ray& ray) {
    const WalkerState& w = ray.walker;
    const std::int32_t length = ring_length(ray);
    // The slot before trail_slot, wrapped: with length 8 and trail_slot 0 this gives 7. Adding
    // length first keeps the remainder from going negative.
    const std::int32_t recorded = (w.trail_slot + length - 1) % length;
    std::string line;
    line.reserve(128);
    append_int(line, tick);
    line += ',';
    append_int(line, step);
    line += ',';
    append_float(line, ray.shared.head_x);
    line += ',';
    append_float(line, ray.shared.head_y);
    line += ',';
    append_float(line, w.heading);
    line += ',';
    append_float(line, w.current_speed);
    line += ',';
    append_int(line, ray.style.pen_width);
    line += ',';
    append_int(line, static_cast<std::uint32_t>(w.pen_color));
    line += ',';
    append_int(line, w.trail_width[static_cast<std::size_t>(recorded)]);
    line += '\n';
    return line;
}

}  // namespace mokemoke

#include "core/settings/tick_rate.h"

#include <cstdint>

#include "core/settings/settings_file.h"

namespace mokemoke {

std::optional<double> parse_ticks_per_second(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // Digits and one point only. The value is the digits as a whole number
    // over a power of ten, one correctly rounded division ("18.2" is the
    // double 18.2); digits past the fifteenth change it by less than a
    // nanosecond a tick and are dropped.
    std::int64_t digits = 0;
    std::int64_t scale = 1;
    int kept = 0;
    bool digit = false, point = false;
    for (const char c : text) {
        if (c == '.') {
            if (point) return std::nullopt;
            point = true;
        } else if (c >= '0' && c <= '9') {
            digit = true;
            if (digits == 0 && c == '0' && !point) continue;
            if (kept == 15 || scale == 1'000'000'000'000'000) {
                if (!point) return std::nullopt;  // far too large anyway
                continue;
            }
            digits = digits * 10 + (c - '0');
            if (digits != 0) ++kept;
            if (point) scale *= 10;
        } else {
            return std::nullopt;
        }
    }
    if (!digit) return std::nullopt;
    const double value = static_cast<double>(digits) / static_cast<double>(scale);
    if (!(value >= least_ticks_per_second && value <= most_ticks_per_second)) return std::nullopt;
    return value;
}

TickRateSetting tick_rate_setting(const ProfileDocument& document) {
    TickRateSetting setting;
    const std::string text = setting_text(document, tick_rate_section, tick_rate_key);
    if (text.empty()) return setting;
    if (const auto value = parse_ticks_per_second(text)) setting.ticks_per_second = *value;
    else setting.unusable = text;
    return setting;
}

}  // namespace mokemoke

#include "core/settings/tick_rate.h"

#include <charconv>

#include "core/settings/settings_file.h"

namespace mokemoke {

std::optional<double> parse_ticks_per_second(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // Digits and one point only: from_chars alone would also take "inf",
    // "nan" and a minus sign.
    bool digit = false;
    int points = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9') digit = true;
        else if (c == '.') ++points;
        else return std::nullopt;
    }
    if (!digit || points > 1) return std::nullopt;
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value,
                                              std::chars_format::fixed);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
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

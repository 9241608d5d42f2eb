/*
 * Reads the pace from a settings document and checks it. The text goes through a strict parser,
 * and the outcome is either a usable number or the default with the refused text kept beside it,
 * so the caller can report it.
 */
#include "core/settings/tick_rate.h"

#include <system_error>

#include "core/numeric/float_chars.h"
#include "core/settings/settings_file.h"

namespace mokemoke {

std::optional<double> parse_ticks_per_second(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // Digits and one point only: no sign, exponent, "inf" or "nan", which
    // the conversion below would take.
    bool digit = false, point = false;
    for (const char c : text) {
        if (c == '.' && !point) point = true;
        else if (c >= '0' && c <= '9') digit = true;
        else return std::nullopt;
    }
    // Refuses an empty text and a lone ".", which pass the loop above.
    if (!digit) return std::nullopt;
    double value = 0.0;
    const auto [end, error] = decimal_to_double(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // Both limits are allowed: "500" passes, "0.5" does not.
    if (!(value >= least_ticks_per_second && value <= most_ticks_per_second)) return std::nullopt;
    return value;
}

TickRateSetting tick_rate_setting(const ProfileDocument& document) {
    TickRateSetting setting;
    const std::string text = setting_text(document, tick_rate_section, tick_rate_key);
    // An empty text gives the default with nothing to report; "fast" would leave 64 in place and
    // be kept in `unusable`.
    if (text.empty()) return setting;
    if (const auto value = parse_ticks_per_second(text)) setting.ticks_per_second = *value;
    else setting.unusable = text;
    return setting;
}

}  // namespace mokemoke

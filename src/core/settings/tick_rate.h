// The walker's pace: timer ticks a second. The original asked its timer for
// a tick every 2 ms and got what the system's clock tick allowed: 64 a
// second on today's Windows (15.625 ms), 18.2 on Windows 95 (55 ms), 100
// where another program had raised the timer resolution. 500 is what it
// asked for. The pace is ours, so it lives in a section of our own that the
// original never reads and that nothing but the user writes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/settings/profile_store.h"

namespace mokemoke {

inline constexpr double default_ticks_per_second = 64.0;
inline constexpr double least_ticks_per_second = 1.0;
inline constexpr double most_ticks_per_second = 500.0;

inline constexpr std::string_view tick_rate_section = "mokemoke";
inline constexpr std::string_view tick_rate_key = "TicksPerSecond";

// A pace as text: a decimal number ("64", "18.2", blanks around it) from 1
// to 500. Nullopt for anything else: no sign, exponent, "inf" or "nan".
std::optional<double> parse_ticks_per_second(std::string_view text);

struct TickRateSetting {
    double ticks_per_second = default_ticks_per_second;
    // The text of a value that is there but cannot be used, for a message;
    // the default is then used.
    std::optional<std::string> unusable;
};

// The pace a settings document holds; the default when it holds none.
TickRateSetting tick_rate_setting(const ProfileDocument& document);

}  // namespace mokemoke

/*
 * Turns a look into one underscore-separated text and back. look_text writes the version, the
 * fields in parameter_table order and then the pace, but only when it is not the default;
 * read_look checks the same shape in the same order and returns either a complete Look or a
 * message for the user. The position alone says which field a value belongs to, so reordering the
 * table would change what existing links mean.
 */
#include "web/session/web_look.h"

#include <cstdio>
#include <vector>

#include "core/settings/number_text.h"
#include "core/settings/settings_file.h"
#include "core/settings/tick_rate.h"

namespace mokemoke::web {
namespace {

constexpr std::string_view look_version = "m1";

// Empty text gives one empty part, so front() in read_look has something to read, and "1__2" gives
// three parts with an empty one between.
std::vector<std::string_view> split(std::string_view text) {
    std::vector<std::string_view> parts;
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find('_', at);
        parts.push_back(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos) return parts;
        at = end + 1;
    }
}

}  // namespace

std::string look_text(const RayStyle& style, double ticks_per_second) {
    std::string text(look_version);
    for (const ParameterInfo& info : parameter_table) {
        text += '_';
        text += std::visit([&](auto member) { return number_text(style.*member); }, info.field);
    }
    if (ticks_per_second != default_ticks_per_second) {
        char pace[32];
        std::snprintf(pace, sizeof pace, "%g", ticks_per_second);
        text += "_t";
        text += pace;
    }
    return text;
}

std::variant<Look, std::string> read_look(std::string_view text) {
    const std::vector<std::string_view> parts = split(text);
    if (parts.front() != look_version) return std::string("もけもけの見た目のリンクではありません");
    constexpr std::size_t count = parameter_count;
    const std::size_t fields = parts.size() - 1;
    // Without the version, N parameters make N parts, or N + 1 with a pace; anything else is
    // refused before parts[i + 1] is indexed.
    const bool paced = fields == count + 1;
    if (fields != count && !paced)
        return "値が " + std::to_string(parameter_count) + " 個ではなく " + std::to_string(fields) + " 個あります";
    Look look{RayStyle{}, default_ticks_per_second};
    for (std::size_t i = 0; i < count; ++i) {
        const ParameterInfo& info = parameter_table[i];
        const std::string_view value = parts[i + 1];
        bool read = false;
        if (const auto* single = std::get_if<float RayStyle::*>(&info.field)) {
            if (const auto v = parse_float_setting(value)) look.style.**single = *v, read = true;
        } else if (const auto v = parse_int_setting(value)) {
            look.style.*std::get<std::int32_t RayStyle::*>(info.field) = *v;
            read = true;
        }
        // Blanks around a number are the settings file's; a link has none.
        if (!read || value.empty() || value.front() == ' ' || value.back() == ' ')
            return std::string(info.caption) + "（" + std::string(info.name) + "）の値が数ではありません";
    }
    if (paced) {
        // A pace part reads "t45": the letter marks it as a pace, and only the "45" after it is
        // parsed.
        const std::string_view pace = parts.back();
        const auto v = pace.starts_with('t') ? parse_ticks_per_second(pace.substr(1)) : std::nullopt;
        if (!v) return std::string("ペースが 1 秒に 1 から 500 ティックの数ではありません");
        look.ticks_per_second = *v;
    }
    return look;
}

}  // namespace mokemoke::web

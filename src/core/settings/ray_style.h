// The record of the 38 drawing parameters and the one table that describes
// them: record name, settings-file key, type, default and the dialog's
// caption. Everything that walks the parameters (the settings file, the
// command line, the dialog model) reads this table instead of listing
// fields again.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

namespace mokemoke {

struct RayStyle {
    float speed = 192.0f;
    std::int32_t trail_length = 512;
    std::int32_t leave_painted = 1;
    std::int32_t pen_width = 12;
    float turn_chance = 0.9f;
    std::int32_t keep_spinning = 0;
    float turn_divisor = 50.0f;
    float max_turn = 0.12f;
    std::int32_t draw_mode = 13;
    std::int32_t edge_mode = 0;
    std::int32_t color_scheme = 0;
    float pastel = 72.0f;
    std::int32_t rainbow_speed = 16;
    std::int32_t color_slowness = 0;
    std::int32_t color_random = 1;
    std::int32_t crisp_turn = 0;
    float width_change_chance = 0.0f;
    float width_change_divisor = 100.0f;
    float width_change_max = 0.5f;
    float speed_change_chance = 0.0f;
    float speed_change_divisor = 100.0f;
    float speed_change_max = 0.3f;
    std::int32_t steps_per_tick = 32;
    std::int32_t join_style = 0;
    std::int32_t start_hue = 0;
    std::int32_t hide_pointer = 0;
    std::int32_t mouse_sensitivity = 0;
    std::int32_t startup_mode = 0;
    std::int32_t save_shuffled = 0;
    std::int32_t draw_original = 1;
    std::int32_t mirror_y = 0;
    std::int32_t mirror_x = 0;
    std::int32_t mirror_origin = 0;
    std::int32_t width_max = 12;
    std::int32_t speed_max = 192;
    std::int32_t width_min = 12;
    std::int32_t speed_min = 192;
    std::int32_t gravity = 0;

    friend bool operator==(const RayStyle&, const RayStyle&) = default;
};

// A field of the record, as a pointer to member of its type.
using FieldPointer = std::variant<float RayStyle::*, std::int32_t RayStyle::*>;

struct ParameterInfo {
    std::string_view name;     // the record's field name, e.g. "pen_width"
    std::string_view key;      // the settings-file key (UTF-8), e.g. "幅"
    FieldPointer field;
    std::string_view caption;  // the settings dialog's text for it, e.g. "太さ"
    std::string_view remark;   // what the caption alone does not say, or empty
};

inline constexpr int parameter_count = 38;

// In key order 0..37; every 38-key sequence walks it from the front.
extern const std::array<ParameterInfo, parameter_count> parameter_table;

// The key names alone, indexed 0..37.
extern const std::array<std::string_view, parameter_count> parameter_keys;

// Index of the field with this record name, if there is one.
std::optional<int> parameter_index(std::string_view name);

inline bool is_float_parameter(int index) {
    return std::holds_alternative<float RayStyle::*>(parameter_table[index].field);
}

}  // namespace mokemoke

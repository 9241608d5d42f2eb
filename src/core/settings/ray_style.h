// The record of the 38 drawing parameters and the one table that describes
// them: record name, settings-file key, type, default, the dialog's caption
// and the range the dialog edits. Everything that walks the parameters (the
// settings file, the command line, the dialog's control table, the manual's
// test) reads this table instead of listing fields again.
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
    // The values the dialog can set (a flag is 0 to 1). The settings file and
    // --set take any value of the type; the dialog shows one outside as the
    // nearest it can.
    double minimum, maximum;
    std::string_view remark;   // what the caption alone does not say, or empty
};

inline constexpr int parameter_count = 38;

#define MM_PARAM(field, key, caption, minimum, maximum, remark) \
    ParameterInfo{#field, key, &RayStyle::field, caption, minimum, maximum, remark}

// In key order 0..37; every 38-key sequence walks it from the front.
inline constexpr std::array<ParameterInfo, parameter_count> parameter_table = {{
    MM_PARAM(speed, "速度", "速さ", 1, 4096, ""),
    MM_PARAM(trail_length, "長さ", "長さ", 1, 10000, ""),
    MM_PARAM(leave_painted, "消し", "ぬりっぱなし", 0, 1, ""),
    MM_PARAM(pen_width, "幅", "太さ", 1, 1023, ""),
    MM_PARAM(turn_chance, "角変率", "曲がりやすさ", 0, 1, ""),
    MM_PARAM(keep_spinning, "ぐる", "さらにぐるぐる", 0, 1, ""),
    MM_PARAM(turn_divisor, "変量", "角度の変化速度", 1, 1000, ""),
    MM_PARAM(max_turn, "最角変", "1回に曲がる最大角度", 0, 2, ""),
    MM_PARAM(draw_mode, "ペン", "描画モード：", 1, 16, ""),
    MM_PARAM(edge_mode, "端", "画面のはしっこ", 0, 3, ""),
    MM_PARAM(color_scheme, "色", "色彩", 0, 8, ""),
    MM_PARAM(pastel, "淡さ", "パステルタッチ", 0, 255, ""),
    MM_PARAM(rainbow_speed, "虹速", "虹色変化の早さ", 0, 8192, ""),
    MM_PARAM(color_slowness, "色遅", "上に加える乱数値", 0, 8191, ""),
    MM_PARAM(color_random, "色乱", "色変化の遅さ", 1, 8192, ""),
    MM_PARAM(crisp_turn, "きび", "きびきび曲がる", 0, 1, ""),
    MM_PARAM(width_change_chance, "太変率", "太さ変化確率", 0, 1, ""),
    MM_PARAM(width_change_divisor, "太変量", "太さ変化速度", 1, 1000, ""),
    MM_PARAM(width_change_max, "太変最", "太さ変化速度最大値", 0.01, 1, ""),
    MM_PARAM(speed_change_chance, "速変率", "速さ変化確率", 0, 1, ""),
    MM_PARAM(speed_change_divisor, "速変量", "速さ変化速度", 1, 1000, ""),
    MM_PARAM(speed_change_max, "速変最", "速さ変化速度最大値", 0.01, 1, ""),
    MM_PARAM(steps_per_tick, "実行速度", "実行速度", 1, 1024, ""),
    MM_PARAM(join_style, "つなぎ方", "つなぎ方", 0, 3, ""),
    MM_PARAM(start_hue, "初めの色", "初めの色", 0, 1535, ""),
    MM_PARAM(hide_pointer, "ポインタ消去", "マウスポインタを消す", 0, 1, ""),
    MM_PARAM(mouse_sensitivity, "感度", "マウスの感度", 0, 16, ""),
    MM_PARAM(startup_mode, "起動", "起動時のパラメータ", 0, 2, "a hidden group; kept, nothing acts on it"),
    MM_PARAM(save_shuffled, "シャッフル保存", "パラメータを保存", 0, 1, "in that hidden group; kept, nothing acts on it"),
    MM_PARAM(draw_original, "対称・元", "元位置", 0, 1, ""),
    MM_PARAM(mirror_y, "対称・Y", "Y軸に対称", 0, 1, ""),
    MM_PARAM(mirror_x, "対称・X", "X軸に対称", 0, 1, ""),
    MM_PARAM(mirror_origin, "対称・原", "原点に対称", 0, 1, ""),
    MM_PARAM(width_max, "太変最大", "太さ", 1, 1023, "the end of its selection"),
    MM_PARAM(speed_max, "速変最大", "速さ", 1, 4096, "the end of its selection"),
    MM_PARAM(width_min, "太変最小", "太さ", 1, 1023, "the start of its selection"),
    MM_PARAM(speed_min, "速変最小", "速さ", 1, 4096, "the start of its selection"),
    MM_PARAM(gravity, "重力", "中心に重力", 0, 1, ""),
}};

#undef MM_PARAM

// The key names alone, indexed 0..37.
extern const std::array<std::string_view, parameter_count> parameter_keys;

// Index of the field with this record name, if there is one.
std::optional<int> parameter_index(std::string_view name);

inline bool is_float_parameter(int index) {
    return std::holds_alternative<float RayStyle::*>(parameter_table[index].field);
}

// The row of `field`. Evaluated at compile time, a field the table lacks
// does not build.
template <typename T>
constexpr const ParameterInfo& parameter_of(T RayStyle::*field) {
    for (const ParameterInfo& info : parameter_table)
        if (const auto* f = std::get_if<T RayStyle::*>(&info.field); f && *f == field) return info;
    throw "a field that parameter_table lacks";
}

}  // namespace mokemoke

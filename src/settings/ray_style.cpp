/*
 * Ties each ray setting's field name to its Japanese key and to the RayStyle member that holds it.
 * The table is the single source: the key list is copied from it and the name lookup searches it,
 * so a row's position serves as the index in both.
 */
#include "settings/ray_style.h"

namespace mokemoke {

// Stringizes the field, so the name used for lookup can't drift from the member the row points to.
#define MM_PARAM(field, key) ParameterInfo{#field, key, &RayStyle::field}

// Inserting or moving a row shifts the indices of the rows after it.
const std::array<ParameterInfo, parameter_count> parameter_table = {{
    MM_PARAM(speed, "速度"),
    MM_PARAM(trail_length, "長さ"),
    MM_PARAM(leave_painted, "消し"),
    MM_PARAM(pen_width, "幅"),
    MM_PARAM(turn_chance, "角変率"),
    MM_PARAM(keep_spinning, "ぐる"),
    MM_PARAM(turn_divisor, "変量"),
    MM_PARAM(max_turn, "最角変"),
    MM_PARAM(draw_mode, "ペン"),
    MM_PARAM(edge_mode, "端"),
    MM_PARAM(color_scheme, "色"),
    MM_PARAM(pastel, "淡さ"),
    MM_PARAM(rainbow_speed, "虹速"),
    MM_PARAM(color_slowness, "色遅"),
    MM_PARAM(color_random, "色乱"),
    MM_PARAM(crisp_turn, "きび"),
    MM_PARAM(width_change_chance, "太変率"),
    MM_PARAM(width_change_divisor, "太変量"),
    MM_PARAM(width_change_max, "太変最"),
    MM_PARAM(speed_change_chance, "速変率"),
    MM_PARAM(speed_change_divisor, "速変量"),
    MM_PARAM(speed_change_max, "速変最"),
    MM_PARAM(steps_per_tick, "実行速度"),
    MM_PARAM(join_style, "つなぎ方"),
    MM_PARAM(start_hue, "初めの色"),
    MM_PARAM(hide_pointer, "ポインタ消去"),
    MM_PARAM(mouse_sensitivity, "感度"),
    MM_PARAM(startup_mode, "起動"),
    MM_PARAM(save_shuffled, "シャッフル保存"),
    MM_PARAM(draw_original, "対称・元"),
    MM_PARAM(mirror_y, "対称・Y"),
    MM_PARAM(mirror_x, "対称・X"),
    MM_PARAM(mirror_origin, "対称・原"),
    MM_PARAM(width_max, "太変最大"),
    MM_PARAM(speed_max, "速変最大"),
    MM_PARAM(width_min, "太変最小"),
    MM_PARAM(speed_min, "速変最小"),
    MM_PARAM(gravity, "重力"),
}};

#undef MM_PARAM

// Must stay below the table, since objects in one source file are initialized in order of
// definition.
const std::array<std::string_view, parameter_count> parameter_keys = [] {
    std::array<std::string_view, parameter_count> keys{};
    for (int i = 0; i < parameter_count; ++i) keys[i] = parameter_table[i].key;
    return keys;
}();

// Matches the field name, not the Japanese key: "trail_length" gives 1, while "長さ" gives nullopt.
std::optional<int> parameter_index(std::string_view name) {
    for (int i = 0; i < parameter_count; ++i)
        if (parameter_table[i].name == name) return i;
    return std::nullopt;
}

}  // namespace mokemoke

#include "core/settings/ray_style.h"

namespace mokemoke {

#define MM_PARAM(field, key, caption, remark) ParameterInfo{#field, key, &RayStyle::field, caption, remark}

const std::array<ParameterInfo, parameter_count> parameter_table = {{
    MM_PARAM(speed, "速度", "速さ", ""),
    MM_PARAM(trail_length, "長さ", "長さ", ""),
    MM_PARAM(leave_painted, "消し", "ぬりっぱなし", ""),
    MM_PARAM(pen_width, "幅", "太さ", ""),
    MM_PARAM(turn_chance, "角変率", "曲がりやすさ", ""),
    MM_PARAM(keep_spinning, "ぐる", "さらにぐるぐる", ""),
    MM_PARAM(turn_divisor, "変量", "角度の変化速度", ""),
    MM_PARAM(max_turn, "最角変", "1回に曲がる最大角度", ""),
    MM_PARAM(draw_mode, "ペン", "描画モード：", ""),
    MM_PARAM(edge_mode, "端", "画面のはしっこ", ""),
    MM_PARAM(color_scheme, "色", "色彩", ""),
    MM_PARAM(pastel, "淡さ", "パステルタッチ", ""),
    MM_PARAM(rainbow_speed, "虹速", "虹色変化の早さ", ""),
    MM_PARAM(color_slowness, "色遅", "上に加える乱数値", ""),
    MM_PARAM(color_random, "色乱", "色変化の遅さ", ""),
    MM_PARAM(crisp_turn, "きび", "きびきび曲がる", ""),
    MM_PARAM(width_change_chance, "太変率", "太さ変化確率", ""),
    MM_PARAM(width_change_divisor, "太変量", "太さ変化速度", ""),
    MM_PARAM(width_change_max, "太変最", "太さ変化速度最大値", ""),
    MM_PARAM(speed_change_chance, "速変率", "速さ変化確率", ""),
    MM_PARAM(speed_change_divisor, "速変量", "速さ変化速度", ""),
    MM_PARAM(speed_change_max, "速変最", "速さ変化速度最大値", ""),
    MM_PARAM(steps_per_tick, "実行速度", "実行速度", ""),
    MM_PARAM(join_style, "つなぎ方", "つなぎ方", ""),
    MM_PARAM(start_hue, "初めの色", "初めの色", ""),
    MM_PARAM(hide_pointer, "ポインタ消去", "マウスポインタを消す", ""),
    MM_PARAM(mouse_sensitivity, "感度", "マウスの感度", ""),
    MM_PARAM(startup_mode, "起動", "起動時のパラメータ", "a hidden group; kept, nothing acts on it"),
    MM_PARAM(save_shuffled, "シャッフル保存", "パラメータを保存", "in that hidden group; kept, nothing acts on it"),
    MM_PARAM(draw_original, "対称・元", "元位置", ""),
    MM_PARAM(mirror_y, "対称・Y", "Y軸に対称", ""),
    MM_PARAM(mirror_x, "対称・X", "X軸に対称", ""),
    MM_PARAM(mirror_origin, "対称・原", "原点に対称", ""),
    MM_PARAM(width_max, "太変最大", "太さ", "the end of its selection"),
    MM_PARAM(speed_max, "速変最大", "速さ", "the end of its selection"),
    MM_PARAM(width_min, "太変最小", "太さ", "the start of its selection"),
    MM_PARAM(speed_min, "速変最小", "速さ", "the start of its selection"),
    MM_PARAM(gravity, "重力", "中心に重力", ""),
}};

#undef MM_PARAM

const std::array<std::string_view, parameter_count> parameter_keys = [] {
    std::array<std::string_view, parameter_count> keys{};
    for (int i = 0; i < parameter_count; ++i) keys[i] = parameter_table[i].key;
    return keys;
}();

std::optional<int> parameter_index(std::string_view name) {
    for (int i = 0; i < parameter_count; ++i)
        if (parameter_table[i].name == name) return i;
    return std::nullopt;
}

}  // namespace mokemoke

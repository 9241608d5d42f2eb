#include "core/dialog_model/control_table.h"

#include <cstdlib>

namespace mokemoke {

namespace {

using C = Condition;
using K = ControlKind;

constexpr ControlInfo control(K kind, std::string_view name, int index, Page page, Twips place,
                              std::string_view caption = {}) {
    return ControlInfo{.kind = kind, .name = name, .index = index, .page = page, .frame = {}, .place = place,
                       .caption = caption, .tool_tip = {}, .parameter = {}};
}

constexpr ControlInfo in_frame(ControlInfo c, std::string_view frame) {
    c.frame = frame;
    return c;
}

constexpr ControlInfo with_tip(ControlInfo c, std::string_view tip) {
    c.tool_tip = tip;
    return c;
}

constexpr ControlInfo enabled_when(ControlInfo c, Condition when) {
    c.enabled_when = when;
    return c;
}

constexpr ControlInfo tit(Page page, int index, std::string_view text, Twips place, C when = C::always) {
    return enabled_when(control(K::title, "Tit", index, page, place, text), when);
}

constexpr ControlInfo par(Page page, int index, Twips place, C enabled = C::always, C visible = C::always) {
    ControlInfo c = enabled_when(control(K::value_label, "Par", index, page, place), enabled);
    c.visible_when = visible;
    c.align = Align::centre;
    return c;
}

constexpr ControlInfo bar(Page page, int index, Twips place, std::string_view parameter, int minimum, int maximum,
                          Scale scale, int title, int label, C when = C::always) {
    ControlInfo c = enabled_when(control(K::slider, "Bar", index, page, place), when);
    c.parameter = parameter;
    c.minimum = minimum;
    c.maximum = maximum;
    c.scale = scale;
    c.title = title;
    c.value_label = label;
    return c;
}

constexpr ControlInfo bound(K kind, std::string_view name, int index, Page page, Twips place,
                            std::string_view caption, std::string_view parameter) {
    ControlInfo c = control(kind, name, index, page, place, caption);
    c.parameter = parameter;
    return c;
}

constexpr ControlInfo option(std::string_view name, int index, Page page, std::string_view frame, Twips place,
                             std::string_view caption, std::string_view parameter) {
    return in_frame(bound(K::option_button, name, index, page, place, caption, parameter), frame);
}

constexpr ControlInfo small(ControlInfo c) {
    c.small_font = true;
    return c;
}

constexpr Page M = Page::motion;
constexpr Page Co = Page::colour;
constexpr Page O = Page::other;
constexpr Page D = Page::dialog;
constexpr Scale W = Scale::whole;
constexpr Scale H = Scale::hundredths;

constexpr ControlInfo controls[] = {
    control(K::tab_strip, "TabStrip1", -1, D, {60, 60, 9135, 6375}),
    control(K::page, "Frame3", 0, D, {120, 480, 9000, 5850}),
    control(K::page, "Frame3", 1, D, {180, 480, 9000, 5850}),
    control(K::page, "Frame3", 2, D, {120, 480, 9000, 5850}),

    // 動き
    tit(M, 0, "速さ", {900, 240, 630, 210}),
    par(M, 19, {2700, 240, 285, 195}, C::always, C::speed_range),
    par(M, 0, {3240, 240, 345, 195}),
    bar(M, 0, {720, 420, 3000, 270}, "speed", 1, 4096, W, 0, 0),
    tit(M, 19, "速さ変化確率", {900, 780, 1230, 210}),
    par(M, 14, {3300, 780, 285, 195}),
    bar(M, 15, {720, 960, 3000, 285}, "speed_change_chance", 0, 100, H, 19, 14),
    tit(M, 18, "速さ変化速度", {900, 1320, 1230, 210}, C::speed_range),
    par(M, 15, {3300, 1380, 285, 195}, C::speed_range),
    bar(M, 16, {720, 1560, 3000, 285}, "speed_change_divisor", 1, 1000, W, 18, 15, C::speed_range),
    tit(M, 17, "速さ変化速度最大値", {900, 1860, 1710, 210}, C::speed_range),
    par(M, 16, {3300, 1920, 285, 195}, C::speed_range),
    bar(M, 17, {720, 2160, 3000, 285}, "speed_change_max", 1, 100, H, 17, 16, C::speed_range),
    tit(M, 2, "太さ", {900, 2880, 570, 210}),
    par(M, 18, {2760, 2940, 285, 195}, C::always, C::width_range),
    par(M, 2, {3315, 2940, 285, 195}),
    bar(M, 2, {720, 3120, 3000, 270}, "pen_width", 1, 1023, W, 2, 2),
    tit(M, 14, "太さ変化確率", {900, 3420, 1230, 210}),
    par(M, 11, {3315, 3420, 285, 195}),
    bar(M, 10, {720, 3600, 3000, 285}, "width_change_chance", 0, 100, H, 14, 11),
    tit(M, 15, "太さ変化速度", {900, 3960, 1230, 210}, C::width_range),
    par(M, 12, {3315, 4020, 285, 195}, C::width_range),
    bar(M, 13, {720, 4200, 3000, 285}, "width_change_divisor", 1, 1000, W, 15, 12, C::width_range),
    tit(M, 16, "太さ変化速度最大値", {900, 4560, 1710, 210}, C::width_range),
    par(M, 13, {3315, 4500, 285, 195}, C::width_range),
    bar(M, 14, {720, 4800, 3000, 285}, "width_change_max", 1, 100, H, 16, 13, C::width_range),
    control(K::group_frame, "Frame2", -1, M, {5220, 180, 3075, 1455}, "画面のはしっこ"),
    option("Option2", 0, M, "Frame2", {540, 480, 915, 252}, "ループ", "edge_mode"),
    option("Option2", 1, M, "Frame2", {1680, 480, 855, 252}, "反射", "edge_mode"),
    option("Option2", 2, M, "Frame2", {540, 900, 855, 252}, "中心", "edge_mode"),
    option("Option2", 3, M, "Frame2", {1680, 900, 975, 252}, "どこだか", "edge_mode"),
    tit(M, 1, "長さ", {5340, 1860, 390, 210}),
    bound(K::check_box, "Check1", -1, M, {5940, 1920, 1395, 192}, "ぬりっぱなし", "leave_painted"),
    par(M, 1, {7710, 1920, 435, 195}),
    bar(M, 1, {5160, 2100, 3075, 270}, "trail_length", 1, 10000, W, 1, 1, C::length_rule),
    tit(M, 3, "曲がりやすさ", {5340, 3000, 1095, 210}),
    with_tip(bound(K::check_box, "Check2", -1, M, {6420, 2940, 1275, 192}, "さらにぐるぐる", "keep_spinning"),
             "最大角に達したら、右回りなら左回りになる。"),
    // Designed at x 7740, where a value of four characters touches the
    // caption of Check2; centred under Par(4) instead.
    par(M, 3, {7845, 3000, 375, 195}),
    bar(M, 3, {5160, 3180, 3075, 285}, "turn_chance", 0, 100, H, 3, 3),
    with_tip(tit(M, 4, "角度の変化速度", {5340, 3660, 1500, 315}),
             "前回の曲がる量から比べて、どのくらい角度が変わるか。この数で変化量を割る。"),
    par(M, 4, {7920, 3720, 225, 195}),
    bar(M, 4, {5160, 3900, 3075, 285}, "turn_divisor", 1, 1000, W, 4, 4),
    // Designed at x 5400, out of line with the titles above it.
    with_tip(tit(M, 5, "1回に曲がる最大角度", {5340, 4320, 1935, 210}), "単純な最大角度。ラジアン値。"),
    par(M, 5, {7740, 4320, 375, 195}),
    bar(M, 5, {5160, 4560, 3135, 270}, "max_turn", 0, 200, H, 5, 5),
    bound(K::check_box, "Check8", -1, M, {5280, 5040, 1395, 315}, "中心に重力", "gravity"),
    bound(K::check_box, "Check5", -1, M, {6840, 5040, 1575, 315}, "きびきび曲がる", "crisp_turn"),

    // 色
    control(K::group_frame, "Frame1", -1, Co, {1140, 360, 7395, 1155}, "色彩"),
    option("Option1", 0, Co, "Frame1", {720, 300, 1035, 252}, "ポルメナ", "color_scheme"),
    option("Option1", 1, Co, "Frame1", {1860, 300, 1035, 252}, "道頓堀", "color_scheme"),
    option("Option1", 2, Co, "Frame1", {720, 660, 795, 252}, "北京", "color_scheme"),
    option("Option1", 3, Co, "Frame1", {1860, 660, 795, 252}, "埼玉", "color_scheme"),
    option("Option1", 4, Co, "Frame1", {3060, 300, 675, 252}, "ボン", "color_scheme"),
    option("Option1", 5, Co, "Frame1", {3060, 660, 975, 252}, "モスクワ", "color_scheme"),
    option("Option1", 6, Co, "Frame1", {4140, 300, 1455, 252}, "エルサルバドル", "color_scheme"),
    option("Option1", 7, Co, "Frame1", {4140, 660, 1455, 252}, "サンサルバドル", "color_scheme"),
    option("Option1", 8, Co, "Frame1", {5820, 300, 975, 252}, "オキナワ", "color_scheme"),
    tit(Co, 6, "パステルタッチ", {1500, 1980, 1065, 210}),
    par(Co, 6, {3795, 1980, 225, 195}),
    bar(Co, 6, {1320, 2220, 2895, 270}, "pastel", 0, 255, W, 6, 6),
    tit(Co, 7, "虹色変化の早さ", {1500, 2700, 1410, 210}),
    par(Co, 7, {3795, 2700, 225, 195}),
    bar(Co, 7, {1320, 2940, 2895, 270}, "rainbow_speed", 0, 8192, W, 7, 7),
    tit(Co, 9, "色変化の遅さ", {1500, 3360, 1905, 210}),
    par(Co, 9, {3645, 3300, 615, 195}),
    bar(Co, 9, {1320, 3540, 2895, 270}, "color_random", 1, 8192, W, 9, 9),
    tit(Co, 8, "上に加える乱数値", {1500, 4020, 1320, 210}),
    par(Co, 8, {3900, 4080, 135, 195}),
    bar(Co, 8, {1320, 4260, 2895, 270}, "color_slowness", 0, 8191, W, 8, 8),
    tit(Co, 10, "描画モード：", {1500, 4740, 915, 210}),
    bound(K::drop_down, "Combo2", -1, Co, {1620, 5040, 1695, 315}, {}, "draw_mode"),
    tit(Co, 12, "初めの色", {5340, 2340, 855, 210}),
    control(K::swatch, "Shape1", -1, Co, {6360, 2280, 915, 315}),
    bar(Co, 11, {5280, 2580, 2355, 285}, "start_hue", 0, 1535, W, 12, -1),

    // その他
    tit(O, 11, "実行速度", {720, 780, 915, 210}),
    par(O, 10, {2460, 780, 225, 195}),
    bar(O, 12, {720, 1020, 2115, 285}, "steps_per_tick", 1, 1024, W, 11, 10),
    tit(O, 20, "マウスの感度", {720, 1560, 1095, 210}),
    par(O, 17, {2520, 1560, 135, 195}),
    bar(O, 18, {720, 1800, 2115, 285}, "mouse_sensitivity", 0, 16, W, 20, 17),
    bound(K::check_box, "Check6", -1, O, {780, 2340, 2115, 435}, "マウスポインタを消す", "hide_pointer"),
    [] {
        // Bound like the rest, but nothing ever shows it.
        ControlInfo c = small(control(K::group_frame, "Frame6", -1, O, {720, 3180, 2595, 1935}, "起動時のパラメータ"));
        c.visible_when = C::never;
        return c;
    }(),
    small(option("Option4", 0, O, "Frame6", {240, 360, 1935, 375}, "設定そのまま", "startup_mode")),
    small(option("Option4", 1, O, "Frame6", {240, 720, 2295, 375}, "プリセットからランダムに選ぶ", "startup_mode")),
    small(option("Option4", 2, O, "Frame6", {240, 1080, 1935, 375}, "起動時にシャッフル", "startup_mode")),
    small(enabled_when(in_frame(bound(K::check_box, "Check7", -1, O, {540, 1500, 1455, 255}, "パラメータを保存",
                                      "save_shuffled"),
                                "Frame6"),
                       C::shuffle_at_start)),
    control(K::group_frame, "Frame4", -1, O, {4620, 600, 2475, 1515}, "つなぎ方"),
    option("Option3", 0, O, "Frame4", {300, 420, 795, 255}, "ライン", "join_style"),
    option("Option3", 1, O, "Frame4", {1320, 420, 795, 255}, "水玉", "join_style"),
    option("Option3", 2, O, "Frame4", {300, 900, 855, 255}, "数珠", "join_style"),
    option("Option3", 3, O, "Frame4", {1320, 900, 855, 255}, "ハコ", "join_style"),
    control(K::group_frame, "Frame5", -1, O, {4620, 2700, 2595, 1935}, "対称位置への描画"),
    in_frame(bound(K::toggle_button, "Check4", 0, O, {240, 300, 1095, 735}, "元位置", "draw_original"), "Frame5"),
    in_frame(bound(K::toggle_button, "Check4", 1, O, {1320, 300, 1095, 735}, "Y軸に対称", "mirror_y"), "Frame5"),
    in_frame(bound(K::toggle_button, "Check4", 2, O, {240, 1020, 1095, 735}, "X軸に対称", "mirror_x"), "Frame5"),
    in_frame(bound(K::toggle_button, "Check4", 3, O, {1320, 1020, 1095, 735}, "原点に対称", "mirror_origin"), "Frame5"),

    // The bottom row, on the dialog itself.
    [] {
        ControlInfo c = tit(D, 13, "プリセット", {60, 6540, 735, 210});
        c.align = Align::right;
        return c;
    }(),
    control(K::drop_down, "Combo1", -1, D, {840, 6480, 1815, 315}),
    control(K::push_button, "Command2", -1, D, {2700, 6480, 1695, 315}, "名前を付けて保存"),
    control(K::push_button, "Command3", -1, D, {4440, 6480, 615, 315}, "削除"),
    control(K::push_button, "btn", 0, D, {5400, 6480, 915, 315}, "OK"),
    control(K::push_button, "btn", 1, D, {6360, 6480, 975, 315}, "キャンセル"),
    control(K::push_button, "Command1", -1, D, {7440, 6480, 675, 315}, "About"),
    with_tip(control(K::check_box, "Check3", -1, D, {8160, 6480, 1035, 315}, "プレビュー"),
             "ここのプレビューはバグが多いので、あまり使わないでください。"),
};

}  // namespace

const DialogWindowInfo dialog_window = {
    "　 もけもけ! ポルメナ光線 95", 9270, 6840, {"MS UI Gothic", 9.75}, {"ＭＳ Ｐゴシック", 7.5},
};

const std::array<std::string_view, 3> tab_captions = {"動き", "色", "その他"};

const std::array<std::string_view, 16> draw_mode_entries = {
    "Blackness   黒",
    "NotMergePen MergePenを反転",
    "MaskNotPen  背景と反転ペンの組合せ",
    "NotCopyPen  反転",
    "MaskPenNot  ペンと反転背景色の共通色の組合せ。",
    "Invert      表示色を反転",
    "XorPen      ペンと表示色に使われている色でどちらか一方に含まれている色を組合せ",
    "NotMaskPen  MaskPenを反転",
    "MaskPen     ペンと表示色に共通する色を組み合わせ",
    "NotXorPen   XorPenを反転",
    "Nop         描画しない",
    "MergeNotPen 表示色と反転ペンの組合せ",
    "CopyPen     そのまま",
    "MergePenNot ペンの色と表示の反転色の組み合わせ",
    "MergePen    ペンの色と表示色の組合せ",
    "Whiteness   白",
};

const std::array<RangeSliderInfo, 2> range_sliders = {{
    {0, "speed_change_chance", 15, "speed_min", "speed_max", 19, 0, 330},
    {2, "width_change_chance", 10, "width_min", "width_max", 18, 2, 330},
}};

std::span<const ControlInfo> dialog_controls() { return controls; }

std::optional<std::size_t> find_control(std::string_view name, int index) {
    for (std::size_t row = 0; row < std::size(controls); ++row)
        if (controls[row].name == name && controls[row].index == index) return row;
    return std::nullopt;
}

const ControlInfo& slider_info(int bar) {
    const auto row = find_control("Bar", bar);
    if (!row) std::abort();  // every Bar(0..18) is in the table
    return controls[*row];
}

std::optional<FieldPointer> control_field(const ControlInfo& control) {
    if (control.parameter.empty()) return std::nullopt;
    const auto index = parameter_index(control.parameter);
    if (!index) return std::nullopt;
    return parameter_table[static_cast<std::size_t>(*index)].field;
}

const RangeSliderInfo* range_slider_info(int bar) {
    for (const RangeSliderInfo& r : range_sliders)
        if (r.bar == bar) return &r;
    return nullptr;
}

}  // namespace mokemoke

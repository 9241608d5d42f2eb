/*
 * Builds the settings dialog's controls as one constant table during compilation. Small helpers
 * take a row by value, fill in some of its members and return it, so they nest freely, and rows
 * that edit a field take their parameter pointer, and sliders their range, from parameter_of.
 * Three compile-time checks then walk the finished rows and stop the build when a slider, a choice
 * or a range slider disagrees with its field. At run time only lookups remain; they hand out row
 * numbers, pointers and references into static storage that never changes, so they can be called
 * in any order.
 */
#include "core/dialog_model/control_table.h"

#include <cstdlib>
#include <tuple>
#include <variant>

namespace mokemoke {

// The order is part of the data: Combo2 stores position + 1, so "CopyPen" at position 12 is
// draw_mode 13. Moving an entry changes what saved settings mean. The array is constexpr because
// the table below points into it and a static_assert reads its size.
constexpr std::array<std::string_view, 16> draw_mode_entries = {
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

namespace {

using C = Condition;
using K = ControlKind;

// Members not named here keep their defaults: both conditions always, no slider title or value
// label, no command. A helper therefore only has to set what differs from a plain control.
constexpr ControlInfo control(K kind, std::string_view name, int index, Page page, Twips place,
                              std::string_view caption = {}) {
    return ControlInfo{.kind = kind, .name = name, .index = index, .page = page, .frame = {}, .place = place,
                       .caption = caption, .tool_tip = {}, .parameter = nullptr};
}

// From here on the place counts from the frame's corner: Option2(0) at {540, 480} in Frame2 at
// {5220, 180} sits at 5760, 660 on its page. The name has to match a frame row of index -1, or
// control_flags cannot pass the frame's hidden state on.
constexpr ControlInfo in_frame(ControlInfo c, std::string_view frame) {
    c.frame = frame;
    return c;
}

constexpr ControlInfo with_tip(ControlInfo c, std::string_view tip) {
    c.tool_tip = tip;
    return c;
}

// Replaces the condition rather than combining it with an earlier one, so when calls are nested
// the outermost wins.
constexpr ControlInfo enabled_when(ControlInfo c, Condition when) {
    c.enabled_when = when;
    return c;
}

// A field's range in a slider's steps; a bound that is no whole step does not build.
constexpr int in_steps(double bound, Scale scale) {
    const double steps = scale == Scale::hundredths ? bound * 100.0 : bound;
    // The cast cuts towards zero, so the half is added away from zero: -50 becomes -50.5 and then
    // -50, where adding +0.5 would give -49.
    const int whole = static_cast<int>(steps < 0 ? steps - 0.5 : steps + 0.5);
    // A throw reached during constant evaluation is a compile error, which is how a bad range
    // stops the build. In hundredths 0.25 gives 25 and passes, while 0.125 gives 12.5, is rounded
    // to 13 and fails the comparison.
    if (whole != steps) throw "a slider's range that is not whole steps";
    return whole;
}

// A title of a field's control, captioned by the field.
template <typename T>
constexpr ControlInfo tit(Page page, int index, T RayStyle::*field, Twips place, C when = C::always) {
    // Only the caption is taken from the field; the row's parameter stays null, because
    // choices_cover_their_ranges refuses one on a title. Taking the caption from the field is also
    // what lets sliders_are_bound match a slider to its title by text.
    return enabled_when(control(K::title, "Tit", index, page, place, parameter_of(field).caption), when);
}

// The two conditions are separate on purpose of use: a label such as Par(15) is greyed with its
// slider, while Par(19) stays enabled and is hidden outside range mode. The enabled one comes
// first in the argument list.
constexpr ControlInfo par(Page page, int index, Twips place, C enabled = C::always, C visible = C::always) {
    ControlInfo c = enabled_when(control(K::value_label, "Par", index, page, place), enabled);
    c.visible_when = visible;
    c.align = Align::centre;
    return c;
}

// The indexes of Bar, Tit and Par do not run in step, so each slider is told its partners: Bar(15)
// goes with Tit(19) and Par(14). The last two numbers are the title first and then the value
// label, -1 for no label.
template <typename T>
constexpr ControlInfo bar(Page page, int index, Twips place, T RayStyle::*field, Scale scale, int title, int label,
                          C when = C::always) {
    ControlInfo c = enabled_when(control(K::slider, "Bar", index, page, place), when);
    // The address is kept, not a copy, and the checks below compare these pointers to tell whether
    // two rows edit the same field.
    c.parameter = &parameter_of(field);
    c.minimum = in_steps(c.parameter->minimum, scale);
    c.maximum = in_steps(c.parameter->maximum, scale);
    c.scale = scale;
    c.title = title;
    c.value_label = label;
    return c;
}

// A check box, toggle button or list of a field; a box or button is captioned by it.
constexpr ControlInfo bound(K kind, std::string_view name, int index, Page page, Twips place,
                            std::int32_t RayStyle::*field) {
    const ParameterInfo& parameter = parameter_of(field);
    // A list gets no caption of its own because a separate title names its field, as Tit(10) does
    // for Combo2.
    ControlInfo c = control(kind, name, index, page, place, kind == K::drop_down ? "" : parameter.caption);
    c.parameter = &parameter;
    return c;
}

// The caption is passed in because it names one value of the field; the field's own caption goes
// to the surrounding frame through group().
constexpr ControlInfo option(std::string_view name, int index, Page page, std::string_view frame, Twips place,
                             std::string_view caption, std::int32_t RayStyle::*field) {
    ControlInfo c = in_frame(control(K::option_button, name, index, page, place, caption), frame);
    c.parameter = &parameter_of(field);
    return c;
}

// The frame of an option group, captioned by the group's field.
constexpr ControlInfo group(std::string_view name, Page page, Twips place, std::int32_t RayStyle::*field) {
    // The field is used for its caption only. The buttons inside carry the parameter, and index -1
    // is what lets control_flags find the frame by name alone.
    return control(K::group_frame, name, -1, page, place, parameter_of(field).caption);
}

// Used for rows whose action belongs to the view. Check3 shows that this is not limited to push
// buttons: it is a check box with a command and no field.
constexpr ControlInfo doing(ControlInfo c, Command command) {
    c.command = command;
    return c;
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

// Names with their index act as keys, so a pair must stay unique: the lookups stop at the first
// match and a second row would never be found. Callers get row numbers from find_control, which
// shift when a row is inserted, so they should not be stored outside the program.
constexpr ControlInfo controls[] = {
    control(K::tab_strip, "TabStrip1", -1, D, {60, 60, 9135, 6375}),
    control(K::page, "Frame3", 0, D, {120, 480, 9000, 5850}),
    control(K::page, "Frame3", 1, D, {180, 480, 9000, 5850}),
    control(K::page, "Frame3", 2, D, {120, 480, 9000, 5850}),

    // 動き
    tit(M, 0, &RayStyle::speed, {900, 240, 630, 210}),
    par(M, 19, {2700, 240, 285, 195}, C::always, C::speed_range),
    par(M, 0, {3240, 240, 345, 195}),
    bar(M, 0, {720, 420, 3000, 270}, &RayStyle::speed, W, 0, 0),
    tit(M, 19, &RayStyle::speed_change_chance, {900, 780, 1230, 210}),
    par(M, 14, {3300, 780, 285, 195}),
    bar(M, 15, {720, 960, 3000, 285}, &RayStyle::speed_change_chance, H, 19, 14),
    tit(M, 18, &RayStyle::speed_change_divisor, {900, 1320, 1230, 210}, C::speed_range),
    par(M, 15, {3300, 1380, 285, 195}, C::speed_range),
    bar(M, 16, {720, 1560, 3000, 285}, &RayStyle::speed_change_divisor, W, 18, 15, C::speed_range),
    tit(M, 17, &RayStyle::speed_change_max, {900, 1860, 1710, 210}, C::speed_range),
    par(M, 16, {3300, 1920, 285, 195}, C::speed_range),
    bar(M, 17, {720, 2160, 3000, 285}, &RayStyle::speed_change_max, H, 17, 16, C::speed_range),
    tit(M, 2, &RayStyle::pen_width, {900, 2880, 570, 210}),
    par(M, 18, {2760, 2940, 285, 195}, C::always, C::width_range),
    par(M, 2, {3315, 2940, 285, 195}),
    bar(M, 2, {720, 3120, 3000, 270}, &RayStyle::pen_width, W, 2, 2),
    tit(M, 14, &RayStyle::width_change_chance, {900, 3420, 1230, 210}),
    par(M, 11, {3315, 3420, 285, 195}),
    bar(M, 10, {720, 3600, 3000, 285}, &RayStyle::width_change_chance, H, 14, 11),
    tit(M, 15, &RayStyle::width_change_divisor, {900, 3960, 1230, 210}, C::width_range),
    par(M, 12, {3315, 4020, 285, 195}, C::width_range),
    bar(M, 13, {720, 4200, 3000, 285}, &RayStyle::width_change_divisor, W, 15, 12, C::width_range),
    tit(M, 16, &RayStyle::width_change_max, {900, 4560, 1710, 210}, C::width_range),
    par(M, 13, {3315, 4500, 285, 195}, C::width_range),
    bar(M, 14, {720, 4800, 3000, 285}, &RayStyle::width_change_max, H, 16, 13, C::width_range),
    group("Frame2", M, {5220, 180, 3075, 1455}, &RayStyle::edge_mode),
    option("Option2", 0, M, "Frame2", {540, 480, 915, 252}, "ループ", &RayStyle::edge_mode),
    option("Option2", 1, M, "Frame2", {1680, 480, 855, 252}, "反射", &RayStyle::edge_mode),
    option("Option2", 2, M, "Frame2", {540, 900, 855, 252}, "中心", &RayStyle::edge_mode),
    option("Option2", 3, M, "Frame2", {1680, 900, 975, 252}, "どこだか", &RayStyle::edge_mode),
    tit(M, 1, &RayStyle::trail_length, {5340, 1860, 390, 210}),
    bound(K::check_box, "Check1", -1, M, {5940, 1920, 1395, 192}, &RayStyle::leave_painted),
    par(M, 1, {7710, 1920, 435, 195}),
    bar(M, 1, {5160, 2100, 3075, 270}, &RayStyle::trail_length, W, 1, 1, C::length_rule),
    tit(M, 3, &RayStyle::turn_chance, {5340, 3000, 1095, 210}),
    with_tip(bound(K::check_box, "Check2", -1, M, {6420, 2940, 1275, 192}, &RayStyle::keep_spinning),
             "最大角に達したら、右回りなら左回りになる。"),
    // Designed at x 7740, where a value of four characters touches the
    // caption of Check2; centred under Par(4) instead.
    par(M, 3, {7845, 3000, 375, 195}),
    bar(M, 3, {5160, 3180, 3075, 285}, &RayStyle::turn_chance, H, 3, 3),
    with_tip(tit(M, 4, &RayStyle::turn_divisor, {5340, 3660, 1500, 315}),
             "前回の曲がる量から比べて、どのくらい角度が変わるか。この数で変化量を割る。"),
    par(M, 4, {7920, 3720, 225, 195}),
    bar(M, 4, {5160, 3900, 3075, 285}, &RayStyle::turn_divisor, W, 4, 4),
    // Designed at x 5400, out of line with the titles above it.
    with_tip(tit(M, 5, &RayStyle::max_turn, {5340, 4320, 1935, 210}), "単純な最大角度。ラジアン値。"),
    par(M, 5, {7740, 4320, 375, 195}),
    bar(M, 5, {5160, 4560, 3135, 270}, &RayStyle::max_turn, H, 5, 5),
    bound(K::check_box, "Check8", -1, M, {5280, 5040, 1395, 315}, &RayStyle::gravity),
    bound(K::check_box, "Check5", -1, M, {6840, 5040, 1575, 315}, &RayStyle::crisp_turn),

    // 色
    group("Frame1", Co, {1140, 360, 7395, 1155}, &RayStyle::color_scheme),
    option("Option1", 0, Co, "Frame1", {720, 300, 1035, 252}, "ポルメナ", &RayStyle::color_scheme),
    option("Option1", 1, Co, "Frame1", {1860, 300, 1035, 252}, "道頓堀", &RayStyle::color_scheme),
    option("Option1", 2, Co, "Frame1", {720, 660, 795, 252}, "北京", &RayStyle::color_scheme),
    option("Option1", 3, Co, "Frame1", {1860, 660, 795, 252}, "埼玉", &RayStyle::color_scheme),
    option("Option1", 4, Co, "Frame1", {3060, 300, 675, 252}, "ボン", &RayStyle::color_scheme),
    option("Option1", 5, Co, "Frame1", {3060, 660, 975, 252}, "モスクワ", &RayStyle::color_scheme),
    option("Option1", 6, Co, "Frame1", {4140, 300, 1455, 252}, "エルサルバドル", &RayStyle::color_scheme),
    option("Option1", 7, Co, "Frame1", {4140, 660, 1455, 252}, "サンサルバドル", &RayStyle::color_scheme),
    option("Option1", 8, Co, "Frame1", {5820, 300, 975, 252}, "オキナワ", &RayStyle::color_scheme),
    tit(Co, 6, &RayStyle::pastel, {1500, 1980, 1065, 210}),
    par(Co, 6, {3795, 1980, 225, 195}),
    bar(Co, 6, {1320, 2220, 2895, 270}, &RayStyle::pastel, W, 6, 6),
    tit(Co, 7, &RayStyle::rainbow_speed, {1500, 2700, 1410, 210}),
    par(Co, 7, {3795, 2700, 225, 195}),
    bar(Co, 7, {1320, 2940, 2895, 270}, &RayStyle::rainbow_speed, W, 7, 7),
    tit(Co, 9, &RayStyle::color_random, {1500, 3360, 1905, 210}),
    par(Co, 9, {3645, 3300, 615, 195}),
    bar(Co, 9, {1320, 3540, 2895, 270}, &RayStyle::color_random, W, 9, 9),
    tit(Co, 8, &RayStyle::color_slowness, {1500, 4020, 1320, 210}),
    par(Co, 8, {3900, 4080, 135, 195}),
    bar(Co, 8, {1320, 4260, 2895, 270}, &RayStyle::color_slowness, W, 8, 8),
    tit(Co, 10, &RayStyle::draw_mode, {1500, 4740, 915, 210}),
    [] {
        // No helper sets the entries, so a lambda called on the spot does it and still yields a
        // constant row.
        ControlInfo c = bound(K::drop_down, "Combo2", -1, Co, {1620, 5040, 1695, 315}, &RayStyle::draw_mode);
        c.entries = draw_mode_entries;
        return c;
    }(),
    tit(Co, 12, &RayStyle::start_hue, {5340, 2340, 855, 210}),
    control(K::swatch, "Shape1", -1, Co, {6360, 2280, 915, 315}),
    bar(Co, 11, {5280, 2580, 2355, 285}, &RayStyle::start_hue, W, 12, -1),

    // その他
    tit(O, 11, &RayStyle::steps_per_tick, {720, 780, 915, 210}),
    par(O, 10, {2460, 780, 225, 195}),
    bar(O, 12, {720, 1020, 2115, 285}, &RayStyle::steps_per_tick, W, 11, 10),
    tit(O, 20, &RayStyle::mouse_sensitivity, {720, 1560, 1095, 210}),
    par(O, 17, {2520, 1560, 135, 195}),
    bar(O, 18, {720, 1800, 2115, 285}, &RayStyle::mouse_sensitivity, W, 20, 17),
    bound(K::check_box, "Check6", -1, O, {780, 2340, 2115, 435}, &RayStyle::hide_pointer),
    [] {
        // Bound like the rest, but nothing ever shows it.
        ControlInfo c = small(group("Frame6", O, {720, 3180, 2595, 1935}, &RayStyle::startup_mode));
        // Set on the frame alone. The Option4 buttons and Check7 keep their own visible condition
        // of always and disappear through the frame lookup in control_flags.
        c.visible_when = C::never;
        return c;
    }(),
    small(option("Option4", 0, O, "Frame6", {240, 360, 1935, 375}, "設定そのまま", &RayStyle::startup_mode)),
    small(option("Option4", 1, O, "Frame6", {240, 720, 2295, 375}, "プリセットからランダムに選ぶ", &RayStyle::startup_mode)),
    small(option("Option4", 2, O, "Frame6", {240, 1080, 1935, 375}, "起動時にシャッフル", &RayStyle::startup_mode)),
    small(enabled_when(in_frame(bound(K::check_box, "Check7", -1, O, {540, 1500, 1455, 255}, &RayStyle::save_shuffled),
                                "Frame6"),
                       C::shuffle_at_start)),
    group("Frame4", O, {4620, 600, 2475, 1515}, &RayStyle::join_style),
    option("Option3", 0, O, "Frame4", {300, 420, 795, 255}, "ライン", &RayStyle::join_style),
    option("Option3", 1, O, "Frame4", {1320, 420, 795, 255}, "水玉", &RayStyle::join_style),
    option("Option3", 2, O, "Frame4", {300, 900, 855, 255}, "数珠", &RayStyle::join_style),
    option("Option3", 3, O, "Frame4", {1320, 900, 855, 255}, "ハコ", &RayStyle::join_style),
    control(K::group_frame, "Frame5", -1, O, {4620, 2700, 2595, 1935}, "対称位置への描画"),
    in_frame(bound(K::toggle_button, "Check4", 0, O, {240, 300, 1095, 735}, &RayStyle::draw_original), "Frame5"),
    in_frame(bound(K::toggle_button, "Check4", 1, O, {1320, 300, 1095, 735}, &RayStyle::mirror_y), "Frame5"),
    in_frame(bound(K::toggle_button, "Check4", 2, O, {240, 1020, 1095, 735}, &RayStyle::mirror_x), "Frame5"),
    in_frame(bound(K::toggle_button, "Check4", 3, O, {1320, 1020, 1095, 735}, &RayStyle::mirror_origin), "Frame5"),

    // The bottom row, on the dialog itself.
    [] {
        // This title belongs to no field, so tit() cannot build it and the caption is written out.
        // Right alignment puts the text next to Combo1: the title ends at 60 + 735 = 795 and the
        // list starts at 840.
        ControlInfo c = control(K::title, "Tit", 13, D, {60, 6540, 735, 210}, "プリセット");
        c.align = Align::right;
        return c;
    }(),
    doing(control(K::drop_down, "Combo1", -1, D, {840, 6480, 1815, 315}), Command::pick_preset),
    doing(control(K::push_button, "Command2", -1, D, {2700, 6480, 1695, 315}, "名前を付けて保存"), Command::save_as),
    doing(control(K::push_button, "Command3", -1, D, {4440, 6480, 615, 315}, "削除"), Command::delete_preset),
    doing(control(K::push_button, "btn", 0, D, {5400, 6480, 915, 315}, "OK"), Command::ok),
    doing(control(K::push_button, "btn", 1, D, {6360, 6480, 975, 315}, "キャンセル"), Command::cancel),
    doing(control(K::push_button, "Command1", -1, D, {7440, 6480, 675, 315}, "About"), Command::about),
    doing(with_tip(control(K::check_box, "Check3", -1, D, {8160, 6480, 1035, 315}, "プレビュー"),
                   "ここのプレビューはバグが多いので、あまり使わないでください。"),
          Command::preview),
};

}  // namespace

// The size has to hold the table's outermost rows: the tab strip and Check3 both end at x 9195 (60
// + 9135 and 8160 + 1035), and the bottom row ends at y 6480 + 315 = 6795.
const DialogWindowInfo dialog_window = {
    "　 もけもけ! ポルメナ光線 95", 9270, 6840, {"MS UI Gothic", 9.75}, {"ＭＳ Ｐゴシック", 7.5},
};

// Entry i captions the tab that shows Frame3(i), so this order has to follow the index of the
// pages in the table.
const std::array<std::string_view, 3> tab_captions = {"動き", "色", "その他"};


// Each row reads: slider, chance field, chance slider, low and high field, label of the low and of
// the high bound, height. Par(0) serves twice, as the value label of Bar(0) and as its upper bound
// in range mode. Par(19) is visible under speed_range, which tests the same chance field, so it
// appears exactly when range mode is on. Bar(0) is 270 twips high in the table and 330 in range
// mode.
constexpr std::array<RangeSliderInfo, 2> range_sliders = {{
    {0, &RayStyle::speed_change_chance, 15, &RayStyle::speed_min, &RayStyle::speed_max, 19, 0, 330},
    {2, &RayStyle::width_change_chance, 10, &RayStyle::width_min, &RayStyle::width_max, 18, 2, 330},
}};

namespace {

// What the table promises its readers, checked as it builds.

constexpr bool is_int(const ParameterInfo& p) { return std::holds_alternative<std::int32_t RayStyle::*>(p.field); }

// Does the work of find_control for the checks, which need a function that can run during
// compilation.
constexpr const ControlInfo* row_of(std::string_view name, int index) {
    for (const ControlInfo& c : controls)
        if (c.name == name && c.index == index) return &c;
    return nullptr;
}

// Each slider edits a field, in hundredths only a single, under a title
// captioned by that field.
constexpr bool sliders_are_bound() {
    for (const ControlInfo& c : controls) {
        if (c.kind != K::slider) continue;
        // The null test has to come first because is_int reads the parameter. An integer field is
        // refused in hundredths since most slider steps would have no whole value: 150 would stand
        // for 1.5.
        if (!c.parameter || (c.scale == H && is_int(*c.parameter))) return false;
        const ControlInfo* title = row_of("Tit", c.title);
        // Catches a wrong title index as long as the captions differ: Bar(15) given title 18 would
        // find the caption of speed_change_divisor instead of its own.
        if (!title || title->caption != c.parameter->caption) return false;
        // A negative index means that no label is wanted, as for Bar(11), which has the swatch
        // Shape1 beside it.
        if (c.value_label >= 0 && !row_of("Par", c.value_label)) return false;
    }
    return true;
}
static_assert(sliders_are_bound());

// A box or button edits a flag; an option group has one button for each
// value of its field, its index the value; Combo2 one entry for each mode.
constexpr bool choices_cover_their_ranges() {
    for (const ControlInfo& c : controls) {
        const ParameterInfo* p = c.parameter;
        switch (c.kind) {
        case K::check_box:
        case K::toggle_button:
            // A row without a field passes, which Check3 needs. For the rest the range must be
            // exactly 0 to 1, the two values a box can store.
            if (p && (!is_int(*p) || p->minimum != 0 || p->maximum != 1)) return false;
            break;
        case K::option_button: {
            // The button's index is stored as the value and indexes start at 0, so the field's
            // range has to start there too.
            if (!p || !is_int(*p) || p->minimum != 0) return false;
            int count = 0;
            for (const ControlInfo& o : controls) {
                if (o.name != c.name) continue;
                // Buttons are grouped by name here, not by frame, so two groups must not share a
                // name unless they edit the same field.
                if (o.parameter != p) return false;
                ++count;
            }
            // Ties the number of buttons to the range: Option2 has four, so edge_mode must have a
            // maximum of 3. Widening the field's range without adding a button stops the build.
            if (c.index > p->maximum || count != p->maximum + 1) return false;
            break;
        }
        case K::drop_down:
            // Sixteen entries need a field with sixteen values, for example 1 to 16, where 16 - 1
            // + 1 = 16. Combo1 has no field and passes.
            if (p && (!is_int(*p) || p->maximum - p->minimum + 1 != std::tuple_size_v<decltype(draw_mode_entries)>))
                return false;
            break;
        // Sliders are checked by sliders_are_bound; without this case they would reach the default
        // branch, which refuses any row with a field.
        case K::slider:
            break;
        default:
            if (p) return false;  // set_par reads no other kind
            break;
        }
    }
    return true;
}
static_assert(choices_cover_their_ranges());

// A range slider's bounds have its own range, and its chance slider edits its chance.
constexpr bool ranges_match_their_sliders() {
    for (const RangeSliderInfo& r : range_sliders) {
        const ControlInfo* slider = row_of("Bar", r.bar);
        const ControlInfo* chance = row_of("Bar", r.chance_bar);
        // Both bound labels must exist as rows, so neither index may be -1 here, unlike a plain
        // slider's value label.
        if (!slider || !chance || !row_of("Par", r.min_label) || !row_of("Par", r.max_label)) return false;
        if (chance->parameter != &parameter_of(r.chance)) return false;
        // Both bounds are edited on the one slider, so its end positions must be their limits as
        // well. The slider's parameter is read without a null test because sliders_are_bound,
        // asserted above, already requires one.
        for (const ParameterInfo* bound : {&parameter_of(r.low), &parameter_of(r.high)})
            if (bound->minimum != slider->parameter->minimum || bound->maximum != slider->parameter->maximum)
                return false;
    }
    return true;
}
static_assert(ranges_match_their_sliders());

}  // namespace

// The span covers static storage and stays valid for the whole run; the row numbers of
// find_control index into it.
std::span<const ControlInfo> dialog_controls() { return controls; }

// The index must match as well as the name. With the default of -1, "Command1" is found but "Bar"
// is not, since sliders are numbered from 0; an unknown pair gives an empty result, which the
// caller has to test.
std::optional<std::size_t> find_control(std::string_view name, int index) {
    for (std::size_t row = 0; row < std::size(controls); ++row)
        if (controls[row].name == name && controls[row].index == index) return row;
    return std::nullopt;
}

// Meant for indexes known to be in the table: 19 would end the program rather than return. Use
// find_control where the index may be unknown. The reference points into the static table.
const ControlInfo& slider_info(int bar) {
    const auto row = find_control("Bar", bar);
    if (!row) std::abort();  // every Bar(0..18) is in the table
    return controls[*row];
}

// Gives a pointer to a member, not a value, so the caller applies it to the record it is working
// on. Titles, value labels, frames and push buttons give an empty result.
std::optional<FieldPointer> control_field(const ControlInfo& control) {
    if (!control.parameter) return std::nullopt;
    return control.parameter->field;
}

// Null is an ordinary answer here. A result says only that the slider can edit a range; whether it
// does so now depends on the chance field of the current record, which is not looked at here.
const RangeSliderInfo* range_slider_info(int bar) {
    for (const RangeSliderInfo& r : range_sliders)
        if (r.bar == bar) return &r;
    return nullptr;
}

}  // namespace mokemoke

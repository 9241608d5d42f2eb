/*
 * Turns each control event into changes of the record and of a ControlState kept per table row.
 * handle() filters the event and passes it by kind to a handler, which writes its field and then
 * refreshes what is derived from it; update_flags recomputes enabled and visible from the record
 * and preview_. set_par goes the other way, from record to state, and has to follow any change of
 * the record as a whole, as in load_preset. Range sliders work in two modes, chosen by whether
 * their chance field is zero, and press, scroll and release share selection_start as the anchor of
 * a drag.
 */
#include "core/dialog_model/dialog_model.h"

#include <algorithm>
#include <cstdlib>
#include <variant>

#include "core/dialog_model/control_rules.h"
#include "core/dialog_model/preset_messages.h"
#include "core/engine/colour.h"
#include "core/engine/ray_state.h"
#include "core/numeric/numeric.h"

namespace mokemoke {

namespace {

// The flag or choice a box, button or list edits; the table binds them to whole fields only.
std::int32_t& int_field(RayStyle& style, const ParameterInfo& parameter) {
    return style.*std::get<std::int32_t RayStyle::*>(parameter.field);
}

// The same stored value can show differently by kind: 2 gives mixed on a check box but off on a
// toggle button.
Tick tick_of(const ControlInfo& control, std::int32_t value) {
    if (control.kind == ControlKind::toggle_button) return value == 1 ? Tick::on : Tick::off;
    if (value == 0) return Tick::off;
    return value == 1 ? Tick::on : Tick::mixed;
}

}  // namespace

int slider_position(const RayStyle& style, int bar) {
    const ControlInfo& info = slider_info(bar);
    // The result is dereferenced unchecked, so `bar` must be a slider bound to a field.
    const FieldPointer field = *control_field(info);
    std::int32_t position = 0;
    if (auto* f = std::get_if<float RayStyle::*>(&field)) {
        const double v = style.**f;
        // Rounding is needed because a float rarely holds a hundredth exactly: 0.29f times 100 is
        // about 28.999999, which truncation would show as 28 instead of 29.
        position = round_to_long(info.scale == Scale::hundredths ? v * 100.0 : v);
    } else {
        position = style.*std::get<std::int32_t RayStyle::*>(field);
    }
    // A value beyond the dialog's limits shows as the nearest end.
    return std::clamp(position, info.minimum, info.maximum);
}

// The inverse of slider_position: position 29 of a hundredths slider is stored as the single
// nearest to 0.29. Nothing is clamped here; bar_scroll has done that before it calls.
void store_slider_value(RayStyle& style, int bar, int value) {
    const ControlInfo& info = slider_info(bar);
    const FieldPointer field = *control_field(info);
    if (auto* f = std::get_if<float RayStyle::*>(&field))
        style.**f = to_single(info.scale == Scale::hundredths ? value / 100.0 : static_cast<double>(value));
    else
        style.*std::get<std::int32_t RayStyle::*>(field) = value;
}

std::string field_text(const RayStyle& style, const FieldPointer& field, const NumberFormat& format) {
    if (auto* f = std::get_if<float RayStyle::*>(&field)) return value_text(style.**f, format);
    return value_text(style.*std::get<std::int32_t RayStyle::*>(field));
}

DialogModel::DialogModel(RayStyle& style, NumberFormat format, SharedRayState* colour_target)
    : style_(style), format_(std::move(format)), colour_target_(colour_target) {
    // state_ gets its full size before anything else, because state_of and tab_strip_click index
    // into it by table row.
    const auto controls = dialog_controls();
    state_.resize(controls.size());
    for (std::size_t row = 0; row < controls.size(); ++row) {
        const ControlInfo& c = controls[row];
        state_[row].height = c.place.height;
        if (c.kind == ControlKind::drop_down) state_[row].value = -1;
        if (c.kind == ControlKind::slider) state_[row].value = c.minimum;
    }
    state_of("TabStrip1").value = 1;
    state_of("Shape1").colour = 0x0000FF;  // red until the record is shown
    tab_strip_click(1);
}

void DialogModel::set_presets(PresetList& list) {
    presets_ = &list;
    fill_preset_list(list);
}

// Events that are refused get an empty reply: no request, no command, and a focus of -1. The row
// is checked before it indexes the table or state_, so a view may pass any number.
DialogReply DialogModel::handle(std::size_t row, ControlEvent event) {
    const auto controls = dialog_controls();
    if (inert() || row >= controls.size()) return {};
    const ControlInfo& c = controls[row];
    // A greyed or hidden control takes nothing, whatever a toolkit lets through.
    if (!state_[row].enabled || !state_[row].visible) return {};
    DialogReply reply;
    switch (event.kind) {
    case EventKind::click:
        return click(row, c, event.value);
    case EventKind::arrow:
        if (c.kind == ControlKind::option_button) return arrow(row, c, event.value);
        break;
    case EventKind::scroll:
        if (c.kind == ControlKind::slider) bar_scroll(c.index, event.value);
        break;
    case EventKind::press:
        if (c.kind == ControlKind::slider) bar_mouse_down(c.index, event.value);
        break;
    case EventKind::release:
        if (c.kind == ControlKind::slider) bar_mouse_up(c.index, event.value);
        break;
    case EventKind::pick:
        if (c.kind == ControlKind::tab_strip) tab_strip_click(event.value);
        else if (c.command == Command::pick_preset && presets_) reply.requests = load_preset(*presets_, event.value);
        else if (c.kind == ControlKind::drop_down) reply.requests = combo2_click(event.value);
        break;
    }
    return reply;
}

DialogReply DialogModel::click(std::size_t row, const ControlInfo& c, int shown) {
    DialogReply reply;
    switch (c.kind) {
    case ControlKind::check_box:
    case ControlKind::toggle_button: {
        // A click on a mixed box ticks it, whatever the toolkit shows after it.
        const bool ticked = state_[row].tick == Tick::mixed || shown != 0;
        // The preview button has a path of its own because its state lives in preview_ and not in
        // the record, and because the saver window must be told.
        if (c.command == Command::preview) reply.requests = check3_click(ticked);
        else check_click(c.name, c.index, ticked);
        break;
    }
    case ControlKind::option_button:
        option_click(c.name, c.index);
        break;
    case ControlKind::push_button:
        reply.command = c.command;
        // The box counts as open from here, before the view has shown it, so handle() drops
        // further events until the view calls close_box().
        if (c.command == Command::about || c.command == Command::save_as) open_box();
        if (c.command == Command::delete_preset) {
            // A fresh reply is returned, not `reply`, so the view does not see the delete command
            // when there was no list to act on.
            if (!presets_) return {};
            reply.message = delete_preset(*presets_).message;
            // Counted only when there is a message: without one the view opens no box, would never
            // call close_box(), and the dialog would stay inert.
            if (!reply.message.empty()) open_box();
        }
        break;
    default:
        break;
    }
    return reply;
}

DialogReply DialogModel::arrow(std::size_t row, const ControlInfo& c, int direction) {
    // The next button of the group that can take it, round from the last to
    // the first and back.
    const auto controls = dialog_controls();
    std::vector<std::size_t> group;
    for (std::size_t r = 0; r < controls.size(); ++r)
        if (controls[r].name == c.name && controls[r].kind == ControlKind::option_button) group.push_back(r);
    const auto here = std::find(group.begin(), group.end(), row) - group.begin();
    const auto count = static_cast<std::ptrdiff_t>(group.size());
    // Stepping back is done as count - 1 steps forward, which keeps the remainder from going
    // negative. In a group of three, going back from button 0 gives (0 + 2) % 3 = 2, the last one.
    const std::ptrdiff_t step = direction < 0 ? count - 1 : 1;
    DialogReply reply;
    // The walk ends when it comes round to the starting button, so a group with no other usable
    // button, or with just one, keeps its choice and leaves reply.focus at -1.
    for (std::ptrdiff_t i = (here + step) % count; i != here; i = (i + step) % count) {
        const std::size_t r = group[static_cast<std::size_t>(i)];
        if (!state_[r].enabled || !state_[r].visible) continue;
        option_click(c.name, controls[r].index);
        reply.focus = static_cast<int>(r);
        break;
    }
    return reply;
}

// Aborting suits the fixed names used in this class, where a miss means that code and table
// disagree. Handlers that take a name from the caller look the row up themselves and ignore an
// unknown one.
const ControlState& DialogModel::at(std::string_view name, int index) const {
    const auto row = find_control(name, index);
    if (!row) std::abort();
    return state_[*row];
}

ControlState& DialogModel::state_of(std::string_view name, int index) {
    return const_cast<ControlState&>(static_cast<const DialogModel&>(*this).at(name, index));
}

// The thumb is clamped but the label is not: a field of 150 on a slider ending at 100 puts the
// thumb at 100 while the label is still made from 150.
void DialogModel::show_slider(int bar) {
    const ControlInfo& info = slider_info(bar);
    state_of("Bar", bar).value = slider_position(style_, bar);
    if (info.value_label >= 0) state_of("Par", info.value_label).text = field_text(style_, *control_field(info), format_);
}

HostRequests DialogModel::set_par() {
    const auto controls = dialog_controls();
    for (std::size_t row = 0; row < controls.size(); ++row) {
        const ControlInfo& c = controls[row];
        if (!c.parameter) continue;
        // int_field throws on a field that is not a whole number, and a slider may be bound to a
        // float, so sliders are kept away from it. They and Combo2 are filled in further down.
        const std::int32_t value = c.kind == ControlKind::slider || c.kind == ControlKind::drop_down
                                       ? 0
                                       : int_field(style_, *c.parameter);
        switch (c.kind) {
        case ControlKind::check_box:
        case ControlKind::toggle_button:
            state_[row].tick = tick_of(c, value);
            break;
        case ControlKind::option_button:
            // A choice outside the group selects no button.
            state_[row].tick = value == c.index ? Tick::on : Tick::off;
            break;
        default:
            break;
        }
    }
    // A mode outside the list selects no entry; the saver window is told the
    // mode all the same and keeps its own limits.
    const bool listed = style_.draw_mode >= 1 && style_.draw_mode <= static_cast<int>(draw_mode_entries.size());
    state_of("Combo2").value = listed ? style_.draw_mode - 1 : -1;

    for (int bar : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}) show_slider(bar);
    // Bar(11) has to be shown before the swatch is computed, since update_swatch takes the hue
    // from that thumb and not from the record.
    show_slider(11);
    update_swatch();
    show_slider(10);
    // Both apply_range_state calls come after the loop that shows Bar(0) and Bar(2), so that in
    // range mode the bounds are the last texts written to the labels.
    apply_range_state(range_sliders[1]);
    for (int bar : {12, 13, 14}) show_slider(bar);
    show_slider(15);
    apply_range_state(range_sliders[0]);
    for (int bar : {16, 17, 18}) show_slider(bar);

    update_flags();
    HostRequests requests;
    requests.draw_mode = style_.draw_mode;
    return requests;
}

void DialogModel::update_flags() {
    const auto controls = dialog_controls();
    for (std::size_t row = 0; row < controls.size(); ++row) {
        if (controls[row].kind == ControlKind::page) continue;  // the tab strip decides
        const ControlFlags flags = control_flags(controls[row], style_, preview_);
        state_[row].enabled = flags.enabled;
        state_[row].visible = flags.visible;
    }
}

// Puts a range slider into the mode its chance field asks for: a nonzero chance shows the bounds
// as a selection, zero shows the single value. It is run again whenever the chance slider moves.
void DialogModel::apply_range_state(const RangeSliderInfo& range) {
    const ControlInfo& info = slider_info(range.bar);
    ControlState& slider = state_of("Bar", range.bar);
    ControlState& min_label = state_of("Par", range.min_label);
    ControlState& max_label = state_of("Par", range.max_label);
    if (style_.*range.chance != 0.0f) {
        slider.selection_shown = true;
        slider.height = range.range_height;
        // Bounds beyond the slider's range, or crossed, from a hand-edited
        // file: the selection shows the nearest representable stretch, the
        // record keeps them until the user drags.
        const int start = std::clamp(style_.*range.low, info.minimum, info.maximum);
        const int end = std::clamp(style_.*range.high, info.minimum, info.maximum);
        slider.selection_start = start;
        // Crossed bounds collapse to an empty selection at the low one: low 30 and high 20, both
        // within the slider's limits, give start 30 and length 0, and both labels show 30.
        slider.selection_length = std::max(0, end - start);
        min_label.text = value_text(slider.selection_start);
        max_label.text = value_text(slider.selection_start + slider.selection_length);
    } else {
        slider.selection_shown = false;
        slider.height = info.place.height;
        // In range mode bar_scroll moves the thumb without storing it, so on the way back to value
        // mode the thumb is set again from the record.
        slider.value = slider_position(style_, range.bar);
        max_label.text = field_text(style_, *control_field(info), format_);
    }
    update_flags();
}

// The hue comes from Bar(11)'s thumb but the pastel from the record, so a caller must have brought
// both up to date first.
void DialogModel::update_swatch() {
    Rgb colour;
    if (!hue_to_rgb(state_of("Bar", 11).value, 0.0, colour)) return;  // the slider keeps the hue on the wheel
    const double p = style_.pastel;
    const double red = pale(colour.red, p);
    const double green = pale(colour.green, p);
    const double blue = pale(colour.blue, p);
    // The shared target gets the unrounded channels; rounding and clamping to 0..255 apply to the
    // swatch alone.
    if (colour_target_) {
        colour_target_->target_red = red;
        colour_target_->target_green = green;
        colour_target_->target_blue = blue;
    }
    auto channel = [](double v) { return static_cast<std::uint32_t>(std::clamp(round_to_long(v), 0, 255)); };
    // Red goes in the lowest byte: red 255, green 128 and blue 0 make 0x0080FF.
    state_of("Shape1").colour = channel(red) | channel(green) << 8 | channel(blue) << 16;
}

// The thumb and its label are updated in every case, but what is stored depends on the bar:
// nothing for a range slider in range mode, pastel and hue together for bars 6 and 11, and the
// bar's own field otherwise.
void DialogModel::bar_scroll(int bar, int value) {
    const ControlInfo& info = slider_info(bar);
    value = std::clamp(value, info.minimum, info.maximum);
    ControlState& slider = state_of("Bar", bar);
    slider.value = value;
    if (const RangeSliderInfo* range = range_slider_info(bar); range && style_.*range->chance != 0.0f) {
        // The thumb only points: the labels follow it, nothing is stored.
        const int s = slider.selection_start;
        // The label that follows is chosen by the side of the anchor the thumb is on. With the
        // press at 10, moving to 14 changes the upper label and moving to 7 the lower one.
        state_of("Par", s < value ? range->max_label : range->min_label).text = value_text(value);
        return;
    }
    if (bar == 6 || bar == 11) {
        // The pastel and the hue make the swatch together, whichever moved.
        style_.pastel = to_single(static_cast<double>(state_of("Bar", 6).value));
        state_of("Par", 6).text = value_text(style_.pastel, format_);
        update_swatch();
        style_.start_hue = state_of("Bar", 11).value;
        return;
    }
    store_slider_value(style_, bar, value);
    // The text is made from the field and not from `value`, so the store above has to come first.
    if (info.value_label >= 0) state_of("Par", info.value_label).text = field_text(style_, *control_field(info), format_);
    // A chance slider decides the mode of another slider: moving it to or from zero switches that
    // one between single value and range.
    for (const RangeSliderInfo& range : range_sliders)
        if (range.chance_bar == bar) apply_range_state(range);
}

// Starts a drag by making the pressed position the anchor with an empty selection. bar_scroll and
// bar_mouse_up measure from it, so the press has to reach the model before them.
void DialogModel::bar_mouse_down(int bar, int value) {
    const RangeSliderInfo* range = range_slider_info(bar);
    if (!range) return;
    ControlState& slider = state_of("Bar", bar);
    slider.selection_start = value;
    slider.selection_length = 0;
    state_of("Par", range->min_label).text = value_text(slider.selection_start);
}

void DialogModel::bar_mouse_up(int bar, int value) {
    const RangeSliderInfo* range = range_slider_info(bar);
    if (!range) return;
    ControlState& slider = state_of("Bar", bar);
    const bool range_mode = style_.*range->chance != 0.0f;
    const int s = slider.selection_start;
    // Orders the anchor and the release point so that the length is never negative. Pressed at 20
    // and released at 12, the selection starts at 12 with length 8, storing low 12 and high 20;
    // released at 27 it stores 20 and 27.
    if (value < s) {
        slider.selection_start = value;
        slider.selection_length = s - value;
        if (range_mode) {
            state_of("Par", range->min_label).text = value_text(value);
            state_of("Par", range->max_label).text = value_text(s);
        }
    } else {
        slider.selection_length = value - s;
        if (range_mode) state_of("Par", range->max_label).text = value_text(value);
    }
    // In value mode as well: the bounds become the span swept by the thumb.
    style_.*range->high = slider.selection_start + slider.selection_length;
    style_.*range->low = slider.selection_start;
}

void DialogModel::check_click(std::string_view name, int index, bool ticked) {
    const auto row = find_control(name, index);
    if (!row) return;
    const ControlInfo& c = dialog_controls()[*row];
    // Besides skipping controls that edit nothing, the test on the kind keeps int_field away from
    // fields that are not whole numbers.
    if (!c.parameter || (c.kind != ControlKind::check_box && c.kind != ControlKind::toggle_button)) return;
    // A click on a mixed box ticks it; from then on it has two states.
    int_field(style_, *c.parameter) = ticked ? 1 : 0;
    state_[*row].tick = ticked ? Tick::on : Tick::off;
    update_flags();  // Check1: the length slider
}

void DialogModel::option_click(std::string_view group, int index) {
    const auto row = find_control(group, index);
    if (!row) return;
    const ControlInfo& picked = dialog_controls()[*row];
    if (picked.kind != ControlKind::option_button) return;
    // The button's index is itself the stored value, which is what set_par compares against. The
    // table must give each option button a parameter, as it is dereferenced unchecked.
    int_field(style_, *picked.parameter) = index;
    const auto controls = dialog_controls();
    // Ticks are set for the whole group by name, so a group that had no button ticked, or another
    // one, ends with just the picked one.
    for (std::size_t r = 0; r < controls.size(); ++r)
        if (controls[r].name == group) state_[r].tick = r == *row ? Tick::on : Tick::off;
    update_flags();  // Option4: Check7
}

HostRequests DialogModel::combo2_click(int position) {
    if (position < 0 || position >= static_cast<int>(draw_mode_entries.size())) return {};
    state_of("Combo2").value = position;
    // Positions count from 0 and modes from 1: the first entry stores mode 1. A position outside
    // the list has already returned, leaving record and saver window alone.
    style_.draw_mode = position + 1;
    HostRequests requests;
    requests.draw_mode = style_.draw_mode;
    return requests;
}

void DialogModel::tab_strip_click(int tab) {
    if (tab < 1 || tab > 3) return;
    state_of("TabStrip1").value = tab;
    // Tabs count from 1 and pages from 0, so tab 2 shows Frame3(1) and hides the other two.
    for (int i = 0; i < 3; ++i) state_of("Frame3", i).visible = i == tab - 1;
}

HostRequests DialogModel::check3_click(bool on) {
    // Set before update_flags, which hands preview_ to control_flags.
    preview_ = on;
    state_of("Check3").tick = on ? Tick::on : Tick::off;
    update_flags();  // the length slider is greyed while the preview runs
    HostRequests requests;
    // Filled in for off as well: false asks for the window to be hidden, while an unset value asks
    // for nothing.
    requests.preview = on;
    return requests;
}

// Returns no request, unlike check3_click(false), because the window has already gone.
void DialogModel::preview_closed() {
    preview_ = false;
    state_of("Check3").tick = Tick::off;
    update_flags();
}

void DialogModel::show_presets(const PresetList& list, int picked) {
    preset_names_ = list.names();
    // Tested against the names just copied, not the previous ones; -1 or a position past the end
    // leaves nothing picked.
    const bool listed = picked >= 0 && static_cast<std::size_t>(picked) < preset_names_.size();
    state_of("Combo1").value = listed ? picked : -1;
}

void DialogModel::fill_preset_list(PresetList& list) {
    // Filling the list picks nothing, so nothing is loaded.
    list.fill_preset_list();
    // The result of the fill is not needed: when the file can't be read the list clears its names,
    // and Combo1 comes out empty.
    show_presets(list, -1);
}

HostRequests DialogModel::load_preset(PresetList& list, int position) {
    // Taken before the load overwrites the record, to tell afterwards whether the length changed.
    const std::int32_t trail_length = style_.trail_length;
    // A failed load returns before it touches the record, so the controls and Combo1's pick still
    // match it and stay as they are.
    if (list.load_preset(position, style_).outcome != PresetOutcome::done) return {};
    state_of("Combo1").value = position;
    HostRequests requests = set_par();
    requests.trail_length_changed = style_.trail_length != trail_length;
    return requests;
}

PresetReply DialogModel::delete_preset(PresetList& list) {
    PresetReply reply;
    // With nothing picked the value is -1, which the list answers with nothing_selected without
    // opening the file.
    reply.result = list.delete_preset(at("Combo1").value);
    switch (reply.result.outcome) {
    case PresetOutcome::done:
    case PresetOutcome::list_changed:
        // These two outcomes are the ones where the list has replaced its names, so old positions
        // no longer hold. After any other the names are unchanged and the pick stays.
        show_presets(list, -1);  // also drops the pick
        break;
    default:
        break;
    }
    reply.message = delete_failure_text(reply.result, list.settings_path());
    return reply;
}

// For use after a save that succeeded, since saved.position must be the entry's place in the
// refreshed list.
HostRequests DialogModel::preset_saved(PresetList& list, const PresetResult& saved) {
    show_presets(list, saved.position);
    // Read back what was just written, as the file holds it.
    return load_preset(list, saved.position);
}

}  // namespace mokemoke

// The settings dialog without a toolkit: the state of every control of the
// table, set_par, and the handlers, each a function from a control event to
// changes of the record and of the controls' state. A view creates its
// widgets from the table, passes each user event to handle() as (row,
// event), then shows state() and carries out the reply: the requests to the
// saver window and the command that is the view's own (a box, OK, キャンセル).
//
// The model keeps no copy of the parameters: every handler writes its field
// of the record at once, and set_par copies the whole record into the state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dialog_model/control_table.h"
#include "core/dialog_model/preset_list.h"
#include "core/dialog_model/value_text.h"
#include "core/settings/ray_style.h"

namespace mokemoke {

struct SharedRayState;

// A check box's or button's tick. A flag that is neither 0 nor 1 (a
// hand-edited file) shows as mixed on a check box and up on a toggle button.
enum class Tick { off, on, mixed };

// What one control shows; which members count depends on its kind.
struct ControlState {
    bool enabled = true;
    bool visible = true;
    std::string text;     // value labels (UTF-8)
    int value = 0;        // sliders: the thumb; drop-downs: the picked position, -1 none; the tab strip: 1..3
    Tick tick = Tick::off;  // check boxes, toggle buttons, option buttons
    int height = 0;       // sliders, twips (range mode makes Bar(0) and Bar(2) taller)
    bool selection_shown = false;  // Bar(0), Bar(2)
    int selection_start = 0;
    int selection_length = 0;
    std::uint32_t colour = 0;  // the swatch, 0x00BBGGRR

    friend bool operator==(const ControlState&, const ControlState&) = default;
};

// What the saver window behind the dialog must be told after an event.
struct HostRequests {
    std::optional<std::int32_t> draw_mode;  // its raster mode, at once
    std::optional<bool> preview;            // show and run, or hide and stop
    bool trail_length_changed = false;      // a preset load changed trail_length
};

// What a preset command did, and the one-line message to show, if any.
struct PresetReply {
    PresetResult result;
    std::string message;  // empty: nothing to say
    HostRequests requests;
};

// What happened to a control, in the one form every view reports.
enum class EventKind {
    click,    // a check box, toggle, option or push button; value: 1 when the
              // control shows itself ticked after the click, else 0
    scroll,   // a slider's thumb moved (mouse or key); value: the new thumb
    press,    // a slider's thumb pressed; value: the thumb then
    release,  // and let go
    pick,     // a drop-down's entry (value: its position) or a tab (1..3)
    arrow,    // an arrow key on an option button; value: +1 forward, -1 back
};

struct ControlEvent {
    EventKind kind;
    int value = 0;
};

// The boxes a view opens for the model's About and save-as commands.
enum class DialogBox { about, save_as };

// The model's answer to an event.
struct DialogReply {
    HostRequests requests;            // for the saver window, in carry_out's order
    Command command = Command::none;  // the view's part: about and save_as open
                                      // their box, ok saves and ends, cancel ends;
                                      // delete_preset: the file changed
    std::string message;              // a message box to open (the dialog is inert until it closes)
    int focus = -1;                   // the row the keyboard focus moves to, -1 where it stays
};

class DialogModel {
public:
    // `style` (and `colour_target`, where given) must outlive the model. The
    // swatch's colour is also the engine's colour target, as the walker's
    // own colour change fills it. The state starts as designed (every
    // control enabled and shown, nothing ticked); the view runs set_par.
    DialogModel(RayStyle& style, NumberFormat format = {}, SharedRayState* colour_target = nullptr);

    // The one entry for a view: `event` on the control of table row `row`.
    // Nothing changes while a box is open. Combo1 and 削除 act on the preset
    // list given with set_presets (none: they do nothing).
    DialogReply handle(std::size_t row, ControlEvent event);

    // Combo1's list, which must outlive the model; fills it from the file.
    void set_presets(PresetList& list);
    PresetList* presets() const { return presets_; }

    // A box over the dialog. handle() counts About's, save-as's and a
    // message box for any reply with a message as open itself; a view opens
    // one for a message of its own (OK's failure). While one is open the
    // dialog and everything around it that a user could reach are inert.
    void open_box() { ++open_boxes_; }
    // The box closed, whichever way: the dialog takes the focus back.
    void close_box() {
        if (open_boxes_ > 0) --open_boxes_;
    }
    bool inert() const { return open_boxes_ > 0; }

    RayStyle& style() { return style_; }
    const RayStyle& style() const { return style_; }

    // Parallel to dialog_controls().
    const std::vector<ControlState>& state() const { return state_; }
    // The state of `name`(`index`); aborts for a control not in the table.
    const ControlState& at(std::string_view name, int index = -1) const;

    bool preview() const { return preview_; }
    // Combo1's entries, the preset names in list order.
    const std::vector<std::string>& preset_names() const { return preset_names_; }

    // Copies the whole record into the state, in the dialog's order. Writes
    // nothing back; the enabled and visible states follow.
    HostRequests set_par();

    // The handlers. `value` is the slider's thumb after the event (for
    // mouse_down: at the moment of the press); `ticked` what the box shows
    // after the click.
    void bar_scroll(int bar, int value);
    void bar_mouse_down(int bar, int value);
    void bar_mouse_up(int bar, int value);
    void check_click(std::string_view name, int index, bool ticked);  // Check1, 2, 4(i), 5..8
    void option_click(std::string_view group, int index);             // Option1..Option4
    HostRequests combo2_click(int position);
    void tab_strip_click(int tab);

    // The live preview (Check3): the length slider is greyed first, then the
    // saver window is shown and run, or hidden and stopped.
    HostRequests check3_click(bool on);
    // Input on the preview unloaded the saver window: the box shows it off.
    void preview_closed();

    // Presets (Combo1, Command3 and the save-as box's result).
    void fill_preset_list(PresetList& list);
    HostRequests load_preset(PresetList& list, int position);
    PresetReply delete_preset(PresetList& list);
    // After the save-as box saved: the list shown again, the saved entry
    // picked and read back from the file.
    HostRequests preset_saved(PresetList& list, const PresetResult& saved);

private:
    ControlState& state_of(std::string_view name, int index = -1);
    void show_slider(int bar);
    void apply_range_state(const RangeSliderInfo& range);
    void update_swatch();
    void update_flags();
    void show_presets(const PresetList& list, int picked);

    DialogReply click(std::size_t row, const ControlInfo& c, int shown);
    DialogReply arrow(std::size_t row, const ControlInfo& c, int direction);

    RayStyle& style_;
    NumberFormat format_;
    PresetList* presets_ = nullptr;
    int open_boxes_ = 0;
    SharedRayState* colour_target_;
    std::vector<ControlState> state_;
    bool preview_ = false;
    std::vector<std::string> preset_names_;
};

// The slider position that shows `style`'s field of Bar(`bar`): the field,
// times 100 for the hundredths, rounded ties to even, clamped into the range.
int slider_position(const RayStyle& style, int bar);

// Bar(`bar`)'s value `value` stored into its field of `style`.
void store_slider_value(RayStyle& style, int bar, int value);

// The value label's text of a field.
std::string field_text(const RayStyle& style, const FieldPointer& field, const NumberFormat& format);

}  // namespace mokemoke

// Every control of the settings dialog (Form2) in one table: its name and
// index as the dialog's rules name them, where it sits in twips, its caption
// and tool-tip, the parameter it edits with its range and conversion, and
// when it is enabled or visible. A view builds its widgets from this table
// and nothing else; the About and save-as boxes have tables of their own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/settings/ray_style.h"

namespace mokemoke {

enum class ControlKind {
    tab_strip,      // TabStrip1
    page,           // Frame3(0..2), borderless, one per tab
    group_frame,    // Frame1, Frame2, Frame4, Frame5, Frame6: a frame with a caption
    title,          // Tit(i)
    value_label,    // Par(i): centred on its designed place, sized to its text; shows its
                    // slider's field by value_text (digits for an integer field, 7
                    // significant digits for a single), a range slider's bounds as integers
    slider,         // Bar(i): horizontal, no ticks, steps of 1
    check_box,      // Check1..Check3, Check5..Check8
    toggle_button,  // Check4(i): a push button that stays down while its value is 1
    option_button,  // Option1..Option4(i), grouped by their frame
    drop_down,      // Combo1, Combo2: pick only
    swatch,         // Shape1: an oval without border, filled solid
    push_button,    // btn(i), Command1..Command3
};

// Which surface holds a control: a page, or the dialog itself (the tab strip,
// the pages and the bottom row).
enum class Page { motion, colour, other, dialog };

// The rules of the enabled and visible states, as functions of the record
// and the preview switch (control_rules.h).
enum class Condition {
    always,
    never,
    length_rule,       // leave_painted is 0 and the preview is off
    shuffle_at_start,  // startup_mode is 2
    width_range,       // width_change_chance is not 0
    speed_range,       // speed_change_chance is not 0
};

// How a slider's value v becomes its parameter and back.
enum class Scale {
    whole,       // v itself (rounded, ties to even, from a single)
    hundredths,  // v / 100, back as the parameter times 100, rounded
};

enum class Align { left, centre, right };

// What a control does that is not editing a field: the view's own part.
enum class Command {
    none,
    ok,             // btn(0): save and end
    cancel,         // btn(1): end
    about,          // Command1: the About box
    save_as,        // Command2: the save-as box
    delete_preset,  // Command3
    pick_preset,    // Combo1: load the picked preset
    preview,        // Check3: the live preview
};

struct Twips {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Twips&, const Twips&) = default;
};

struct ControlInfo {
    ControlKind kind;
    std::string_view name;    // "Bar", "Par", "Tit", "Check4", "Option1", "Frame2", "Combo2", "btn", "Command1"
    int index;                // its index in the control array; -1 for a control of its own
    Page page;
    std::string_view frame;   // the group frame that holds it; empty: directly on its page
    Twips place;              // relative to the frame or page that holds it
    std::string_view caption;
    std::string_view tool_tip;
    // The record field it edits, null for none. Option buttons store their
    // index, check boxes 1 or 0, Combo2 its position + 1.
    const ParameterInfo* parameter = nullptr;
    int minimum = 0, maximum = 0;  // sliders: the field's range in the slider's steps
    Scale scale = Scale::whole;    // sliders
    int title = -1;                // sliders: their Tit index
    int value_label = -1;          // sliders: their Par index, -1 for none
    Condition enabled_when = Condition::always;
    Condition visible_when = Condition::always;
    Align align = Align::left;
    bool small_font = false;  // Frame6 and what it holds
    Command command = Command::none;
    std::span<const std::string_view> entries{};  // a drop-down's own entries (Combo2's)
};

struct FontInfo {
    std::string_view family;
    double points;
};

// The dialog's window: tool-window border, not resizable, no control box,
// not in the task bar, centred on the screen.
struct DialogWindowInfo {
    std::string_view caption;
    int client_width, client_height;  // twips
    FontInfo font;                    // every control but Frame6's
    FontInfo small_font;              // Frame6 and its controls
};

extern const DialogWindowInfo dialog_window;

// The tabs of TabStrip1, numbered 1 to 3 from the left; tab n shows Frame3(n - 1).
extern const std::array<std::string_view, 3> tab_captions;

// Combo2's entries; position i is draw_mode i + 1.
extern const std::array<std::string_view, 16> draw_mode_entries;

// Every control, pages in tab order and the bottom row last; a frame comes
// before what it holds.
std::span<const ControlInfo> dialog_controls();

// The row of the control `name`(`index`) (index -1 for one of its own).
std::optional<std::size_t> find_control(std::string_view name, int index = -1);

// Bar(i)'s row; every index 0..18 has one.
const ControlInfo& slider_info(int bar);

// The record field a control edits.
std::optional<FieldPointer> control_field(const ControlInfo& control);

// The two sliders that also edit a range (speed and width).
struct RangeSliderInfo {
    int bar;                                // Bar(0) or Bar(2)
    float RayStyle::*chance;                // range mode exactly when this is not 0
    int chance_bar;                         // the slider that changes the chance
    std::int32_t RayStyle::*low;            // the bounds edited in range mode
    std::int32_t RayStyle::*high;
    int min_label, max_label;      // Par(19)/Par(0), Par(18)/Par(2)
    int range_height;              // twips in range mode; the table's height in value mode
};

extern const std::array<RangeSliderInfo, 2> range_sliders;

// The range slider of Bar(bar), or null for the others.
const RangeSliderInfo* range_slider_info(int bar);

}  // namespace mokemoke

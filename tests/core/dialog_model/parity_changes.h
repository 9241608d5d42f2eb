// One run of changes made in the settings dialog, for every view to make
// the same way: OK then writes tests/core/dialog_model/parity_ok.ini and saving
// it as the preset 「ウィンドウズ」 writes parity_preset.ini, on Linux and
// Windows alike, from a file that did not exist.
#pragma once

#include <array>
#include <string_view>

namespace mokemoke::test {

enum class ChangeKind { slide, click, pick };

struct DialogChange {
    ChangeKind kind;
    std::string_view name;  // a control of the table
    int index;
    int value;  // slide: the thumb; pick: the entry
};

inline constexpr std::array<DialogChange, 9> parity_changes = {{
    {ChangeKind::slide, "Bar", 0, 300},
    {ChangeKind::slide, "Bar", 15, 50},   // speed_change_chance 0.5: range mode
    {ChangeKind::slide, "Bar", 5, 137},   // max_turn 1.37
    {ChangeKind::click, "Option2", 2, 0},
    {ChangeKind::click, "Check1", -1, 0},
    {ChangeKind::pick, "Combo2", -1, 5},
    {ChangeKind::click, "Option1", 7, 0},
    {ChangeKind::slide, "Bar", 11, 900},  // start_hue
    {ChangeKind::click, "Check4", 1, 0},
}};

inline constexpr std::string_view parity_preset_name = "ウィンドウズ";

}  // namespace mokemoke::test

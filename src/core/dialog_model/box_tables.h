// The About box (Form3) and the save-as box (Form4) as tables: caption,
// client size and every control with its place in twips, for any view to
// build them from.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/dialog_model/control_table.h"

namespace mokemoke {

enum class BoxControlKind { label, link_label, text_box, push_button };

struct BoxControl {
    BoxControlKind kind;
    std::string_view name;  // "Label1", "Text1", "Command1"
    Twips place;
    std::string_view caption;
};

// Both boxes: fixed border with a title bar and close box, no minimize or
// maximize box, not in the task bar, centred on the screen, transient for
// the settings dialog and kept in front of it while open.
struct BoxInfo {
    std::string_view caption;
    int client_width, client_height;  // twips
};

extern const BoxInfo about_box;
// Label1's text is the home-page address followed by one blank, so its
// caption here is empty.
extern const std::array<BoxControl, 4> about_box_controls;
// The link: "ＭＳ Ｐゴシック" 9 pt underlined, blue; red while a button is held on it.
extern const FontInfo about_link_font;
inline constexpr std::uint32_t link_colour = 0xFF0000;          // 0x00BBGGRR: blue
inline constexpr std::uint32_t link_pressed_colour = 0x0000FF;  // red

extern const BoxInfo save_as_box;
extern const std::array<BoxControl, 4> save_as_box_controls;

}  // namespace mokemoke

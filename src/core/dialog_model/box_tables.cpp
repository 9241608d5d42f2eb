/*
 * Holds the constant rows from which a view can build the two small boxes, each BoxInfo giving the
 * size of the window that the array after it fills.
 */
#include "core/dialog_model/box_tables.h"

#include "core/settings/product.h"

namespace mokemoke {

const BoxInfo about_box = {saver_title, 5370, 1485};

const std::array<BoxControl, 4> about_box_controls = {{
    {BoxControlKind::label, "Label2", {1440, 240, 2475, 195}, "もけもけポルメナ光線95　　　　　"},
    {BoxControlKind::label, "Label3", {1500, 480, 2715, 195}, "　スクリーンセーバー　Ver 0.9"},
    {BoxControlKind::link_label, "Label1", {1140, 720, 3015, 195}, ""},
    {BoxControlKind::push_button, "Command1", {4320, 1020, 915, 315}, "OK"},
}};

const FontInfo about_link_font = {"ＭＳ Ｐゴシック", 9.0};

const BoxInfo save_as_box = {"設定に名前を付けて保存", 6060, 1245};

// Right edges line up in twips: Text1 ends at 300 + 5415 = 5715 and Command2 at 4620 + 1095 =
// 5715, so move them together.
const std::array<BoxControl, 4> save_as_box_controls = {{
    {BoxControlKind::label, "Label1", {300, 240, 2175, 195}, "保存する名前："},
    {BoxControlKind::text_box, "Text1", {300, 480, 5415, 255}, ""},
    {BoxControlKind::push_button, "Command1", {3600, 840, 975, 315}, "OK"},
    {BoxControlKind::push_button, "Command2", {4620, 840, 1095, 315}, "キャンセル"},
}};

}  // namespace mokemoke

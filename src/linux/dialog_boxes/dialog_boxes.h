// The boxes the settings dialog opens, given to it: About (Command1) and
// 名前を付けて保存 (Command2).
#pragma once

#include <QString>

#include "linux/dialog_boxes/about_box.h"

namespace mokemoke::qt {

class SettingsDialog;

// Sets the dialog's openers; the About box's link shows `address`.
void give_boxes(SettingsDialog& dialog, const QString& address = home_page_address());

}  // namespace mokemoke::qt

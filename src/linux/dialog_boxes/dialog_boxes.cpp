/*
 * Gives the dialog the functions that open its two boxes; the address is copied, since the opener
 * runs after this call.
 */
#include "linux/dialog_boxes/dialog_boxes.h"

#include "linux/dialog_boxes/save_as_box.h"
#include "linux/dialog/settings_dialog.h"

namespace mokemoke::qt {

void give_boxes(SettingsDialog& dialog, const QString& address) {
    dialog.set_box_opener(DialogBox::about, [&dialog, address] { open_about_box(dialog, address); });
    dialog.set_box_opener(DialogBox::save_as, [&dialog] { open_save_as_box(dialog); });
}

}  // namespace mokemoke::qt

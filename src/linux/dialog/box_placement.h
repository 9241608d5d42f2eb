// Where a box the settings dialog opens stands: a top-level window of its
// own (a child would be disabled along with the dialog it makes inert),
// transient for the dialog, centred on the screen, handed the focus back
// whenever the greyed dialog is activated, and gone with the dialog.
#pragma once

class QWidget;

namespace mokemoke::qt {

// Shows `box` over `dialog` as above.
void show_box_over(QWidget* box, QWidget* dialog);

}  // namespace mokemoke::qt

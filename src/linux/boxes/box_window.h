// A small top-level box that the settings dialog opens without a modal loop:
// the dialog is disabled while the box is open and enabled again, and
// brought to the front, however the box closes (its buttons, its close box
// or the system's close command).
#pragma once

#include <QWidget>

#include "core/dialog_model/box_tables.h"

namespace mokemoke::qt {

class BoxWindow : public QWidget {
    Q_OBJECT

public:
    // Fixed size, a title bar with a close box and no minimize or maximize
    // box, kept out of the task bar, deleted when closed. No parent widget:
    // a child would be disabled along with the dialog.
    explicit BoxWindow(const BoxInfo& info);

    // The control `name` of the box's table, made by make_control.
    QWidget* control(const char* name) const;

signals:
    // The box is closing, for whatever reason; emitted once.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool closed_ = false;
};

// Shows `box` centred on the screen, transient for `dialog` (the window
// manager keeps it in front of the dialog, and activating the disabled
// dialog hands the focus back to the box), disables `dialog` and gives both
// back their states when the box closes. When the dialog goes first, the box
// goes with it.
void show_over_dialog(BoxWindow* box, QWidget* dialog);

}  // namespace mokemoke::qt

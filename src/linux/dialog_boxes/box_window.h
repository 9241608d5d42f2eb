// A small top-level box that the settings dialog opens without a modal loop:
// the dialog's model holds the dialog inert while the box is open, and the
// box tells the dialog however it closes (its buttons, its close box, Escape
// or the system's close command).
#pragma once

#include <QWidget>

#include "core/dialog_model/box_tables.h"

namespace mokemoke::qt {

class SettingsDialog;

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

// Shows `box` over `dialog` (show_box_over) and tells the dialog when it
// closes (SettingsDialog::box_closed). When the dialog goes first, the box
// goes with it.
void show_over_dialog(BoxWindow* box, SettingsDialog& dialog);

}  // namespace mokemoke::qt

// The save-as box (Form4): asks for a name and saves the current parameters
// as a preset under it, asking first when the name is listed already.
#pragma once

#include <QMessageBox>

#include "linux/dialog_boxes/box_window.h"
#include "core/dialog_model/preset_list.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace mokemoke::qt {

class SettingsDialog;

class SaveAsBox : public BoxWindow {
    Q_OBJECT

public:
    // `list` and `style` must outlive the box.
    SaveAsBox(PresetList& list, const RayStyle& style);

    QLabel* label1() const { return label1_; }
    QLineEdit* text1() const { return text1_; }
    QPushButton* command1() const { return command1_; }
    QPushButton* command2() const { return command2_; }

    // The message box open over this box, if any, and the question before
    // a preset is replaced (for tests).
    QMessageBox* message() const;
    QMessageBox* question() const;

signals:
    // The preset was written; `result.position` is its entry in the list.
    // Emitted just before the box closes.
    void saved(const mokemoke::PresetResult& result);

protected:
    // Escape cancels, as キャンセル does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Command1 (OK), also Enter in the name field. A name that cannot be saved, or a write that fails,
    // leaves the box open with a message and nothing written; a name already listed is saved over
    // only when the question is answered Yes.
    void save_preset_as();
    void save_now();
    QMessageBox* open_message(const QString& name, const QString& text, QMessageBox::StandardButtons buttons);

    PresetList& list_;
    const RayStyle& style_;
    QLabel* label1_;
    QLineEdit* text1_;
    QPushButton* command1_;
    QPushButton* command2_;
};

// The message that save_preset_as shows for an outcome other than done,
// `name` being the name it was given.
QString save_failure_text(const PresetResult& result, const PresetList& list, const QString& name);

// What 名前を付けて保存 (Command2) of the settings dialog opens, over
// `dialog`, which stays inert until the box closes: the dialog's preset list
// and record; a save shows the saved entry picked, read back from the file.
SaveAsBox* open_save_as_box(SettingsDialog& dialog);

}  // namespace mokemoke::qt

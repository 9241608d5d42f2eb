// The preset list bound to the settings dialog: the dialog shows the list
// (Combo1) from its model; picking an entry loads it into the record and the
// controls, 削除 deletes the picked one, and the save-as box adds or updates
// one. The rules are the model's; this carries them out and shows messages.
#pragma once

#include <QObject>

#include <filesystem>

#include "core/dialog_model/preset_list.h"

namespace mokemoke::qt {

class SaveAsBox;
class SettingsDialog;

class PresetBinding : public QObject {
    Q_OBJECT

public:
    // fill_preset_list into the dialog's list (the dialog has already run
    // set_par), with no entry picked; then follows the dialog's picks and
    // 削除. `dialog` must outlive the binding, which the dialog owns.
    PresetBinding(SettingsDialog& dialog, std::filesystem::path settings_path);

    const PresetList& list() const { return list_; }

    // load_preset for entry `position`, then set_par; tells the preview host
    // when the trail length changed.
    void load_preset(int position);

    // Command3 (削除): deletes the picked entry; afterwards none is picked.
    void delete_preset();

    // Command2 (名前を付けて保存): the save-as box over the dialog. A save
    // shows the saved entry picked and loads it back from the file.
    SaveAsBox* open_save_as_box();

private:
    void saved(const PresetResult& result);
    void show_message(const QString& text);

    SettingsDialog& dialog_;
    PresetList list_;
};

}  // namespace mokemoke::qt

// The preset list bound to the settings dialog: Combo1 shows the presets,
// picking one loads it into the record and the controls, 削除 deletes the
// picked one, and the save-as box adds or updates one.
#pragma once

#include <QObject>

#include <filesystem>

#include "presets/preset_list.h"

class QComboBox;

namespace mokemoke {

class PreviewHost;
class SaveAsBox;
class SettingsDialog;

class PresetBinding : public QObject {
    Q_OBJECT

public:
    // fill_preset_list into Combo1 (the dialog has already run set_par), with
    // no entry picked; then connects Combo1 and Command3 (削除). `dialog`,
    // `style` (the dialog's record) and `host` (its preview host) must
    // outlive the binding, which the dialog owns.
    PresetBinding(SettingsDialog& dialog, RayStyle& style, std::filesystem::path settings_path, PreviewHost& host);

    const PresetList& list() const { return list_; }

    // load_preset for entry `position` of Combo1, then set_par; tells the
    // preview host when the trail length changed.
    void load_preset(int position);

    // Command3 (削除): deletes the picked entry; afterwards none is picked.
    void delete_preset();

    // Command2 (名前を付けて保存): the save-as box over the dialog. A save
    // shows the saved entry picked and loads it back from the file.
    SaveAsBox* open_save_as_box();

private:
    void show_names();
    void saved(const PresetResult& result);
    void show_message(const QString& text);

    SettingsDialog& dialog_;
    RayStyle& style_;
    PreviewHost& host_;
    PresetList list_;
    QComboBox* combo1_;
};

}  // namespace mokemoke

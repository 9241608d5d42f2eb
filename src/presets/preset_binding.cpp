/*
 * Keeps the dialog's combo box, the preset list and the current style in step. Loading goes from
 * the list into the style and then into the controls, while deleting and saving change the list
 * first and then refill the combo box. Positions in the combo box are used directly as positions
 * in the list, so the names must be shown again after each change to the list.
 */
#include "presets/preset_binding.h"

#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>

#include "desktop/preview_host.h"
#include "dialog/settings_dialog.h"
#include "presets/save_as_box.h"

namespace mokemoke {

PresetBinding::PresetBinding(SettingsDialog& dialog, RayStyle& style, std::filesystem::path settings_path,
                             PreviewHost& host)
    : QObject(&dialog),
      dialog_(dialog),
      style_(style),
      host_(host),
      list_(std::move(settings_path)),
      combo1_(dialog.controls().combo1) {
    list_.fill_preset_list();
    show_names();
    connect(combo1_, &QComboBox::activated, this, &PresetBinding::load_preset);
    connect(dialog.controls().command3, &QPushButton::clicked, this, &PresetBinding::delete_preset);
}

void PresetBinding::show_names() {
    // Filling the list picks nothing, so nothing is loaded.
    const QSignalBlocker block(combo1_);
    combo1_->clear();
    for (const std::string& name : list_.names()) combo1_->addItem(QString::fromStdString(name));
    // QComboBox makes the first item added to an empty list current, so the pick is dropped after
    // the filling, not before.
    combo1_->setCurrentIndex(-1);
}

void PresetBinding::load_preset(int position) {
    // Taken before the load overwrites the style, so that the preview host is told only of a real
    // change.
    const std::int32_t trail_length = style_.trail_length;
    if (list_.load_preset(position, style_).outcome != PresetOutcome::done) return;
    dialog_.set_par();
    if (style_.trail_length != trail_length) host_.trail_length_changed();
}

void PresetBinding::delete_preset() {
    const QString path = QString::fromStdU16String(list_.settings_path().u16string());
    // currentIndex() is -1 when nothing is picked; the list decides the outcome for that too.
    const PresetResult result = list_.delete_preset(combo1_->currentIndex());
    switch (result.outcome) {
    case PresetOutcome::done:
        show_names();  // also drops the pick
        return;
    case PresetOutcome::nothing_selected:
    case PresetOutcome::name_refused:
        return;
    case PresetOutcome::list_changed:
        // The names are refreshed before the message opens, so the user reads it with the current
        // list behind it. The two failure cases below leave the names and the pick as they were.
        show_names();
        show_message(QStringLiteral("プリセットの一覧がほかのプログラムに変更されていたので、読み直しました。"
                                    "何も削除していません。"));
        return;
    case PresetOutcome::read_failed:
        show_message(QStringLiteral("設定ファイルを読めないため、削除できませんでした。\n%1").arg(path));
        return;
    case PresetOutcome::write_failed:
        show_message(QStringLiteral("設定ファイルに書き込めないため、削除できませんでした。\n%1").arg(path));
        return;
    }
}

SaveAsBox* PresetBinding::open_save_as_box() {
    // The qualification is needed: inside the class the plain name finds this member, not the free
    // function. The box is shown without waiting for it, so the connection below is in place
    // before the user can save.
    SaveAsBox* box = mokemoke::open_save_as_box(&dialog_, list_, style_);
    connect(box, &SaveAsBox::saved, this, &PresetBinding::saved);
    return box;
}

// The names are refilled first because `result.position` counts in the list as it is after the
// save. QComboBox emits activated only for a choice by the user, so setting the index loads
// nothing and load_preset is called directly.
void PresetBinding::saved(const PresetResult& result) {
    show_names();
    {
        const QSignalBlocker block(combo1_);
        combo1_->setCurrentIndex(result.position);
    }
    // Read back what was just written, as the file holds it.
    load_preset(result.position);
}

void PresetBinding::show_message(const QString& text) {
    auto* box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("もけもけポルメナ光線"), text, QMessageBox::Ok,
                                &dialog_);
    box->setObjectName(QStringLiteral("preset_message"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once; the box deletes itself when it is dismissed.
    box->open();
}

}  // namespace mokemoke

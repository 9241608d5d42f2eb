/*
 * Carries the dialog's preset actions to the model and the model's answers back. An action changes
 * the model first, then show_state puts the result on the screen, and only then do host requests
 * or a message go out. Loading, deleting and saving all work on the one list held here.
 */
#include "linux/boxes/preset_binding.h"

#include <QMessageBox>

#include "core/settings/product.h"
#include "linux/dialog/settings_dialog.h"
#include "linux/boxes/save_as_box.h"

namespace mokemoke::qt {

PresetBinding::PresetBinding(SettingsDialog& dialog, std::filesystem::path settings_path)
    : QObject(&dialog), dialog_(dialog), list_(std::move(settings_path)) {
    dialog_.model().fill_preset_list(list_);
    dialog_.show_state();
    connect(&dialog_, &SettingsDialog::preset_picked, this, &PresetBinding::load_preset);
    connect(&dialog_, &SettingsDialog::delete_clicked, this, &PresetBinding::delete_preset);
}

void PresetBinding::load_preset(int position) {
    const HostRequests requests = dialog_.model().load_preset(list_, position);
    dialog_.show_state();
    dialog_.carry_out(requests);
}

void PresetBinding::delete_preset() {
    const PresetReply reply = dialog_.model().delete_preset(list_);
    dialog_.show_state();
    if (!reply.message.empty()) show_message(QString::fromStdString(reply.message));
}

SaveAsBox* PresetBinding::open_save_as_box() {
    // The qt:: is needed: inside this class the plain name finds the member function, not the free
    // one.
    SaveAsBox* box = qt::open_save_as_box(&dialog_, list_, dialog_.model().style());
    connect(box, &SaveAsBox::saved, this, &PresetBinding::saved);
    return box;
}

void PresetBinding::saved(const PresetResult& result) {
    const HostRequests requests = dialog_.model().preset_saved(list_, result);
    dialog_.show_state();
    dialog_.carry_out(requests);
}

void PresetBinding::show_message(const QString& text) {
    // open() returns at once, so the message box lives on the heap and deletes itself when closed.
    auto* box = new QMessageBox(QMessageBox::NoIcon, QString::fromUtf8(saver_title), text, QMessageBox::Ok,
                                &dialog_);
    box->setObjectName(QStringLiteral("preset_message"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

}  // namespace mokemoke::qt

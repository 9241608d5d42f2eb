/*
 * Asks for a preset name and writes the current style under it through the preset list. The button
 * and Enter both lead to save_preset_as, which asks before replacing a listed name and otherwise
 * goes straight to save_now. A failed save leaves the box open with a message over it, while a
 * successful one emits saved and closes the box.
 */
#include "linux/dialog_boxes/save_as_box.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "core/dialog_model/box_tables.h"
#include "core/dialog_model/preset_messages.h"
#include "core/settings/product.h"
#include "linux/dialog/settings_dialog.h"

namespace mokemoke::qt {

// Converts to and from UTF-8 around the core function of the same name, which the qualified call
// selects.
QString save_failure_text(const PresetResult& result, const PresetList& list, const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    return QString::fromStdString(mokemoke::save_failure_text(
        result, list.settings_path(), std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()))));
}

SaveAsBox::SaveAsBox(PresetList& list, const RayStyle& style)
    : BoxWindow(save_as_box), list_(list), style_(style) {
    label1_ = static_cast<QLabel*>(control("Label1"));
    text1_ = static_cast<QLineEdit*>(control("Text1"));
    command1_ = static_cast<QPushButton*>(control("Command1"));
    command2_ = static_cast<QPushButton*>(control("Command2"));

    connect(command1_, &QPushButton::clicked, this, &SaveAsBox::save_preset_as);
    // Return and keypad Enter alike; a name is typed and confirmed there.
    connect(text1_, &QLineEdit::returnPressed, this, &SaveAsBox::save_preset_as);
    // cancel_save_as: closing writes nothing, and the frame's close box does
    // the same through closeEvent.
    connect(command2_, &QPushButton::clicked, this, &QWidget::close);
}

void SaveAsBox::keyPressEvent(QKeyEvent* event) {
    // Only a bare Escape closes the box. Enter is not handled here because the line edit reports
    // it through returnPressed.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        close();
        return;
    }
    BoxWindow::keyPressEvent(event);
}

// Messages are looked up by object name, not kept in a member, so the result is null once the box
// is deleted.
QMessageBox* SaveAsBox::message() const { return findChild<QMessageBox*>(QStringLiteral("preset_message")); }

QMessageBox* SaveAsBox::question() const { return findChild<QMessageBox*>(QStringLiteral("preset_question")); }

void SaveAsBox::save_preset_as() {
    const QByteArray name = text1_->text().toUtf8();
    const std::string_view typed(name.constData(), static_cast<std::size_t>(name.size()));
    // A name that cannot be saved is refused first; a listed one (in any
    // letter case) is replaced only once the user says so.
    if (check_preset_name(typed) == NameProblem::none) {
        if (const auto existing = list_.existing_name(typed)) {
            QMessageBox* box = open_message(QStringLiteral("preset_question"),
                                            QString::fromStdString(replace_question_text(*existing)),
                                            QMessageBox::Yes | QMessageBox::No);
            box->setIcon(QMessageBox::Question);
            box->setDefaultButton(QMessageBox::No);
            // open_message returns without waiting, so the save goes on from this handler. Any
            // answer but Yes writes nothing and leaves the typed name in place.
            connect(box, &QMessageBox::finished, this, [this](int answer) {
                if (answer == QMessageBox::Yes) save_now();
            });
            return;
        }
    }
    // A name with a problem also comes here, without the question, and the outcome from the list
    // decides the message.
    save_now();
}

void SaveAsBox::save_now() {
    // The text is read again because this can run from the question's handler, after
    // save_preset_as and its local copy are gone.
    const QByteArray name = text1_->text().toUtf8();
    const PresetResult result = list_.save_preset_as(std::string_view(name.constData(), name.size()), style_);
    if (result.outcome != PresetOutcome::done) {
        open_message(QStringLiteral("preset_message"), save_failure_text(result, list_, text1_->text()),
                     QMessageBox::Ok);
        return;
    }
    // The signal goes out before close(), so the dialog learns of the new preset first and is told
    // of the closing afterwards.
    emit saved(result);
    close();
}

QMessageBox* SaveAsBox::open_message(const QString& name, const QString& text, QMessageBox::StandardButtons buttons) {
    if (QMessageBox* old = findChild<QMessageBox*>(name)) {
        // deleteLater leaves the old box a child until the event loop runs, so its name is cleared
        // at once; otherwise findChild could still return it instead of the new one.
        old->setObjectName(QString());
        old->deleteLater();
    }
    auto* box = new QMessageBox(QMessageBox::NoIcon, QString::fromUtf8(saver_title), text, buttons, this);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The box stays in front of the disabled dialog, so the name can be
    // corrected at once.
    connect(box, &QMessageBox::finished, this, [this] {
        raise();
        activateWindow();
        text1_->setFocus();
    });
    // open() blocks input to this box but returns immediately, so the caller can still set the
    // icon and connect its own handler. That handler runs after the one above, as Qt calls slots
    // in connection order.
    box->open();
    return box;
}

SaveAsBox* open_save_as_box(SettingsDialog& dialog) {
    // The model must already have its preset list, since the pointer is dereferenced here.
    auto* box = new SaveAsBox(*dialog.model().presets(), dialog.model().style());
    QObject::connect(box, &SaveAsBox::saved, &dialog, &SettingsDialog::preset_saved);
    show_over_dialog(box, dialog);
    return box;
}

}  // namespace mokemoke::qt

/*
 * Asks for a preset name and passes it with the current style to the preset list, which checks and
 * writes it. OK and Enter both lead to save_preset_as. Success emits saved and closes the box; any
 * other outcome is turned into text by save_failure_text and shown in a message box, with the
 * typed name left in place. Cancel, Escape and the frame's close box end without a save.
 */
#include "presets/save_as_box.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "dialog/dialog_layout.h"
#include "settings/cp932.h"

namespace mokemoke {

namespace {

// The characters of `name` that Shift-JIS cannot hold or gives back as
// another character, each once.
QString unstorable_characters(const QString& name) {
    // The name is walked by whole code points, so a character outside the 16-bit range is not
    // split into surrogates. Each one is encoded and decoded again, and is kept only if the same
    // bytes come back: "😀a😀" gives a single "😀".
    QString found;
    for (const char32_t c : name.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        const QByteArray utf8 = one.toUtf8();
        const auto encoded = utf8_to_cp932(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
        const bool kept = encoded && cp932_to_utf8(*encoded) == utf8.toStdString();
        if (!kept && !found.contains(one)) found += one;
    }
    return found;
}

// `none` and `empty` share the prompt at the end; the other problems each have their own text.
QString name_problem_text(NameProblem problem, const QString& name) {
    switch (problem) {
    case NameProblem::none:
    case NameProblem::empty:
        break;
    case NameProblem::control_character:
        return QStringLiteral("名前に改行やタブなどの制御文字は使えません。");
    case NameProblem::surrounding_blanks:
        return QStringLiteral("名前の前後に空白は付けられません。空白を取ってください。");
    case NameProblem::too_long:
        // Both figures describe 63 bytes: a full-width character takes two in Shift-JIS, so 31 of
        // them need 62 and a 32nd would make 64. The text has to change with the limit that the
        // preset list applies.
        return QStringLiteral("名前が長すぎます。全角31文字（半角63文字）までにしてください。");
    case NameProblem::not_encodable:
        return QStringLiteral("次の文字は設定ファイルに保存できません：%1").arg(unstorable_characters(name));
    case NameProblem::reserved:
        return QStringLiteral("「PRESET」と「RayStyle」は設定ファイルが使う名前なので、プリセットの名前にできません。");
    case NameProblem::not_carried:
        return QStringLiteral("この名前は設定ファイルにそのまま保存できません。別の名前にしてください。");
    }
    return QStringLiteral("保存する名前を入力してください");
}

}  // namespace

// `result.problem` is looked at only when the name was refused. The outcomes that do not belong to
// a failed save get the general text at the end.
QString save_failure_text(const PresetResult& result, const PresetList& list, const QString& name) {
    const QString path = QString::fromStdU16String(list.settings_path().u16string());
    switch (result.outcome) {
    case PresetOutcome::name_refused:
        return name_problem_text(result.problem, name);
    case PresetOutcome::read_failed:
        return QStringLiteral("設定ファイルを読めないため、保存できませんでした。\n%1").arg(path);
    case PresetOutcome::write_failed:
        return QStringLiteral("設定ファイルに書き込めないため、保存できませんでした。\n%1").arg(path);
    case PresetOutcome::done:
    case PresetOutcome::nothing_selected:
    case PresetOutcome::list_changed:
        break;
    }
    return QStringLiteral("保存できませんでした。");
}

SaveAsBox::SaveAsBox(PresetList& list, const RayStyle& style)
    : DialogBox(QStringLiteral("設定に名前を付けて保存")), list_(list), style_(style) {
    setFont(dialog_font());
    setFixedSize(twips(6060), twips(1245));

    label1_ = new QLabel(QStringLiteral("保存する名前："), this);
    place(label1_, 300, 240, 2175, 195);
    text1_ = new QLineEdit(this);
    place(text1_, 300, 480, 5415, 255);
    command1_ = new QPushButton(QStringLiteral("OK"), this);
    place(command1_, 3600, 840, 975, 315);
    command2_ = new QPushButton(QStringLiteral("キャンセル"), this);
    place(command2_, 4620, 840, 1095, 315);
    // Neither button is a default button; Enter in the name field comes through returnPressed
    // below.
    for (QPushButton* b : {command1_, command2_}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    label1_->setObjectName(QStringLiteral("Label1"));
    text1_->setObjectName(QStringLiteral("Text1"));
    command1_->setObjectName(QStringLiteral("Command1"));
    command2_->setObjectName(QStringLiteral("Command2"));

    connect(command1_, &QPushButton::clicked, this, &SaveAsBox::save_preset_as);
    // Return and keypad Enter alike; a name is typed and confirmed there.
    connect(text1_, &QLineEdit::returnPressed, this, &SaveAsBox::save_preset_as);
    // cancel_save_as: closing writes nothing, and the frame's close box does
    // the same through closeEvent.
    connect(command2_, &QPushButton::clicked, this, &QWidget::close);
}

// A plain QWidget does not close on Escape as a QDialog does, so it is handled here. With a
// modifier such as Shift held, the key goes on to the base class.
void SaveAsBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        close();
        return;
    }
    DialogBox::keyPressEvent(event);
}

// Finds the message box by its object name among the children, and gives nullptr when none is
// open; show_message relies on this to replace an older one.
QMessageBox* SaveAsBox::message() const { return findChild<QMessageBox*>(QStringLiteral("preset_message")); }

void SaveAsBox::save_preset_as() {
    // The view passed below points into these bytes, so they are kept in a variable for the length
    // of the call.
    const QByteArray name = text1_->text().toUtf8();
    const PresetResult result = list_.save_preset_as(std::string_view(name.constData(), name.size()), style_);
    if (result.outcome != PresetOutcome::done) {
        show_message(save_failure_text(result, list_, text1_->text()));
        return;
    }
    // Emitted before close(), so directly connected slots run while the box still exists and the
    // dialog beneath is still disabled.
    emit saved(result);
    close();
}

void SaveAsBox::show_message(const QString& text) {
    if (QMessageBox* old = message()) {
        // deleteLater() leaves the old box among the children until the event loop runs, so it
        // loses its name now; otherwise message() could return it instead of the new one.
        old->setObjectName(QString());
        old->deleteLater();
    }
    auto* box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("もけもけポルメナ光線"), text, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("preset_message"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The box stays in front of the disabled dialog, so the name can be
    // corrected at once.
    connect(box, &QMessageBox::finished, this, [this] {
        raise();
        activateWindow();
        text1_->setFocus();
    });
    box->open();
}

// The pointer is returned so that the caller can connect to saved; it is good only until the box
// closes and deletes itself.
SaveAsBox* open_save_as_box(QWidget* dialog, PresetList& list, const RayStyle& style) {
    auto* box = new SaveAsBox(list, style);
    show_over_dialog(box, dialog);
    return box;
}

}  // namespace mokemoke

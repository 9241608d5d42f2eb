#include "linux/desktop/password_dialogs.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <tuple>
#include <utility>

#include <string.h>

#include <QApplication>
#include <QByteArray>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFont>
#include <QFontMetrics>
#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QVBoxLayout>
#include <QWindow>

#include "core/settings/product.h"
#include "linux/desktop/password_widgets.h"

namespace mokemoke::qt {
namespace {

const QString dialog_title = QString::fromUtf8(saver_title);

// The entry of a password field, taken out of the field (which is cleared)
// as UTF-8, and wiped when it goes.
class SecretEntry {
public:
    explicit SecretEntry(QLineEdit* edit) {
        QString text = edit->text();
        edit->clear();
        bytes_ = text.toUtf8();
        // The field no longer shares this buffer, so it is overwritten in place.
        text.fill(QChar(u'\0'));
    }
    ~SecretEntry() { ::explicit_bzero(bytes_.data(), static_cast<size_t>(bytes_.size())); }
    SecretEntry(const SecretEntry&) = delete;
    SecretEntry& operator=(const SecretEntry&) = delete;

    std::string_view view() const {
        return {bytes_.constData(), static_cast<std::size_t>(bytes_.size())};
    }
    bool empty() const { return bytes_.isEmpty(); }
    bool operator==(const SecretEntry& other) const { return view() == other.view(); }

private:
    QByteArray bytes_;
};

QLineEdit* password_field(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setEchoMode(QLineEdit::Password);
    edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    return edit;
}

QLabel* message_area(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #b00000;"));
    return label;
}

// Shows `text` in a message area and, once the dialog is on screen, grows
// the dialog to the height the wrapped text needs at the dialog's width: a
// top-level layout keeps a shown dialog's size, and a longer message was
// squeezed into the old height with its lines cut. Before the dialog is
// shown, showing it sizes it to its contents anyway.
void set_message(QLabel* label, const QString& text) {
    label->setText(text);
    QWidget* dialog = label->window();
    QLayout* layout = dialog->layout();
    if (!dialog->isVisible() || layout == nullptr) return;
    layout->activate();
    const int width = std::max(dialog->width(), dialog->minimumSizeHint().width());
    const int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                                   : layout->totalSizeHint().height();
    if (width > dialog->width() || height > dialog->height())
        dialog->resize(width, std::max(height, dialog->height()));
}

// Room a window manager's title bar takes beside the title, in lines of the
// dialog's font: an icon and three buttons of about a line and a half each,
// and the bar's padding.
constexpr int title_bar_lines = 8;

// Sizes a dialog not yet shown: as wide as a title bar needs to show the
// whole title (title bars mostly use a bold font) and as the widest of
// `texts` on one line, within the screen, and as high as its contents then
// need. Laid out to its contents alone it was narrower than its own title.
void fit_to_title_and_texts(QDialog* dialog, const QStringList& texts) {
    QLayout* layout = dialog->layout();
    if (layout == nullptr) return;
    const QFontMetrics metrics(dialog->font());
    QFont bold = dialog->font();
    bold.setBold(true);
    int width = QFontMetrics(bold).horizontalAdvance(dialog->windowTitle()) + title_bar_lines * metrics.height();
    const QMargins margins = layout->contentsMargins();
    for (const QString& text : texts)
        for (const QString& line : text.split(u'\n'))
            width = std::max(width, metrics.horizontalAdvance(line) + margins.left() + margins.right());
    width = std::max(width, dialog->minimumSizeHint().width());
    if (const QScreen* screen = dialog->screen())
        width = std::min(width, std::max(dialog->minimumSizeHint().width(), screen->availableGeometry().width() * 9 / 10));
    layout->activate();
    const int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                                   : layout->totalSizeHint().height();
    dialog->resize(width, std::max(height, dialog->minimumSizeHint().height()));
}

// OK and キャンセル; OK is the default button, so Enter in a field presses it
// while it is enabled and does nothing while it is not.
std::pair<QPushButton*, QPushButton*> add_buttons(QDialog* dialog, QVBoxLayout* layout) {
    auto* box = new QDialogButtonBox(dialog);
    QPushButton* ok = box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = box->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    ok->setAutoDefault(true);
    cancel->setAutoDefault(false);
    layout->addWidget(box);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return {ok, cancel};
}

void set_up_pause(QTimer& timer, QPushButton* ok) {
    timer.setSingleShot(true);
    timer.setInterval(password_retry_pause_ms);
    QObject::connect(&timer, &QTimer::timeout, ok, [ok] { ok->setEnabled(true); });
}

void start_pause(QTimer& timer, QPushButton* ok) {
    ok->setEnabled(false);
    timer.start();
}

}  // namespace

PasswordPrompt::PasswordPrompt(QWidget* parent, DesktopSettingsFile file)
    : QDialog(parent), file_(std::move(file)) {
    setWindowTitle(dialog_title);
    setModal(true);
    // Over a full-screen saver window the prompt must not end up behind it.
    setWindowFlag(Qt::WindowStaysOnTopHint);

    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("スクリーンセーバーのパスワード:"), this);
    password_ = password_field(this);
    label->setBuddy(password_);
    message_ = message_area(this);
    layout->addWidget(label);
    layout->addWidget(password_);
    layout->addWidget(message_);
    std::tie(ok_, cancel_) = add_buttons(this, layout);
    connect(ok_, &QPushButton::clicked, this, &PasswordPrompt::try_password);
    set_up_pause(retry_pause_, ok_);
    // Such a state refuses every entry; the user should know why.
    const StoredPassword stored = stored_password(file_);
    if (stored == StoredPassword::broken) {
        set_message(message_, QStringLiteral("保存されているパスワードが壊れているため、確認できません。"));
    } else if (stored == StoredPassword::unreadable) {
        set_message(message_, QStringLiteral("パスワードの設定ファイルを読めないため、確認できません。"));
    }
    fit_to_title_and_texts(this, {label->text(), message_->text()});
    password_->setFocus();
}

void PasswordPrompt::try_password() {
    const SecretEntry entry(password_);
    if (verify_password(file_, entry.view())) {
        accept();
        return;
    }
    set_message(message_, QStringLiteral("パスワードが違います。少し待ってから、もう一度入力してください。"));
    start_pause(retry_pause_, ok_);
    password_->setFocus();
}

void PasswordPrompt::done(int result) {
    password_->clear();
    retry_pause_.stop();
    QDialog::done(result);
}

PasswordChangeDialog::PasswordChangeDialog(QWidget* parent, DesktopSettingsFile file)
    : QDialog(parent), file_(std::move(file)) {
    setWindowTitle(dialog_title + QStringLiteral(" - パスワードの変更"));
    setModal(true);

    const StoredPassword stored = stored_password(file_);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    if (stored == StoredPassword::hash) {
        current_ = password_field(this);
        form->addRow(QStringLiteral("現在のパスワード:"), current_);
    }
    new_ = password_field(this);
    confirm_ = password_field(this);
    form->addRow(QStringLiteral("新しいパスワード:"), new_);
    form->addRow(QStringLiteral("新しいパスワードの確認:"), confirm_);

    auto* hint = new QLabel(this);
    hint->setWordWrap(true);
    if (stored == StoredPassword::hash) {
        hint->setText(QStringLiteral("新しいパスワードを空のままにすると、パスワードは変わりません。"));
    } else if (stored == StoredPassword::none) {
        hint->setText(QStringLiteral("パスワードは設定されていません。空のままにすると、空のパスワードになります。"));
    } else {
        hint->setText(QStringLiteral("新しいパスワードを空のままにすると、空のパスワードになります。"));
    }
    layout->addWidget(hint);

    protect_ = new QCheckBox(QStringLiteral("終了するときにパスワードを確認する"), this);
    protect_->setChecked(read_password_flag(file_) != 0);
    layout->addWidget(protect_);

    message_ = message_area(this);
    layout->addWidget(message_);
    std::tie(ok_, cancel_) = add_buttons(this, layout);
    connect(ok_, &QPushButton::clicked, this, &PasswordChangeDialog::apply);
    set_up_pause(retry_pause_, ok_);

    if (stored == StoredPassword::broken) {
        show_message(QStringLiteral("保存されているパスワードが壊れています。新しいパスワードを設定してください。"));
    } else if (stored == StoredPassword::unreadable) {
        // Nothing can be checked or written; only キャンセル is left.
        show_message(QStringLiteral("パスワードの設定ファイルを読めないため、変更できません:\n") +
                     QString::fromStdString(file_.path.string()));
        for (QWidget* w : {static_cast<QWidget*>(new_), static_cast<QWidget*>(confirm_),
                           static_cast<QWidget*>(protect_), static_cast<QWidget*>(ok_)}) {
            w->setEnabled(false);
        }
    }
    fit_to_title_and_texts(this, {hint->text(), protect_->text(), message_->text()});
    (current_ ? current_ : new_)->setFocus();
}

void PasswordChangeDialog::show_message(const QString& text) { set_message(message_, text); }

void PasswordChangeDialog::apply() {
    // Every press takes all three entries out of their fields.
    const std::unique_ptr<SecretEntry> current = current_ ? std::make_unique<SecretEntry>(current_) : nullptr;
    const SecretEntry next(new_);
    const SecretEntry again(confirm_);

    const StoredPassword stored = stored_password(file_);
    if (stored == StoredPassword::unreadable) {
        show_message(QStringLiteral("パスワードの設定ファイルを読めません。何も変更していません。"));
        return;
    }
    if (stored == StoredPassword::hash && !current) {
        // Set by someone else since this dialog opened, so it was never asked.
        show_message(QStringLiteral("パスワードが別の場所で設定されました。開き直してください。"));
        return;
    }
    if (current && !verify_password(file_, current->view())) {
        show_message(QStringLiteral("現在のパスワードが違います。何も変更していません。"));
        start_pause(retry_pause_, ok_);
        current_->setFocus();
        return;
    }
    if (!(next == again)) {
        show_message(QStringLiteral("新しいパスワードが一致しません。何も変更していません。"));
        (current_ ? current_ : new_)->setFocus();
        return;
    }

    // Empty entries keep a usable password; a broken one is always replaced,
    // or the saver could never be ended with the switch on.
    const bool keep_password = next.empty() && stored != StoredPassword::broken;
    if (!keep_password && !set_password(file_, next.view())) {
        show_message(QStringLiteral("パスワードを保存できませんでした。何も変更していません。"));
        return;
    }
    const bool protect = protect_->isChecked();
    if (protect != (read_password_flag(file_) != 0) && !write_password_flag(file_, protect)) {
        show_message(keep_password
                         ? QStringLiteral("パスワードの確認の設定を保存できませんでした。")
                         : QStringLiteral("パスワードは変更しましたが、パスワードの確認の設定を保存できませんでした。"));
        return;
    }
    accept();
}

void PasswordChangeDialog::done(int result) {
    for (QLineEdit* edit : {current_, new_, confirm_}) {
        if (edit) edit->clear();
    }
    retry_pause_.stop();
    QDialog::done(result);
}

bool verify_screensaver_password(QWidget* parent, const DesktopSettingsFile& file) {
    PasswordPrompt prompt(parent, file);
    return prompt.exec() == QDialog::Accepted;
}

void change_screensaver_password(std::uint64_t owner, const DesktopSettingsFile& file) {
    // The owner's foreign window must outlive the dialog that refers to it.
    std::unique_ptr<QWindow> owner_window;
    if (owner != 0) owner_window.reset(QWindow::fromWinId(static_cast<WId>(owner)));

    PasswordChangeDialog dialog(owner_window ? nullptr : QApplication::activeWindow(), file);
    if (owner_window) {
        dialog.winId();  // creates the native window, so that it can be given an owner
        if (QWindow* handle = dialog.windowHandle()) handle->setTransientParent(owner_window.get());
    }
    dialog.exec();
    if (QWindow* handle = dialog.windowHandle()) handle->setTransientParent(nullptr);
}

}  // namespace mokemoke::qt

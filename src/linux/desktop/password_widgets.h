// The two dialogs behind password_dialogs.h, exposed so that tests can fill
// their fields and press their buttons.
//
// Neither keeps the password: each clears its fields as soon as it has used
// them, and the text goes only to verify_password() and set_password().
#pragma once

#include <QDialog>
#include <QTimer>

#include "linux/desktop/desktop_settings.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace mokemoke::qt {

// How long a refused password holds off the next try.
inline constexpr int password_retry_pause_ms = 1000;

// The prompt shown when the saver ends with the password on. OK checks the
// entry; a refused entry shows a message and leaves OK disabled for a short
// pause, without blocking the event loop. Accepts only the right password.
class PasswordPrompt : public QDialog {
    Q_OBJECT
public:
    PasswordPrompt(QWidget* parent, DesktopSettingsFile file);

    QLineEdit* password_edit() const { return password_; }
    QPushButton* ok_button() const { return ok_; }
    QPushButton* cancel_button() const { return cancel_; }
    QLabel* message_label() const { return message_; }

    void done(int result) override;

private:
    void try_password();

    DesktopSettingsFile file_;
    QLineEdit* password_;
    QLabel* message_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QTimer retry_pause_;
};

// Changes the screen-saver password and the "password protected" switch.
// The current password is asked only when one is stored. Both new-password
// fields left empty keep the password as it is, so the switch alone can be
// changed. Nothing is written when the current password is wrong or the two
// new entries differ; each case shows its message and the dialog stays open.
class PasswordChangeDialog : public QDialog {
    Q_OBJECT
public:
    PasswordChangeDialog(QWidget* parent, DesktopSettingsFile file);

    // nullptr when no password is stored, so none is asked.
    QLineEdit* current_edit() const { return current_; }
    QLineEdit* new_edit() const { return new_; }
    QLineEdit* confirm_edit() const { return confirm_; }
    QCheckBox* protect_box() const { return protect_; }
    QPushButton* ok_button() const { return ok_; }
    QPushButton* cancel_button() const { return cancel_; }
    QLabel* message_label() const { return message_; }

    void done(int result) override;

private:
    void apply();
    void show_message(const QString& text);

    DesktopSettingsFile file_;
    QLineEdit* current_ = nullptr;
    QLineEdit* new_;
    QLineEdit* confirm_;
    QCheckBox* protect_;
    QLabel* message_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QTimer retry_pause_;
};

}  // namespace mokemoke::qt

/*
 * Gives the small boxes a top-level window that deletes itself on close, and keeps the dialog
 * beneath disabled meanwhile. The closed signal is what enables that dialog again and brings it to
 * the front.
 */
#include "presets/dialog_box.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace mokemoke {

DialogBox::DialogBox(const QString& caption)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
}

void DialogBox::closeEvent(QCloseEvent* event) {
    event->accept();
    // A second close event must not announce the closing again.
    if (closed_) return;
    closed_ = true;
    emit closed();
}

void show_over_dialog(DialogBox* box, QWidget* dialog) {
    QPointer<QWidget> owner(dialog);
    QObject::connect(box, &DialogBox::closed, box, [owner] {
        if (!owner) return;
        owner->setEnabled(true);
        owner->raise();
        owner->activateWindow();
    });
    // The box has no parent, so nothing else would delete it along with the dialog.
    if (dialog) QObject::connect(dialog, &QObject::destroyed, box, &QObject::deleteLater);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        box->move(screen->availableGeometry().center() - box->rect().center());
    box->show();
    if (dialog) dialog->setEnabled(false);
}

}  // namespace mokemoke

/*
 * Turns a box's control table into a fixed-size window and ties its closing to the dialog beneath.
 * Derived boxes fetch their widgets by object name, which make_control sets from the table.
 * Closing runs closeEvent, and show_over_dialog forwards its signal to SettingsDialog::box_closed.
 */
#include "linux/dialog_boxes/box_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "linux/dialog/box_placement.h"
#include "linux/dialog/dialog_layout.h"
#include "linux/dialog/settings_dialog.h"

namespace mokemoke::qt {

namespace {

QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QWidget* make_control(const BoxControl& c, QWidget* parent) {
    QWidget* w = nullptr;
    switch (c.kind) {
    case BoxControlKind::label:
    case BoxControlKind::link_label:
        w = new QLabel(text(c.caption), parent);
        break;
    case BoxControlKind::text_box:
        w = new QLineEdit(parent);
        break;
    case BoxControlKind::push_button: {
        auto* b = new QPushButton(text(c.caption), parent);
        // With both off, Enter on a focused button does not press it but goes on to the box's
        // keyPressEvent.
        b->setAutoDefault(false);
        b->setDefault(false);
        w = b;
        break;
    }
    }
    w->setObjectName(text(c.name));
    return w;
}

}  // namespace

BoxWindow::BoxWindow(const BoxInfo& info)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(text(info.caption));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(dialog_font());
    setFixedSize(twips(info.client_width), twips(info.client_height));
    // The table is chosen by the object's address, so a copy of about_box would get the save-as
    // controls.
    const bool about = &info == &about_box;
    for (const BoxControl& c : about ? std::span<const BoxControl>(about_box_controls)
                                     : std::span<const BoxControl>(save_as_box_controls)) {
        if (c.kind == BoxControlKind::link_label) continue;  // the About box makes its link itself
        place(make_control(c, this), c.place.x, c.place.y, c.place.width, c.place.height);
    }
}

// Null when no child carries the name.
QWidget* BoxWindow::control(const char* name) const { return findChild<QWidget*>(QString::fromLatin1(name)); }

void BoxWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    // Deletion is deferred, so a second close can arrive first; the flag keeps box_closed from
    // running twice.
    if (closed_) return;
    closed_ = true;
    emit closed();
}

void show_over_dialog(BoxWindow* box, SettingsDialog& dialog) {
    QPointer<SettingsDialog> owner(&dialog);
    // The QPointer becomes null when the dialog is destroyed, so a late close calls nothing.
    QObject::connect(box, &BoxWindow::closed, box, [owner] {
        if (owner) owner->box_closed();
    });
    show_box_over(box, &dialog);
}

}  // namespace mokemoke::qt

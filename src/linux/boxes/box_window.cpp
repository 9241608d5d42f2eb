/*
 * Builds the small boxes from their control tables and ties a box to the dialog it opens over. The
 * constructor places the controls, closeEvent turns a closing into the closed signal, and
 * show_over_dialog uses that signal to give the dialog back. Meanwhile an event filter on the
 * disabled dialog passes its activation on to the box.
 */
#include "linux/boxes/box_window.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include "linux/dialog/dialog_layout.h"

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
        b->setAutoDefault(false);
        b->setDefault(false);
        w = b;
        break;
    }
    }
    // BoxWindow::control finds the widget by this name.
    w->setObjectName(text(c.name));
    return w;
}

// Hands the focus on to the box whenever the dialog it disabled is
// activated (a click on the greyed dialog), so the box never hides behind it.
class KeepInFront : public QObject {
public:
    // A child of the box, so it is deleted with the box, and Qt then drops the filter from the
    // dialog.
    KeepInFront(QWidget* box, QWidget* dialog) : QObject(box), box_(box) { dialog->installEventFilter(this); }

    bool eventFilter(QObject* dialog, QEvent* event) override {
        // The closed handler enables the dialog before activating it, so the activation that
        // follows a closing box is not caught here.
        if (event->type() == QEvent::WindowActivate && box_->isVisible() &&
            !static_cast<QWidget*>(dialog)->isEnabled()) {
            box_->raise();
            box_->activateWindow();
        }
        return false;
    }

private:
    QWidget* box_;
};

}  // namespace

BoxWindow::BoxWindow(const BoxInfo& info)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(text(info.caption));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(dialog_font());
    setFixedSize(twips(info.client_width), twips(info.client_height));
    // Told by address, not by content: a copy of about_box would get the save-as controls.
    const bool about = &info == &about_box;
    for (const BoxControl& c : about ? std::span<const BoxControl>(about_box_controls)
                                     : std::span<const BoxControl>(save_as_box_controls)) {
        if (c.kind == BoxControlKind::link_label) continue;  // the About box makes its link itself
        place(make_control(c, this), c.place.x, c.place.y, c.place.width, c.place.height);
    }
}

QWidget* BoxWindow::control(const char* name) const { return findChild<QWidget*>(QString::fromLatin1(name)); }

void BoxWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    // A repeated close event is accepted but does not signal again.
    if (closed_) return;
    closed_ = true;
    emit closed();
}

void show_over_dialog(BoxWindow* box, QWidget* dialog) {
    // Turns null when the dialog is destroyed, so a box that closes later leaves it alone.
    QPointer<QWidget> owner(dialog);
    QObject::connect(box, &BoxWindow::closed, box, [owner] {
        if (!owner) return;
        owner->setEnabled(true);
        owner->raise();
        owner->activateWindow();
    });
    if (dialog) {
        QObject::connect(dialog, &QObject::destroyed, box, &QObject::deleteLater);
        // Transient for the dialog itself; left alone, the window system
        // would pick another of our windows (the hidden saver window).
        box->winId();
        // winId makes the native window; until there is one, windowHandle can be null.
        dialog->winId();
        box->windowHandle()->setTransientParent(dialog->windowHandle());
        new KeepInFront(box, dialog);
    }
    // On a free area of 1920 x 1040 at the origin the centre is (959, 519); a 300 x 200 box has
    // its own at (149, 99), so it goes to (810, 420).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        box->move(screen->availableGeometry().center() - box->rect().center());
    box->show();
    if (dialog) dialog->setEnabled(false);
}

}  // namespace mokemoke::qt

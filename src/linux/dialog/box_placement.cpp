#include "linux/dialog/box_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace mokemoke::qt {

namespace {

// Hands the focus on to the box whenever the dialog it greyed is activated
// (a click on the greyed dialog), so the box never hides behind it.
class KeepInFront : public QObject {
public:
    KeepInFront(QWidget* box, QWidget* dialog) : QObject(box), box_(box) { dialog->installEventFilter(this); }

    bool eventFilter(QObject* dialog, QEvent* event) override {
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

void show_box_over(QWidget* box, QWidget* dialog) {
    if (dialog) {
        QObject::connect(dialog, &QObject::destroyed, box, &QObject::deleteLater);
        // Transient for the dialog itself; left alone, the window system
        // would pick another of our windows (the hidden saver window).
        box->winId();
        dialog->winId();
        box->windowHandle()->setTransientParent(dialog->windowHandle());
        new KeepInFront(box, dialog);
    }
    box->adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        box->move(screen->availableGeometry().center() - box->rect().center());
    box->show();
}

}  // namespace mokemoke::qt

/*
 * Lays the link label over a window that the base class has already filled from the About box's
 * control table. A left press and release on that label becomes LinkLabel::clicked, which
 * AboutBox::open_address answers by handing the stored address to the desktop. The OK button,
 * Enter and Escape all call close(), so they share the path through BoxWindow::closeEvent that
 * gives the dialog its input back.
 */
#include "linux/dialog_boxes/about_box.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

#include "core/settings/product.h"
#include "linux/dialog/dialog_layout.h"

namespace mokemoke::qt {

namespace {

const QColor link_blue(0, 0, 255);
const QColor link_red(255, 0, 0);

// The families are tried in order, so the later gothic fonts serve only where the designed one is
// not installed.
QFont link_font() {
    QFont font;
    const std::string_view designed = about_link_font.family;
    font.setFamilies({QString::fromUtf8(designed.data(), static_cast<qsizetype>(designed.size())),
                      QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(about_link_font.points);
    font.setUnderline(true);
    return font;
}

}  // namespace

QString home_page_address() { return QString::fromUtf8(home_page); }

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setFont(link_font());
    setCursor(Qt::PointingHandCursor);
    set_colour(link_blue);
}

// palette() is read into a copy, so the change shows only once setPalette puts it back.
void LinkLabel::set_colour(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
    set_colour(link_red);
    // Any button turns the label red, but only the left one arms a click.
    if (event->button() == Qt::LeftButton) left_pressed_ = true;
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    set_colour(link_blue);
    // A click is the left button pressed and let go on the label; the
    // colour is already blue again when the address opens.
    const bool click = event->button() == Qt::LeftButton && left_pressed_ && rect().contains(event->position().toPoint());
    // Another button's release leaves the flag alone, so a left press still held can become a
    // click.
    if (event->button() == Qt::LeftButton) left_pressed_ = false;
    event->accept();
    if (click) emit clicked();
}

AboutBox::AboutBox(const QString& address) : BoxWindow(about_box), address_(address) {
    label2_ = static_cast<QLabel*>(control("Label2"));
    label3_ = static_cast<QLabel*>(control("Label3"));
    command1_ = static_cast<QPushButton*>(control("Command1"));
    label1_ = new LinkLabel(address + QLatin1Char(' '), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    // The base constructor skips link entries, so the label takes its position from the table
    // here.
    for (const BoxControl& c : about_box_controls)
        if (c.kind == BoxControlKind::link_label) place(label1_, c.place.x, c.place.y, c.place.width, c.place.height);

    connect(label1_, &LinkLabel::clicked, this, &AboutBox::open_address);
    connect(command1_, &QPushButton::clicked, this, &QWidget::close);
}

void AboutBox::keyPressEvent(QKeyEvent* event) {
    // Enter presses OK, and Escape closes the box as its close box does.
    switch (event->key()) {
    // A plain QWidget has no default button as a QDialog has, so Enter must be handled here to act
    // as OK.
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->accept();
        close();
        return;
    default:
        BoxWindow::keyPressEvent(event);
    }
}

void AboutBox::open_address() {
    // The label's trailing blank is for show only; a URL ending in a blank
    // would name another file.
    QDesktopServices::openUrl(QUrl(address_));
}

// The box deletes itself on closing, so the returned pointer is good only until then.
AboutBox* open_about_box(SettingsDialog& dialog, const QString& address) {
    auto* box = new AboutBox(address);
    show_over_dialog(box, dialog);
    return box;
}

}  // namespace mokemoke::qt

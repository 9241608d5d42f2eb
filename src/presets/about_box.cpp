/*
 * Shows a small fixed-size window with two lines of text, an address that acts as a link, and an
 * OK button. The link label turns mouse presses and releases into a clicked signal, and the box
 * answers that signal by handing the address to the desktop to open. The box is created on the
 * heap, shown over the dialog that asked for it, and deletes itself when it closes.
 */
#include "presets/about_box.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

#include "dialog/dialog_layout.h"

namespace mokemoke {

namespace {

const QColor link_blue(0, 0, 255);
const QColor link_red(255, 0, 0);

QFont link_font() {
    QFont font;
    // Qt tries the families in this order and falls back on the style hint when none is installed.
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"),
                      QStringLiteral("IPA Pゴシック")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(9.0);
    font.setUnderline(true);
    return font;
}

}  // namespace

QString home_page_address() { return QString::fromUtf8(MOKEMOKE_HOME_PAGE); }

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setFont(link_font());
    setCursor(Qt::PointingHandCursor);
    set_colour(link_blue);
}

// palette() gives a read-only reference, so the colour is changed in a copy, which then has to be
// set for the label to repaint with it.
void LinkLabel::set_colour(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
}

// Any button turns the link red, but only the left one arms it for a click.
void LinkLabel::mousePressEvent(QMouseEvent* event) {
    set_colour(link_red);
    if (event->button() == Qt::LeftButton) left_pressed_ = true;
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    set_colour(link_blue);
    // A click is the left button pressed and let go on the label; the
    // colour is already blue again when the address opens.
    const bool click = event->button() == Qt::LeftButton && left_pressed_ && rect().contains(event->position().toPoint());
    // Cleared after `click` is worked out and whether or not the pointer is still inside: a press
    // that is dragged off the label and let go there gives no click and leaves nothing armed for
    // the next release.
    if (event->button() == Qt::LeftButton) left_pressed_ = false;
    event->accept();
    if (click) emit clicked();
}

AboutBox::AboutBox(const QString& address) : DialogBox(QStringLiteral("もけもけポルメナ光線")), address_(address) {
    setFont(dialog_font());
    setFixedSize(twips(5370), twips(1485));

    label2_ = new QLabel(QStringLiteral("もけもけポルメナ光線95　　　　　"), this);
    place(label2_, 1440, 240, 2475, 195);
    label3_ = new QLabel(QStringLiteral("　スクリーンセーバー　Ver 0.9"), this);
    place(label3_, 1500, 480, 2715, 195);
    label1_ = new LinkLabel(address + QLatin1Char(' '), this);
    place(label1_, 1140, 720, 3015, 195);
    command1_ = new QPushButton(QStringLiteral("OK"), this);
    place(command1_, 4320, 1020, 915, 315);

    label1_->setObjectName(QStringLiteral("Label1"));
    label2_->setObjectName(QStringLiteral("Label2"));
    label3_->setObjectName(QStringLiteral("Label3"));
    command1_->setObjectName(QStringLiteral("Command1"));

    connect(label1_, &LinkLabel::clicked, this, &AboutBox::open_address);
    // close() is enough to free the box, because DialogBox sets WA_DeleteOnClose.
    connect(command1_, &QPushButton::clicked, this, &QWidget::close);
}

void AboutBox::open_address() {
    // The label's trailing blank is for show only; a URL ending in a blank
    // would name another file.
    QDesktopServices::openUrl(QUrl(address_));
}

// The returned pointer is good only until the box closes; the caller must not delete it.
AboutBox* open_about_box(QWidget* dialog, const QString& address) {
    auto* box = new AboutBox(address);
    show_over_dialog(box, dialog);
    return box;
}

}  // namespace mokemoke

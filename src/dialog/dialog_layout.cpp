/*
 * Turns the designed twip positions into widget geometry and supplies the fonts, labels, sliders
 * and button style that go with them. Everything is placed through place(), which measures the
 * caption in the widget's current font, so text and font must be set before it is called. Check
 * boxes and option buttons get the shared compact style there, just before they are measured.
 */
#include "dialog/dialog_layout.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <algorithm>

namespace mokemoke {

// Rounds a negative value as the mirror of the positive one, because integer division cuts towards
// zero: 7 gives 0, 8 gives 1 and -8 gives -1.
int twips(int t) {
    // 15 is odd, so no value lies half-way between two pixels.
    return t >= 0 ? (t * 2 + 15) / 30 : -((-t * 2 + 15) / 30);
}

void place(QWidget* w, int x, int y, int width, int height) {
    int pw = twips(width);
    int ph = twips(height);
    // Tested before QAbstractButton, which a push button also is. It grows in width only and keeps
    // the designed height.
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        // A push button's size hint has a minimum width of its own; only the
        // caption must fit.
        pw = std::max(pw, button->fontMetrics().horizontalAdvance(button->text()) + 10);
    } else if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)) {
        // The style must be set before the size hint is asked for, since the hint comes from its
        // sizeFromContents().
        if (!qobject_cast<QLabel*>(w)) w->setStyle(compact_button_style());
        const QSize hint = w->sizeHint();
        pw = std::max(pw, hint.width());
        ph = std::max(ph, hint.height());
    }
    w->setGeometry(twips(x), twips(y), pw, ph);
}

namespace {

QFont make_font(const QStringList& families, double points) {
    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(points);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace

QFont dialog_font() {
    QFont font = make_font({QStringLiteral("MS UI Gothic"), QStringLiteral("IPAPGothic"),
                            QStringLiteral("IPA Pゴシック"), QStringLiteral("IPAGothic")},
                           9.75);
    // The stand-ins run wider than MS UI Gothic; at 9 pt their captions fit
    // the boxes the layout gives them.
    if (QFontInfo(font).family() != QStringLiteral("MS UI Gothic")) font.setPointSizeF(9.0);
    return font;
}

QFont small_font() {
    return make_font({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                      QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック")},
                     7.5);
}

namespace {

class CompactButtonStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_CheckBoxLabelSpacing || metric == PM_RadioButtonLabelSpacing) return 3;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        if (type == CT_CheckBox || type == CT_RadioButton) {
            const bool radio = type == CT_RadioButton;
            const int indicator = pixelMetric(radio ? PM_ExclusiveIndicatorWidth : PM_IndicatorWidth, option, widget);
            const int spacing = pixelMetric(radio ? PM_RadioButtonLabelSpacing : PM_CheckBoxLabelSpacing, option, widget);
            const int height = pixelMetric(radio ? PM_ExclusiveIndicatorHeight : PM_IndicatorHeight, option, widget);
            // An indicator of 13 by 13 with a caption of 40 by 12 gives 13 + 3 + 40 + 1 = 57 wide
            // and 13 + 2 = 15 high.
            return QSize(indicator + spacing + size.width() + 1, std::max(height, size.height()) + 2);
        }
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
};

}  // namespace

// QWidget::setStyle() does not take ownership, so the application is made the owner. When it
// deletes the style, the QPointer turns null and the next call makes a new one. A QApplication
// must exist by then.
QStyle* compact_button_style() {
    // One for the application, made again should the application be.
    static QPointer<CompactButtonStyle> style;
    if (!style) {
        style = new CompactButtonStyle;
        style->setParent(qApp);
    }
    return style;
}

QLabel* make_title(QWidget* parent, const QString& text, int x, int y, int width, int height) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(label, x, y, width, height);
    return label;
}

// Still empty when placed, so the designed width holds only until set_label_text() first fits the
// label to its text.
QLabel* make_value_label(QWidget* parent, int x, int y, int width, int height) {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    place(label, x, y, width, height);
    return label;
}

// The width follows the text both ways, while the height never shrinks, so a short value does not
// make the label lower than it was placed.
void set_label_text(QLabel* label, const QString& text) {
    label->setText(text);
    const QSize hint = label->sizeHint();
    label->resize(hint.width(), std::max(label->height(), hint.height()));
}

}  // namespace mokemoke

#include <QSlider>

namespace mokemoke {

// A slider is neither label nor button, so place() gives it just the designed size.
void configure_slider(QSlider* slider, int minimum, int maximum, int x, int y, int width, int height) {
    slider->setOrientation(Qt::Horizontal);
    slider->setTickPosition(QSlider::NoTicks);
    slider->setRange(minimum, maximum);
    slider->setSingleStep(1);
    // Qt's own page step is 10, which would jump over values.
    slider->setPageStep(1);
    place(slider, x, y, width, height);
}

}  // namespace mokemoke

#include "linux/dialog/dialog_layout.h"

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

namespace mokemoke::qt {

int twips(int t) {
    // 15 is odd, so no value lies half-way between two pixels.
    return t >= 0 ? (t * 2 + 15) / 30 : -((-t * 2 + 15) / 30);
}

void place(QWidget* w, int x, int y, int width, int height) {
    int pw = twips(width);
    int ph = twips(height);
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        // A push button's size hint has a minimum width of its own; only the
        // caption must fit.
        pw = std::max(pw, button->fontMetrics().horizontalAdvance(button->text()) + 10);
    } else if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)) {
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
    const QString designed = QString::fromUtf8(dialog_window.font.family.data(),
                                               static_cast<qsizetype>(dialog_window.font.family.size()));
    QFont font = make_font({designed, QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック"),
                            QStringLiteral("IPAGothic")},
                           dialog_window.font.points);
    // The stand-ins run wider than MS UI Gothic; at 9 pt their captions fit
    // the boxes the layout gives them.
    if (QFontInfo(font).family() != designed) font.setPointSizeF(9.0);
    return font;
}

QFont small_font() {
    const std::string_view designed = dialog_window.small_font.family;
    return make_font({QString::fromUtf8(designed.data(), static_cast<qsizetype>(designed.size())),
                      QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック")},
                     dialog_window.small_font.points);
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
            return QSize(indicator + spacing + size.width() + 1, std::max(height, size.height()) + 2);
        }
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
};

}  // namespace

QStyle* compact_button_style() {
    // One for the application, made again should the application be.
    static QPointer<CompactButtonStyle> style;
    if (!style) {
        style = new CompactButtonStyle;
        style->setParent(qApp);
    }
    return style;
}

void show_value_label(QLabel* label, const Twips& place, const QString& text) {
    if (label->text() != text) label->setText(text);
    const QSize hint = label->sizeHint();
    // Centred on the designed place, so that the values of a column line up
    // on their middles, as designed, whatever their number of digits.
    const int centre = twips(place.x * 2 + place.width) / 2;
    const QRect wanted(centre - hint.width() / 2, twips(place.y), hint.width(),
                       std::max(twips(place.height), hint.height()));
    if (label->geometry() != wanted) label->setGeometry(wanted);
}

}  // namespace mokemoke::qt

#include <QSlider>

namespace mokemoke::qt {

void configure_slider(QSlider* slider, int minimum, int maximum, int x, int y, int width, int height) {
    slider->setOrientation(Qt::Horizontal);
    slider->setTickPosition(QSlider::NoTicks);
    slider->setRange(minimum, maximum);
    slider->setSingleStep(1);
    slider->setPageStep(1);
    place(slider, x, y, width, height);
}

}  // namespace mokemoke::qt

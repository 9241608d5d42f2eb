#include "linux/dialog/plain_slider.h"

#include <QStyle>
#include <QStyleOptionSlider>
#include <QStylePainter>

namespace mokemoke::qt {

PlainSlider::PlainSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

void PlainSlider::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    // The channel as the style draws it with the thumb at the start, where
    // its fill is empty; the thumb then where it stands.
    QStyleOptionSlider channel = opt;
    channel.subControls = QStyle::SC_SliderGroove;
    channel.sliderPosition = channel.sliderValue = channel.upsideDown ? channel.maximum : channel.minimum;
    painter.drawComplexControl(QStyle::CC_Slider, channel);

    paint_over_channel(painter, opt);

    opt.subControls = QStyle::SC_SliderHandle;
    painter.drawComplexControl(QStyle::CC_Slider, opt);
}

void PlainSlider::paint_over_channel(QPainter&, const QStyleOptionSlider&) {}

}  // namespace mokemoke::qt

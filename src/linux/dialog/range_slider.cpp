/*
 * Adds a highlighted stretch of values to the plain slider and reports mouse presses and releases.
 * The setters only store and schedule a repaint; the base class's paintEvent then calls
 * paint_over_channel, which turns both ends of the stretch into pixels through x_for_value.
 */
#include "linux/dialog/range_slider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>

namespace mokemoke::qt {

RangeSlider::RangeSlider(QWidget* parent) : PlainSlider(parent) {}

void RangeSlider::set_selection(int start, int length) {
    selection_start_ = start;
    selection_length_ = std::max(0, length);
    update();
}

void RangeSlider::set_selection_shown(bool shown) {
    selection_shown_ = shown;
    update();
}

int RangeSlider::x_for_value(int value) const {
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    const int span = opt.rect.width() - handle.width();
    const int clamped = std::clamp(value, minimum(), maximum());
    // Qt's slider position counts from the thumb's left edge over the width less one thumb, so
    // half a thumb is added to reach its centre: 100 wide, thumb 10, range 0 to 9, value 9 gives
    // 90 + 5 = 95.
    return opt.rect.x() + handle.width() / 2 +
           QStyle::sliderPositionFromValue(minimum(), maximum(), clamped, span, opt.upsideDown);
}

void RangeSlider::paint_over_channel(QPainter& painter, const QStyleOptionSlider& opt) {
    if (!selection_shown_) return;
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    const int x1 = x_for_value(selection_start_);
    const int x2 = x_for_value(selection_start_ + selection_length_);
    // Taller than the channel and outlined, so that it reads as a stretch
    // of values rather than a filled channel.
    const int band = std::max(8, groove.height() + 4);
    // Both end pixels count, and a length of 0 still shows 3 pixels.
    const QRect stretch(x1, groove.center().y() - band / 2 + 1, std::max(3, x2 - x1 + 1), band);
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    painter.fillRect(stretch, palette().color(group, QPalette::Highlight));
    painter.setPen(palette().color(group, QPalette::Highlight).darker(150));
    painter.drawRect(stretch.adjusted(0, 0, -1, -1));
}

void RangeSlider::mousePressEvent(QMouseEvent* event) {
    emit mouse_down(event->button());
    QSlider::mousePressEvent(event);
    // QSlider ignores presses it has no use for, which would pass them on to the parent.
    event->accept();
}

void RangeSlider::mouseReleaseEvent(QMouseEvent* event) {
    QSlider::mouseReleaseEvent(event);
    event->accept();
    emit mouse_up(event->button());
}

}  // namespace mokemoke::qt

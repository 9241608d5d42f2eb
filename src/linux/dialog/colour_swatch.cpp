/*
 * Paints the swatch as an antialiased ellipse filling the widget; set_colour stores the new colour
 * and schedules the repaint that shows it.
 */
#include "linux/dialog/colour_swatch.h"

#include <QPainter>

namespace mokemoke::qt {

ColourSwatch::ColourSwatch(QWidget* parent) : QWidget(parent) {}

void ColourSwatch::set_colour(QColor colour) {
    colour_ = colour;
    update();
}

void ColourSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour_);
    painter.drawEllipse(rect());
}

}  // namespace mokemoke::qt

// A horizontal slider whose channel is drawn plain. Qt's Fusion style fills
// the channel left of the thumb, which reads as a selection; in this dialog
// only the range sliders in range mode show one, as on Windows.
#pragma once

#include <QSlider>

class QPainter;
class QStyleOptionSlider;

namespace mokemoke::qt {

class PlainSlider : public QSlider {
    Q_OBJECT

public:
    explicit PlainSlider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Drawn over the channel and under the thumb.
    virtual void paint_over_channel(QPainter& painter, const QStyleOptionSlider& option);
};

}  // namespace mokemoke::qt

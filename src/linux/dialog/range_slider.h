// A horizontal slider with a selection: a stretch of the channel, from a
// start s to s + l, drawn highlighted independently of the thumb while the
// selection display is on, over the plain channel. QSlider has no such
// stretch, so it is painted here. Mouse buttons are reported whatever the button, before the slider
// acts on a press and after it acts on a release.
#pragma once

#include "linux/dialog/plain_slider.h"

namespace mokemoke::qt {

class RangeSlider : public PlainSlider {
    Q_OBJECT

public:
    explicit RangeSlider(QWidget* parent = nullptr);

    // Setting the selection or its display repaints and raises no signal.
    // The length is kept at 0 or more.
    void set_selection(int start, int length);
    int selection_start() const { return selection_start_; }
    int selection_length() const { return selection_length_; }

    void set_selection_shown(bool shown);
    bool selection_shown() const { return selection_shown_; }

    // Centre of the thumb, in the slider's own pixels, when it stands at
    // `value`: where the selection's ends are drawn.
    int x_for_value(int value) const;

signals:
    // The value is the thumb's at the moment of the press or release.
    void mouse_down(Qt::MouseButton button);
    void mouse_up(Qt::MouseButton button);

protected:
    void paint_over_channel(QPainter& painter, const QStyleOptionSlider& option) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int selection_start_ = 0;
    int selection_length_ = 0;
    bool selection_shown_ = false;
};

}  // namespace mokemoke::qt

// The start-colour swatch: an oval without border, filled solid.
#pragma once

#include <QColor>
#include <QWidget>

namespace mokemoke::qt {

class ColourSwatch : public QWidget {
public:
    explicit ColourSwatch(QWidget* parent = nullptr);

    void set_colour(QColor colour);
    QColor colour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_{255, 0, 0};  // red until the record is shown
};

}  // namespace mokemoke::qt

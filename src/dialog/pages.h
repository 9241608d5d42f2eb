// The three tab pages of the dialog, "動き", "色" and "その他". Each builds its
// controls at their designed places and enters them in DialogControls; the
// dialog binds them.
#pragma once

#include <QWidget>

namespace mokemoke {

struct DialogControls;

class MotionPage : public QWidget {
public:
    MotionPage(QWidget* parent, DialogControls& c);
};

class ColourPage : public QWidget {
public:
    ColourPage(QWidget* parent, DialogControls& c);
};

class OtherPage : public QWidget {
public:
    OtherPage(QWidget* parent, DialogControls& c);
};

}  // namespace mokemoke

// Placing the dialog's controls from their designed positions in twips, and
// the two fonts the dialog uses.
#pragma once

#include <QFont>
#include <QString>

#include "core/dialog_model/control_table.h"

class QLabel;
class QStyle;
class QWidget;

namespace mokemoke::qt {

// Twips to logical pixels, 15 to a pixel, to the nearest.
int twips(int t);

// Puts `w` at (x, y) with size (width, height), all in twips, relative to
// its parent. Text controls grow (right and down) to their size hint, so that
// a stand-in font a little wider than the designed one never clips text.
void place(QWidget* w, int x, int y, int width, int height);

// The table's "MS UI Gothic" 9.75 pt where present, else IPA PGothic or another Gothic.
QFont dialog_font();
// The table's "ＭＳ Ｐゴシック" 7.5 pt where present, else IPA PGothic.
QFont small_font();

// The spacing of check boxes and option buttons as the layout assumes it:
// the indicator, a narrow gap, the caption. Set on each such control (a
// widget's style does not pass to its children).
QStyle* compact_button_style();

// Shows `text` in a value label sized to its text and centred on its
// designed place `place` (twips).
void show_value_label(QLabel* label, const Twips& place, const QString& text);

}  // namespace mokemoke::qt

class QSlider;

namespace mokemoke::qt {

// No tick marks, steps of 1 for the arrow keys and the page keys alike.
void configure_slider(QSlider* slider, int minimum, int maximum, int x, int y, int width, int height);

}  // namespace mokemoke::qt

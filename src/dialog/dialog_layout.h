// Placing the dialog's controls from their designed positions in twips, and
// the two fonts the dialog uses.
#pragma once

#include <QButtonGroup>
#include <QFont>
#include <QRadioButton>
#include <QString>

#include <array>
#include <cstddef>

class QLabel;
class QStyle;
class QWidget;

namespace mokemoke {

// A control of the designed layout: its index in its control array, its
// caption, and its place in twips within its frame.
struct TextPlace {
    int index;
    const char* text;
    int x, y, width, height;
};

// Twips to logical pixels, 15 to a pixel, to the nearest.
int twips(int t);

// Puts `w` at (x, y) with size (width, height), all in twips, relative to
// its parent. Text controls grow (right and down) to their size hint, so that
// a stand-in font a little wider than the designed one never clips text.
void place(QWidget* w, int x, int y, int width, int height);

// "MS UI Gothic" 9.75 pt where present, else IPA PGothic or another Gothic.
QFont dialog_font();
// "ＭＳ Ｐゴシック" 7.5 pt where present, else IPA PGothic.
QFont small_font();

// The spacing of check boxes and option buttons as the layout assumes it:
// the indicator, a narrow gap, the caption. Set on each such control (a
// widget's style does not pass to its children).
QStyle* compact_button_style();

// A title label (plain, left-aligned) and a value label (centred, sized to
// its text, keeping its left edge).
QLabel* make_title(QWidget* parent, const QString& text, int x, int y, int width, int height);
QLabel* make_value_label(QWidget* parent, int x, int y, int width, int height);

// Sets a value label's text and resizes it to fit.
void set_label_text(QLabel* label, const QString& text);

}  // namespace mokemoke

class QSlider;

namespace mokemoke {

// No tick marks, steps of 1 for the arrow keys and the page keys alike.
void configure_slider(QSlider* slider, int minimum, int maximum, int x, int y, int width, int height);

// The option buttons of one group, placed in `frame` and added to `group`
// under their index, which is also their place in `out`. A font given is set
// before placing, since a caption's size decides the button's.
template <std::size_t N>
void make_options(QWidget* frame, QButtonGroup* group, const TextPlace (&places)[N],
                  std::array<QRadioButton*, N>& out, const QFont* font = nullptr) {
    for (const TextPlace& o : places) {
        auto* option = new QRadioButton(QString::fromUtf8(o.text), frame);
        if (font) option->setFont(*font);
        place(option, o.x, o.y, o.width, o.height);
        group->addButton(option, o.index);
        out[static_cast<std::size_t>(o.index)] = option;
    }
}

}  // namespace mokemoke

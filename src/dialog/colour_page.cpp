/*
 * Builds the colour tab in its constructor from tables of places in twips and enters each control
 * in DialogControls. The index in a row, not the row's position in its table, decides the array
 * slot. Ranges and a first choice are set here, but no signal is connected.
 */
#include <QButtonGroup>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

#include "dialog/colour_swatch.h"
#include "dialog/dialog_layout.h"
#include "dialog/pages.h"
#include "dialog/settings_dialog.h"

namespace mokemoke {

ColourPage::ColourPage(QWidget* parent, DialogControls& c) : QWidget(parent) {
    c.frame1 = new QGroupBox(QStringLiteral("色彩"), this);
    place(c.frame1, 1140, 360, 7395, 1155);
    c.group1 = new QButtonGroup(this);
    static constexpr TextPlace schemes[] = {
        {0, "ポルメナ", 720, 300, 1035, 252},       {1, "道頓堀", 1860, 300, 1035, 252},
        {2, "北京", 720, 660, 795, 252},            {3, "埼玉", 1860, 660, 795, 252},
        {4, "ボン", 3060, 300, 675, 252},           {5, "モスクワ", 3060, 660, 975, 252},
        {6, "エルサルバドル", 4140, 300, 1455, 252}, {7, "サンサルバドル", 4140, 660, 1455, 252},
        {8, "オキナワ", 5820, 300, 975, 252},
    };
    make_options(c.frame1, c.group1, schemes, c.option1);
    // Needs option1 filled by make_options first; the group then starts with one button chosen.
    c.option1[0]->setChecked(true);

    static constexpr TextPlace titles[] = {
        {6, "パステルタッチ", 1500, 1980, 1065, 210},   {7, "虹色変化の早さ", 1500, 2700, 1410, 210},
        {9, "色変化の遅さ", 1500, 3360, 1905, 210},     {8, "上に加える乱数値", 1500, 4020, 1320, 210},
        {10, "描画モード：", 1500, 4740, 915, 210},     {12, "初めの色", 5340, 2340, 855, 210},
    };
    for (const TextPlace& t : titles)
        c.tit[t.index] = make_title(this, QString::fromUtf8(t.text), t.x, t.y, t.width, t.height);

    // Value labels have no fixed text, so it is null and the loop reads only index and place.
    // Slider 11 below gets no label here.
    static constexpr TextPlace labels[] = {
        {6, nullptr, 3795, 1980, 225, 195},
        {7, nullptr, 3795, 2700, 225, 195},
        {9, nullptr, 3645, 3300, 615, 195},
        {8, nullptr, 3900, 4080, 135, 195},
    };
    for (const TextPlace& l : labels) c.par[l.index] = make_value_label(this, l.x, l.y, l.width, l.height);

    struct SliderPlace {
        int index, minimum, maximum, x, y, width, height;
    };
    static constexpr SliderPlace sliders[] = {
        {6, 0, 255, 1320, 2220, 2895, 270},  {7, 0, 8192, 1320, 2940, 2895, 270},
        {9, 1, 8192, 1320, 3540, 2895, 270}, {8, 0, 8191, 1320, 4260, 2895, 270},
        {11, 0, 1535, 5280, 2580, 2355, 285},
    };
    // A slider takes its designed size exactly, as place() grows only labels and buttons: x 1320
    // and width 2895 become pixel 88 and 193 pixels.
    for (const SliderPlace& s : sliders) {
        auto* slider = new QSlider(this);
        configure_slider(slider, s.minimum, s.maximum, s.x, s.y, s.width, s.height);
        c.bar[s.index] = slider;
    }

    // No entries are added here; only the box and the way its list shows text are set up.
    c.combo2 = new QComboBox(this);
    c.combo2->setEditable(false);
    place(c.combo2, 1620, 5040, 1695, 315);
    // Wider entries than the closed box: let the open list show them whole.
    c.combo2->view()->setTextElideMode(Qt::ElideNone);

    c.shape1 = new ColourSwatch(this);
    place(c.shape1, 6360, 2280, 915, 315);
}

}  // namespace mokemoke

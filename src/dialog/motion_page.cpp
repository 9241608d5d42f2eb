/*
 * Builds the motion tab in its constructor: titles, value labels and sliders from tables, then the
 * edge options and the check boxes. Each control goes into DialogControls under the index in its
 * row. Titles, labels and sliders are numbered separately, so controls that stand together on the
 * page often have different indices.
 */
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "dialog/dialog_layout.h"
#include "dialog/pages.h"
#include "dialog/range_slider.h"
#include "dialog/settings_dialog.h"

namespace mokemoke {

namespace {

// One slider: its slot in the bar array, its value range, and its place in twips.
struct SliderPlace {
    int index, minimum, maximum, x, y, width, height;
};

// One value label: its slot in the par array and its place in twips, with no text.
struct LabelPlace {
    int index, x, y, width, height;
};

}  // namespace

MotionPage::MotionPage(QWidget* parent, DialogControls& c) : QWidget(parent) {
    static constexpr TextPlace titles[] = {
        {0, "速さ", 900, 240, 630, 210},
        {19, "速さ変化確率", 900, 780, 1230, 210},
        {18, "速さ変化速度", 900, 1320, 1230, 210},
        {17, "速さ変化速度最大値", 900, 1860, 1710, 210},
        {2, "太さ", 900, 2880, 570, 210},
        {14, "太さ変化確率", 900, 3420, 1230, 210},
        {15, "太さ変化速度", 900, 3960, 1230, 210},
        {16, "太さ変化速度最大値", 900, 4560, 1710, 210},
        {1, "長さ", 5340, 1860, 390, 210},
        {3, "曲がりやすさ", 5340, 3000, 1095, 210},
        {4, "角度の変化速度", 5340, 3660, 1500, 315},
        {5, "1回に曲がる最大角度", 5400, 4320, 1935, 210},
    };
    for (const TextPlace& t : titles)
        c.tit[t.index] = make_title(this, QString::fromUtf8(t.text), t.x, t.y, t.width, t.height);
    // The tooltips go on after the loop above, which creates the titles they belong to.
    c.tit[4]->setToolTip(QStringLiteral("前回の曲がる量から比べて、どのくらい角度が変わるか。この数で変化量を割る。"));
    c.tit[5]->setToolTip(QStringLiteral("単純な最大角度。ラジアン値。"));

    // The index is the slot in par and need not match the title or slider beside it. The row at y
    // 780, for example, is title 19, label 14 and slider 15. The rows of sliders 0 and 2 have two
    // labels each: 19 and 0, and 18 and 2.
    static constexpr LabelPlace labels[] = {
        {19, 2700, 240, 285, 195}, {0, 3240, 240, 345, 195},  {14, 3300, 780, 285, 195},
        {15, 3300, 1380, 285, 195}, {16, 3300, 1920, 285, 195}, {18, 2760, 2940, 285, 195},
        {2, 3315, 2940, 285, 195},  {11, 3315, 3420, 285, 195}, {12, 3315, 4020, 285, 195},
        {13, 3315, 4500, 285, 195}, {1, 7710, 1920, 435, 195},  {3, 7740, 3000, 375, 195},
        {4, 7920, 3720, 225, 195},  {5, 7740, 4320, 375, 195},
    };
    for (const LabelPlace& l : labels) c.par[l.index] = make_value_label(this, l.x, l.y, l.width, l.height);

    static constexpr SliderPlace sliders[] = {
        {0, 1, 4096, 720, 420, 3000, 270},     {15, 0, 100, 720, 960, 3000, 285},
        {16, 1, 1000, 720, 1560, 3000, 285},   {17, 1, 100, 720, 2160, 3000, 285},
        {2, 1, 1023, 720, 3120, 3000, 270},    {10, 0, 100, 720, 3600, 3000, 285},
        {13, 1, 1000, 720, 4200, 3000, 285},   {14, 1, 100, 720, 4800, 3000, 285},
        {1, 1, 10000, 5160, 2100, 3075, 270},  {3, 0, 100, 5160, 3180, 3075, 285},
        {4, 1, 1000, 5160, 3900, 3075, 285},   {5, 0, 200, 5160, 4560, 3135, 270},
    };
    for (const SliderPlace& s : sliders) {
        // Sliders 0 and 2 can show a selected stretch, so they need the derived class. RangeSlider
        // is a QSlider, so one array holds both kinds and the setup below is the same for both.
        QSlider* slider = (s.index == 0 || s.index == 2) ? new RangeSlider(this) : new QSlider(this);
        configure_slider(slider, s.minimum, s.maximum, s.x, s.y, s.width, s.height);
        c.bar[s.index] = slider;
    }

    // Greyed until the change chances say otherwise.
    for (QWidget* w : {static_cast<QWidget*>(c.tit[18]), static_cast<QWidget*>(c.par[15]),
                       static_cast<QWidget*>(c.tit[17]), static_cast<QWidget*>(c.par[16]),
                       static_cast<QWidget*>(c.tit[15]), static_cast<QWidget*>(c.par[12]),
                       static_cast<QWidget*>(c.tit[16]), static_cast<QWidget*>(c.par[13])})
        w->setEnabled(false);

    c.frame2 = new QGroupBox(QStringLiteral("画面のはしっこ"), this);
    place(c.frame2, 5220, 180, 3075, 1455);
    c.group2 = new QButtonGroup(this);
    static constexpr TextPlace edges[] = {
        {0, "ループ", 540, 480, 915, 252},
        {1, "反射", 1680, 480, 855, 252},
        {2, "中心", 540, 900, 855, 252},
        {3, "どこだか", 1680, 900, 975, 252},
    };
    make_options(c.frame2, c.group2, edges, c.option2);
    // Only after make_options has filled option2. The first edge choice is the starting one.
    c.option2[0]->setChecked(true);

    c.check1 = new QCheckBox(QStringLiteral("ぬりっぱなし"), this);
    place(c.check1, 5940, 1920, 1395, 192);
    c.check1->setChecked(true);

    c.check2 = new QCheckBox(QStringLiteral("さらにぐるぐる"), this);
    place(c.check2, 6420, 2940, 1275, 192);
    c.check2->setToolTip(QStringLiteral("最大角に達したら、右回りなら左回りになる。"));

    c.check8 = new QCheckBox(QStringLiteral("中心に重力"), this);
    place(c.check8, 5280, 5040, 1395, 315);
    // This box and the one before it stay unchecked, unlike check1, which starts checked.
    c.check5 = new QCheckBox(QStringLiteral("きびきび曲がる"), this);
    place(c.check5, 6840, 5040, 1575, 315);
}

}  // namespace mokemoke

/*
 * Builds the third tab in its constructor: two titled sliders, the pointer check box, a hidden
 * start-up group, the joining options and four copy buttons. Controls are entered in
 * DialogControls by index, and starting choices are set once their buttons exist. Unlike the
 * option groups, the copy buttons may be down in any combination.
 */
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "dialog/dialog_layout.h"
#include "dialog/pages.h"
#include "dialog/settings_dialog.h"

namespace mokemoke {

OtherPage::OtherPage(QWidget* parent, DialogControls& c) : QWidget(parent) {
    // The three parts of one setting have separate numbers: title 11, label 10 and slider 12 here,
    // then 20, 17 and 18 below.
    c.tit[11] = make_title(this, QStringLiteral("実行速度"), 720, 780, 915, 210);
    c.par[10] = make_value_label(this, 2460, 780, 225, 195);
    c.bar[12] = new QSlider(this);
    configure_slider(c.bar[12], 1, 1024, 720, 1020, 2115, 285);

    c.tit[20] = make_title(this, QStringLiteral("マウスの感度"), 720, 1560, 1095, 210);
    c.par[17] = make_value_label(this, 2520, 1560, 135, 195);
    c.bar[18] = new QSlider(this);
    configure_slider(c.bar[18], 0, 16, 720, 1800, 2115, 285);

    c.check6 = new QCheckBox(QStringLiteral("マウスポインタを消す"), this);
    place(c.check6, 780, 2340, 2115, 435);

    // The start-up group: bound like the rest, but nothing ever shows it.
    c.frame6 = new QGroupBox(QStringLiteral("起動時のパラメータ"), this);
    c.frame6->setFont(small_font());
    place(c.frame6, 720, 3180, 2595, 1935);
    c.group4 = new QButtonGroup(this);
    static constexpr TextPlace startups[] = {
        {0, "設定そのまま", 240, 360, 1935, 375},
        {1, "プリセットからランダムに選ぶ", 240, 720, 2295, 375},
        {2, "起動時にシャッフル", 240, 1080, 1935, 375},
    };
    const QFont small = small_font();
    make_options(c.frame6, c.group4, startups, c.option4, &small);
    c.option4[0]->setChecked(true);
    c.check7 = new QCheckBox(QStringLiteral("パラメータを保存"), c.frame6);
    // The font is set before place(), which grows a check box to its size hint, and that hint
    // depends on the font.
    c.check7->setFont(small_font());
    place(c.check7, 540, 1500, 1455, 255);
    c.check7->setEnabled(false);
    // Hiding the frame also hides the check box inside it, whatever that box's own state.
    c.frame6->setVisible(false);

    c.frame4 = new QGroupBox(QStringLiteral("つなぎ方"), this);
    place(c.frame4, 4620, 600, 2475, 1515);
    c.group3 = new QButtonGroup(this);
    static constexpr TextPlace joins[] = {
        {0, "ライン", 300, 420, 795, 255},
        {1, "水玉", 1320, 420, 795, 255},
        {2, "数珠", 300, 900, 855, 255},
        {3, "ハコ", 1320, 900, 855, 255},
    };
    make_options(c.frame4, c.group3, joins, c.option3);
    c.option3[0]->setChecked(true);

    c.frame5 = new QGroupBox(QStringLiteral("対称位置への描画"), this);
    place(c.frame5, 4620, 2700, 2595, 1935);
    static constexpr TextPlace copies[] = {
        {0, "元位置", 240, 300, 1095, 735},
        {1, "Y軸に対称", 1320, 300, 1095, 735},
        {2, "X軸に対称", 240, 1020, 1095, 735},
        {3, "原点に対称", 1320, 1020, 1095, 735},
    };
    // No button group joins these, so pressing one leaves the others as they are. place() widens a
    // push button only for its caption: 1095 twips give 73 pixels, but a caption 70 pixels wide
    // makes it 80.
    for (const TextPlace& b : copies) {
        auto* button = new QPushButton(QString::fromUtf8(b.text), c.frame5);
        button->setCheckable(true);
        button->setAutoDefault(false);
        place(button, b.x, b.y, b.width, b.height);
        c.check4[b.index] = button;
    }
    c.check4[0]->setChecked(true);
}

}  // namespace mokemoke

// The record shown in the controls, and the controls writing the record.
#include <QButtonGroup>
#include <QGroupBox>
#include <QLocale>
#include <QTabBar>

#include <functional>

#include "dialog/colour_swatch.h"
#include "dialog/value_text.h"
#include "dialog_fixture.h"

namespace mokemoke::testing {
namespace {

// A button group with nothing checked returns a null button. It becomes "(none)" here, so the
// table reports a readable mismatch instead of crashing.
std::string text_of(QAbstractButton* b) { return b ? b->text().toStdString() : "(none)"; }

// Checks a fresh dialog on a default record in two halves: what every listed control shows, and
// that showing it left the record and the saver window as they should be.
TEST_F(DialogTest, DefaultsShowInEveryControl) {
    open();
    // Every reading is turned into text, so numbers, flags, colours and captions fit one table.
    // `actual` is a function, so the control is read when its row is checked and not when the
    // table is built.
    struct Shown {
        const char* what;
        std::function<std::string()> actual;
        std::string expected;
    };
    // The inner functions hold copies of `i` because they run after the outer call has returned. A
    // reference to it would dangle by then.
    auto label = [this](int i) { return [this, i] { return par(i).toStdString(); }; };
    auto thumb = [this](int i) { return [this, i] { return std::to_string(bar(i)->value()); }; };
    auto flag = [](std::function<bool()> f) { return [f] { return std::string(f() ? "yes" : "no"); }; };
    // `flag` is used by reference only while the table is built. The functions stored in the rows
    // own their copies of the widget pointer and the reader.
    auto enabled = [&](QWidget* w) { return flag([w] { return w->isEnabled(); }); };
    // isHidden tells a widget's own state. isVisible would also depend on every parent being on
    // screen.
    auto shown = [&](QWidget* w) { return flag([w] { return !w->isHidden(); }); };
    auto ticked = [&](QAbstractButton* b) { return flag([b] { return b->isChecked(); }); };
    auto selected = [](QButtonGroup* g) { return [g] { return text_of(g->checkedButton()); }; };

    // Labels and sliders do not always share a number: Bar(10) goes with Par(11), Bar(12) with
    // Par(10), Bar(14) with Par(13) and Bar(17) with Par(16). Fractions are held by the sliders in
    // hundredths, so 0.9 is thumb 90 and 0.12 is thumb 12, while the label shows the value itself.
    const std::vector<Shown> table = {
        {"Par(0)", label(0), "192"},   {"Bar(0)", thumb(0), "192"},   {"Par(1)", label(1), "512"},
        {"Bar(1)", thumb(1), "512"},   {"Par(2)", label(2), "12"},    {"Bar(2)", thumb(2), "12"},
        {"Par(3)", label(3), "0.9"},   {"Bar(3)", thumb(3), "90"},    {"Par(4)", label(4), "50"},
        {"Bar(4)", thumb(4), "50"},    {"Par(5)", label(5), "0.12"},  {"Bar(5)", thumb(5), "12"},
        {"Par(6)", label(6), "72"},    {"Bar(6)", thumb(6), "72"},    {"Par(7)", label(7), "16"},
        {"Par(8)", label(8), "0"},     {"Par(9)", label(9), "1"},     {"Bar(9)", thumb(9), "1"},
        {"Par(11)", label(11), "0"},   {"Bar(10)", thumb(10), "0"},   {"Bar(11)", thumb(11), "0"},
        {"Par(10)", label(10), "32"},  {"Bar(12)", thumb(12), "32"},  {"Par(12)", label(12), "100"},
        {"Par(13)", label(13), "0.5"}, {"Bar(14)", thumb(14), "50"},  {"Par(14)", label(14), "0"},
        {"Par(15)", label(15), "100"}, {"Par(16)", label(16), "0.3"}, {"Bar(17)", thumb(17), "30"},
        {"Par(17)", label(17), "0"},   {"Bar(18)", thumb(18), "0"},
        {"swatch", [this] { return c().shape1->colour().name().toStdString(); }, "#ff4848"},
        {"Combo2", [this] { return c().combo2->currentText().toStdString(); }, "CopyPen     そのまま"},
        {"Combo2 entries", [this] { return std::to_string(c().combo2->count()); }, "16"},
        {"edge", selected(c().group2), "ループ"},
        {"join", selected(c().group3), "ライン"},
        {"scheme", selected(c().group1), "ポルメナ"},
        {"startup", selected(c().group4), "設定そのまま"},
        {"Check1", ticked(c().check1), "yes"},
        {"Check4(0)", ticked(c().check4[0]), "yes"},
        {"Check4(1)", ticked(c().check4[1]), "no"},
        {"Check4(0) toggle", flag([this] { return c().check4[0]->isCheckable(); }), "yes"},
        {"Check2", ticked(c().check2), "no"},
        {"Check3", ticked(c().check3), "no"},
        {"Bar(1) enabled", enabled(bar(1)), "no"},
        {"Check7 enabled", enabled(c().check7), "no"},
        {"Frame6 shown", shown(c().frame6), "no"},
        {"Bar(13) enabled", enabled(bar(13)), "no"},
        {"Bar(14) enabled", enabled(bar(14)), "no"},
        {"Tit(15) enabled", enabled(c().tit[15]), "no"},
        {"Par(12) enabled", enabled(c().par[12]), "no"},
        {"Tit(16) enabled", enabled(c().tit[16]), "no"},
        {"Par(13) enabled", enabled(c().par[13]), "no"},
        {"Bar(16) enabled", enabled(bar(16)), "no"},
        {"Bar(17) enabled", enabled(bar(17)), "no"},
        {"Tit(18) enabled", enabled(c().tit[18]), "no"},
        {"Par(15) enabled", enabled(c().par[15]), "no"},
        {"Tit(17) enabled", enabled(c().tit[17]), "no"},
        {"Par(16) enabled", enabled(c().par[16]), "no"},
        {"Bar(15) enabled", enabled(bar(15)), "yes"},
        {"Par(18) shown", shown(c().par[18]), "no"},
        {"Par(19) shown", shown(c().par[19]), "no"},
        {"Bar(0) selection shown", flag([this] { return range(0)->selection_shown(); }), "no"},
        {"Bar(0) height", [this] { return std::to_string(bar(0)->height()); }, "18"},
        {"page 動き in front", shown(c().frame3[0]), "yes"},
        {"page 色 in front", shown(c().frame3[1]), "no"},
    };
    // A failed row does not end the loop, so one run lists every control that is wrong, each by
    // its name.
    for (const Shown& s : table) EXPECT_EQ(s.actual(), s.expected) << s.what;

    // Showing the record wrote nothing back and told the saver window only
    // the draw mode.
    EXPECT_EQ(style, RayStyle{});
    // The modes count from 1 and the list from 0, so mode 13 is the entry at index 12.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"mode 13"}));
    // The same colour as the swatch above: #ff4848 is 255, 72, 72.
    EXPECT_EQ(shared.target_red, 255.0);
    EXPECT_EQ(shared.target_green, 72.0);
    EXPECT_EQ(shared.target_blue, 72.0);
}

TEST_F(DialogTest, WindowAndCaptions) {
    open();
    EXPECT_EQ(dialog->windowTitle().toStdString(), "\u3000 もけもけ! ポルメナ光線 95");
    EXPECT_EQ(dialog->size(), QSize(618, 456));
    EXPECT_TRUE(dialog->windowFlags() & Qt::Tool);
    // These two hints are checked to be absent: the window offers no close button and no minimise
    // or maximise button.
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_EQ(c().check2->toolTip().toStdString(), "最大角に達したら、右回りなら左回りになる。");
    EXPECT_EQ(c().tit[4]->toolTip().toStdString(), "前回の曲がる量から比べて、どのくらい角度が変わるか。この数で変化量を割る。");
    EXPECT_EQ(c().tit[5]->toolTip().toStdString(), "単純な最大角度。ラジアン値。");
    EXPECT_EQ(c().check3->toolTip().toStdString(), "ここのプレビューはバグが多いので、あまり使わないでください。");
    // Index 6 is draw mode 7, as the list starts at mode 1. The runs of spaces are part of the
    // entry's text and must match exactly.
    EXPECT_EQ(c().combo2->itemText(6).toStdString(),
              "XorPen      ペンと表示色に使われている色でどちらか一方に含まれている色を組合せ");
    EXPECT_EQ(c().combo2->itemText(15).toStdString(), "Whiteness   白");
    // Designed places, twips / 15.
    EXPECT_EQ(bar(5)->geometry(), QRect(344, 304, 209, 18));
    EXPECT_EQ(c().frame3[1]->pos(), QPoint(12, 32));
    EXPECT_EQ(c().btn[0]->geometry(), QRect(360, 432, 61, 21));
    EXPECT_EQ(c().option1[6]->pos(), QPoint(276, 20));
    for (const char* text : {"速さ", "長さ", "太さ", "曲がりやすさ", "角度の変化速度", "1回に曲がる最大角度", "パステルタッチ",
                             "虹色変化の早さ", "上に加える乱数値", "色変化の遅さ", "実行速度", "初めの色", "プリセット",
                             "太さ変化確率", "太さ変化速度", "太さ変化速度最大値", "速さ変化速度最大値",
                             "速さ変化速度", "速さ変化確率", "マウスの感度", "描画モード："}) {
        bool found = false;
        // The caption may sit at any index but must match whole. Each entry is dereferenced, so
        // the array must hold no null pointer.
        for (QLabel* l : c().tit) found = found || l->text() == QString::fromUtf8(text);
        EXPECT_TRUE(found) << text;
    }
}

TEST_F(DialogTest, SliderMovesStoreTheirConversions) {
    open();
    // The slider's number, the raw position it is moved to, and the number of the label that shows
    // the result, which is often a different one.
    struct Case {
        int bar, value, label;
        // Reads the field as a double whatever its own type. The expected fractions are therefore
        // float literals: 0.07f widened to double is not equal to the double 0.07.
        std::function<double(const RayStyle&)> field;
        double stored;
        const char* shown;
    };
    // The speed and width sliders first: once a change chance is above 0
    // they edit bounds instead.
    const std::vector<Case> cases = {
        {0, 100, 0, [](const RayStyle& s) { return s.speed; }, 100.0, "100"},
        {2, 1023, 2, [](const RayStyle& s) { return s.pen_width; }, 1023, "1023"},
        {3, 7, 3, [](const RayStyle& s) { return s.turn_chance; }, 0.07f, "0.07"},
        {5, 200, 5, [](const RayStyle& s) { return s.max_turn; }, 2.0f, "2"},
        {10, 1, 11, [](const RayStyle& s) { return s.width_change_chance; }, 0.01f, "0.01"},
        {14, 1, 13, [](const RayStyle& s) { return s.width_change_max; }, 0.01f, "0.01"},
        {15, 33, 14, [](const RayStyle& s) { return s.speed_change_chance; }, 0.33f, "0.33"},
        {17, 100, 16, [](const RayStyle& s) { return s.speed_change_max; }, 1.0f, "1"},
        {1, 10000, 1, [](const RayStyle& s) { return s.trail_length; }, 10000, "10000"},
        {4, 1, 4, [](const RayStyle& s) { return s.turn_divisor; }, 1.0, "1"},
        {7, 8192, 7, [](const RayStyle& s) { return s.rainbow_speed; }, 8192, "8192"},
        {8, 8191, 8, [](const RayStyle& s) { return s.color_slowness; }, 8191, "8191"},
        {9, 300, 9, [](const RayStyle& s) { return s.color_random; }, 300, "300"},
        {12, 1024, 10, [](const RayStyle& s) { return s.steps_per_tick; }, 1024, "1024"},
        {13, 7, 12, [](const RayStyle& s) { return s.width_change_divisor; }, 7.0, "7"},
        {16, 999, 15, [](const RayStyle& s) { return s.speed_change_divisor; }, 999.0, "999"},
        {18, 16, 17, [](const RayStyle& s) { return s.mouse_sensitivity; }, 16, "16"},
    };
    // All rows run on one dialog and their changes add up, so their order matters. The rows that
    // set a change chance (Bar(10) and Bar(15)) also come before the rows for that change's
    // largest step and divisor.
    for (const Case& k : cases) {
        move(k.bar, k.value);
        // Each move is checked twice, in the record and on the label. Bar(3) at 7, for example,
        // must store 0.07f and show "0.07".
        EXPECT_EQ(k.field(style), k.stored) << "Bar(" << k.bar << ")";
        EXPECT_EQ(par(k.label).toStdString(), k.shown) << "Bar(" << k.bar << ")";
    }
}

TEST_F(DialogTest, RecordToThumbRoundsTiesToEvenAndLabelsKeepTheValue) {
    // The values are set before open(), so they reach the thumbs from the record and not through a
    // slider's handler.
    style.turn_chance = 0.125f;
    style.max_turn = 0.145f;  // 14.4999996 as a float
    style.speed = 12.5f;
    style.pastel = 13.5f;
    style.speed_change_max = 0.375f;
    open();
    // 0.125 is 12.5 hundredths, a tie that goes to the even 12. Rounding halves up would give 13.
    // The label still shows 0.125, so the thumb's rounding is not taken over as the value.
    EXPECT_EQ(bar(3)->value(), 12);
    EXPECT_EQ(par(3), "0.125");
    // Just below 14.5 hundredths, so this is no tie and 14 is simply the nearest.
    EXPECT_EQ(bar(5)->value(), 14);
    EXPECT_EQ(bar(0)->value(), 12);
    EXPECT_EQ(par(0), "12.5");
    // 13.5 goes up to the even 14, while the speed of 12.5 above goes down to 12. Together they
    // rule out both rounding halves up and cutting off.
    EXPECT_EQ(bar(6)->value(), 14);
    EXPECT_EQ(par(6), "13.5");
    // 37.5 hundredths is a tie as well, and 38 is its even neighbour.
    EXPECT_EQ(bar(17)->value(), 38);
    EXPECT_EQ(par(16), "0.375");
}

// Tests the formatting alone, without a dialog, with both locales passed in so that the machine's
// own settings play no part.
TEST(ValueText, SevenDigitsLeadingZeroAndTheLocaleSeparator) {
    const QLocale c(QLocale::C);
    const QLocale german(QLocale::German);
    struct Case {
        float value;
        const char* c_text;
        const char* german_text;
    };
    // Pi is cut to seven significant digits, 3.141593. The German 1234567 has no grouping points,
    // 0.0001 does not turn into exponent form, and whole numbers carry no separator.
    const Case cases[] = {
        {0.9f, "0.9", "0,9"},         {0.07f, "0.07", "0,07"},     {72.0f, "72", "72"},
        {0.3f, "0.3", "0,3"},         {0.0f, "0", "0"},            {100.5f, "100.5", "100,5"},
        {1234567.0f, "1234567", "1234567"}, {0.0001f, "0.0001", "0,0001"}, {-0.5f, "-0.5", "-0,5"},
        {3.1415927f, "3.141593", "3,141593"}, {9999999.0f, "9999999", "9999999"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(value_text(k.value, c).toStdString(), k.c_text);
        EXPECT_EQ(value_text(k.value, german).toStdString(), k.german_text);
    }
    // The overload for whole numbers, called without a locale.
    EXPECT_EQ(value_text(std::int32_t{-17}).toStdString(), "-17");
}

TEST_F(DialogTest, LabelsUseTheUsersDecimalSeparator) {
    // A default-constructed QLocale copies the current default, which is what must be put back
    // afterwards.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German));
    open();
    // Restored right after the dialog has filled its labels and before the checks, so a failing
    // check cannot leave the German default to later tests. The labels keep the text they were
    // given.
    QLocale::setDefault(saved);
    EXPECT_EQ(par(3), "0,9");
    EXPECT_EQ(par(5), "0,12");
}

TEST_F(DialogTest, SwatchFollowsHueAndPastel) {
    open();
    // The last step of the colour circle, next to red at 0. The pastel value of 72 is a floor for
    // every channel, so the swatch shows the same colour as hue 0.
    move(11, 1535);
    EXPECT_EQ(style.start_hue, 1535);
    EXPECT_EQ(c().shape1->colour(), QColor(255, 72, 72));
    // A third of the way round the circle of 1536 steps, which is green. The floor of 72 holds for
    // red and blue.
    move(11, 512);
    EXPECT_EQ(c().shape1->colour(), QColor(72, 255, 72));
    EXPECT_EQ(shared.target_green, 255.0);
    EXPECT_EQ(shared.target_red, 72.0);
    // With the floor at 255 every channel is full, so any hue turns white.
    move(6, 255);
    EXPECT_EQ(style.pastel, 255.0f);
    EXPECT_EQ(par(6), "255");
    EXPECT_EQ(c().shape1->colour(), QColor(255, 255, 255));
    // The floor is taken away first, so that the yellow a sixth of the way round shows with a blue
    // of exactly 0.
    move(6, 0);
    move(11, 256);
    EXPECT_EQ(c().shape1->colour(), QColor(255, 255, 0));
    EXPECT_EQ(style.start_hue, 256);
}

TEST_F(DialogTest, ClicksStoreFlagsAndChoices) {
    open();
    QTest::mouseClick(c().check4[2], Qt::LeftButton);
    EXPECT_EQ(style.mirror_x, 1);
    QTest::mouseClick(c().check4[2], Qt::LeftButton);
    EXPECT_EQ(style.mirror_x, 0);
    // This box starts ticked, so a single click must store 0, unlike the mirror box before it.
    QTest::mouseClick(c().check4[0], Qt::LeftButton);
    EXPECT_EQ(style.draw_original, 0);
    c().check4[1]->click();
    c().check4[3]->click();
    EXPECT_EQ(style.mirror_y, 1);
    EXPECT_EQ(style.mirror_origin, 1);

    struct Box {
        QAbstractButton* box;
        std::int32_t RayStyle::*field;
    };
    // Pointers to members let one loop compare each box with its own field of the record.
    for (const Box& b : {Box{c().check2, &RayStyle::keep_spinning}, Box{c().check5, &RayStyle::crisp_turn},
                         Box{c().check6, &RayStyle::hide_pointer}, Box{c().check8, &RayStyle::gravity},
                         Box{c().check1, &RayStyle::leave_painted}}) {
        const std::int32_t before = style.*b.field;
        b.box->click();
        // Compared with the value before the click, because the boxes do not all start alike:
        // Check1 is ticked at first and Check2 is not. Each field must hold 0 or 1 for this to
        // work.
        EXPECT_EQ(style.*b.field, 1 - before) << text_of(b.box);
    }

    // The button's index in its array is the number stored, here and in the groups that follow.
    c().option3[3]->click();
    EXPECT_EQ(style.join_style, 3);
    c().option2[2]->click();
    EXPECT_EQ(style.edge_mode, 2);
    c().option1[8]->click();
    EXPECT_EQ(style.color_scheme, 8);

    // The hidden start-up group is bound like the rest.
    c().option4[2]->click();
    EXPECT_EQ(style.startup_mode, 2);
    // Check7 is usable only while start-up choice 2 is selected. The order matters, since click()
    // does nothing on a disabled button, and `save_shuffled` would then stay as it was.
    EXPECT_TRUE(c().check7->isEnabled());
    c().check7->click();
    EXPECT_EQ(style.save_shuffled, 1);
    c().option4[1]->click();
    EXPECT_EQ(style.startup_mode, 1);
    EXPECT_FALSE(c().check7->isEnabled());
}

TEST_F(DialogTest, DrawModeListTellsTheSaverWindow) {
    open();
    // Opening the dialog has already reported its mode. That call is dropped so that only the key
    // presses are counted.
    host.calls.clear();
    c().combo2->setFocus();
    QTest::keyClick(c().combo2, Qt::Key_End);
    // End picks the last of the 16 entries, index 15, which is stored as mode 16.
    EXPECT_EQ(style.draw_mode, 16);
    QTest::keyClick(c().combo2, Qt::Key_Home);
    EXPECT_EQ(style.draw_mode, 1);
    QTest::keyClick(c().combo2, Qt::Key_Down);
    EXPECT_EQ(style.draw_mode, 2);
    // Exactly one call for each change, in order. A handler that fired twice would show here.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"mode 16", "mode 1", "mode 2"}));
}

TEST_F(DialogTest, SetParShowsAReloadedRecordWithoutRaisingHandlers) {
    open();
    host.calls.clear();
    // The record is changed behind the dialog's back, as a load would do. The controls still show
    // the old values until set_par runs.
    style.turn_chance = 0.5f;
    style.leave_painted = 0;
    style.edge_mode = 3;
    style.draw_mode = 7;
    style.width_change_chance = 0.2f;
    style.width_min = 3;
    style.width_max = 30;
    // Kept for comparison. A handler raised while the controls are being filled could write old or
    // rounded values back into the record.
    const RayStyle loaded = style;
    dialog->set_par();
    EXPECT_EQ(style, loaded);
    EXPECT_EQ(bar(3)->value(), 50);
    EXPECT_EQ(c().group2->checkedId(), 3);
    EXPECT_EQ(c().combo2->currentIndex(), 6);
    // Follows from `leave_painted` being 0. With the default of 1 this slider is disabled.
    EXPECT_TRUE(bar(1)->isEnabled());
    // A width change chance above 0 puts the width slider into range mode: Par(18) shows the
    // minimum, 3, and Par(2) the maximum, 30, in place of the single width.
    EXPECT_TRUE(range(2)->selection_shown());
    EXPECT_EQ(par(18), "3");
    EXPECT_EQ(par(2), "30");
    // Telling the saver window the mode is the one outside effect that set_par is expected to
    // have.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"mode 7"}));
}

TEST_F(DialogTest, TabsBringTheirPageToTheFront) {
    open();
    // Needed for the visibility checks: a page inside a window that is not shown never counts as
    // visible.
    dialog->show();
    QTabBar* tabs = c().tab_strip;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    EXPECT_TRUE(c().frame3[2]->isVisible());
    EXPECT_FALSE(c().frame3[0]->isVisible());
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_TRUE(c().frame3[1]->isVisible());
    EXPECT_FALSE(c().frame3[2]->isVisible());
}

}  // namespace
}  // namespace mokemoke::testing

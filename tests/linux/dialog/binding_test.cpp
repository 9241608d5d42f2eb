// The view of the dialog model: every widget where the table puts it and
// showing what the model says, and every kind of user event reaching the
// model. The rules themselves are tested on the model.
#include <QButtonGroup>
#include <QGroupBox>
#include <QLocale>
#include <QTabBar>

#include <cstdlib>
#include <functional>

#include "linux/dialog/colour_swatch.h"
#include "linux/dialog/dialog_layout.h"
#include "core/dialog_model/control_table.h"
#include "dialog_fixture.h"

namespace mokemoke::qt::testing {
namespace {

// What widget `w` of table row `info` shows that differs from `s`, empty
// when it shows `s`.
std::string difference(const ControlInfo& info, const ControlState& s, QWidget* w) {
    // Collects the name of each differing property, so one failure lists them all, as in " value
    // height".
    std::string out;
    // The parameters are generic because the properties have different types; each pair only needs
    // an operator==.
    auto check = [&](const char* what, auto shown, auto wanted) {
        if (!(shown == wanted)) out += std::string(" ") + what;
    };
    if (info.kind == ControlKind::page) {
        // isHidden() tells the widget's own state, while isVisible() is false for everything in a
        // dialog that is not on screen. So the comparison also works before show().
        check("front", !w->isHidden(), s.visible);
        return out;
    }
    check("enabled", w->isEnabled(), s.enabled);
    check("visible", !w->isHidden(), s.visible);
    switch (info.kind) {
    case ControlKind::value_label:
        check("text", static_cast<QLabel*>(w)->text().toStdString(), s.text);
        break;
    case ControlKind::slider: {
        auto* slider = static_cast<QSlider*>(w);
        check("value", slider->value(), s.value);
        // The model keeps sizes in twips and the widget has pixels, 15 twips to one.
        check("height", slider->height(), twips(s.height));
        // Only a range slider has a selection; for a plain slider the cast gives null and the
        // three checks are left out.
        if (auto* range = qobject_cast<RangeSlider*>(w)) {
            check("selection shown", range->selection_shown(), s.selection_shown);
            check("selection start", range->selection_start(), s.selection_start);
            check("selection length", range->selection_length(), s.selection_length);
        }
        break;
    }
    case ControlKind::check_box: {
        // The model's three-way tick has to be mapped, since a box may be neither on nor off but
        // partially checked.
        const Qt::CheckState wanted = s.tick == Tick::mixed ? Qt::PartiallyChecked
                                      : s.tick == Tick::on  ? Qt::Checked
                                                            : Qt::Unchecked;
        check("tick", static_cast<QCheckBox*>(w)->checkState(), wanted);
        break;
    }
    case ControlKind::toggle_button:
    case ControlKind::option_button:
        // These buttons know only on and off, so anything but Tick::on must show as not checked.
        check("tick", static_cast<QAbstractButton*>(w)->isChecked(), s.tick == Tick::on);
        break;
    case ControlKind::drop_down:
        check("pick", static_cast<QComboBox*>(w)->currentIndex(), s.value);
        break;
    case ControlKind::swatch: {
        const QColor c = static_cast<ColourSwatch*>(w)->colour();
        // The model's colour has red in the lowest byte, the reverse of Qt's order: #ff4848
        // becomes 0x4848FF.
        check("colour", static_cast<std::uint32_t>(c.red() | c.green() << 8 | c.blue() << 16), s.colour);
        break;
    }
    case ControlKind::tab_strip:
        // The model counts tabs from 1 and QTabBar from 0, so the first tab compares as 0 + 1.
        check("tab", static_cast<QTabBar*>(w)->currentIndex() + 1, s.value);
        break;
    // The other kinds have no changing state of their own beyond the enabled and visible flags
    // checked above.
    default:
        break;
    }
    return out;
}

// The length is passed on because a string_view need not end in a NUL byte.
QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QString object_name(const ControlInfo& info) {
    // Members of a control array carry their index in the object name, as in "btn(0)"; a negative
    // index marks a control that stands alone under its plain name.
    return info.index < 0 ? qtext(info.name) : QStringLiteral("%1(%2)").arg(qtext(info.name)).arg(info.index);
}

// Finds widgets by table row, so that its tests can walk the whole control table instead of naming
// controls one by one.
class ViewTest : public DialogTest {
protected:
    // Null when no widget has the name or it is not a child of the dialog; the callers assert on
    // it before use.
    QWidget* widget(const ControlInfo& info) const { return dialog->findChild<QWidget*>(object_name(info)); }

    // Compares every row of the table with its widget. The table and the model's state share their
    // row numbers, so one index serves both. `when` names the stage in the message. A missing
    // widget ends this function only, not the test that called it.
    void expect_view_shows_model(const char* when) {
        const auto table = dialog_controls();
        for (std::size_t row = 0; row < table.size(); ++row) {
            QWidget* w = widget(table[row]);
            ASSERT_NE(w, nullptr) << object_name(table[row]).toStdString();
            EXPECT_EQ(difference(table[row], dialog->model().state()[row], w), "")
                << when << ": " << object_name(table[row]).toStdString();
        }
    }
};

TEST_F(ViewTest, EveryControlStandsWhereTheTableSays) {
    open();
    dialog->show();
    for (const ControlInfo& info : dialog_controls()) {
        QWidget* w = widget(info);
        const std::string name = object_name(info).toStdString();
        ASSERT_NE(w, nullptr) << name;
        // The table is in twips and relative to the holder, as are Qt's child geometries, so the
        // two compare directly after the conversion.
        const QRect designed(twips(info.place.x), twips(info.place.y), twips(info.place.width),
                             twips(info.place.height));
        // Held by the page or frame the table names.
        QWidget* holder = dialog.get();
        // A frame goes before a page: a row that names both must sit in the frame. The page's enum
        // value is also the index of its Frame3, and a row with neither belongs to the dialog
        // itself.
        if (!info.frame.empty()) holder = dialog->findChild<QWidget*>(qtext(info.frame));
        else if (info.page != Page::dialog) holder = dialog->control<QWidget>("Frame3", static_cast<std::size_t>(info.page));
        EXPECT_EQ(w->parentWidget(), holder) << name;
        switch (info.kind) {
        case ControlKind::tab_strip:
            // Only the place is compared; the strip's size is not held to the table.
            EXPECT_EQ(w->pos(), designed.topLeft()) << name;
            break;
        // Both sides are twice the centre, which avoids halves: a label at 10 with width 21 gives
        // 41 for a centre of 20.5. A difference of 2 thus allows the centre to be one pixel off.
        case ControlKind::value_label:
            // Sized to its text, centred on the designed place.
            EXPECT_LE(std::abs(2 * w->x() + w->width() - twips(2 * info.place.x + info.place.width)), 2) << name;
            EXPECT_EQ(w->y(), designed.y()) << name;
            break;
        case ControlKind::page:
        case ControlKind::slider:
        case ControlKind::swatch:
        case ControlKind::group_frame:
            EXPECT_EQ(w->geometry(), designed) << name;
            break;
        default:
            // Text controls keep their place and grow to their text.
            EXPECT_EQ(w->pos(), designed.topLeft()) << name;
            // The font decides how much room the text takes, so the designed size is a lower limit
            // and not an exact value.
            EXPECT_GE(w->width(), designed.width()) << name;
            EXPECT_GE(w->height(), designed.height()) << name;
            break;
        }
        // Rows without a tip are compared as well, so a widget with a tip the table does not give
        // fails.
        EXPECT_EQ(w->toolTip().toStdString(), info.tool_tip) << name;
        // The caption, and a toggle button drawn as one.
        QString shown = qtext(info.caption);
        // `shown` starts as the caption itself, so a widget with no text of these sorts, such as a
        // slider, passes the comparison below.
        if (info.kind == ControlKind::title) shown = static_cast<QLabel*>(w)->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w)) shown = button->text();
        if (auto* frame = qobject_cast<QGroupBox*>(w)) shown = frame->title();
        EXPECT_EQ(shown, qtext(info.caption)) << name;
        // Checked on every row, so an ordinary push button that became checkable fails just like a
        // toggle button that is not. Check boxes and option buttons are no QPushButton and give
        // false.
        const bool toggle = qobject_cast<QPushButton*>(w) && static_cast<QPushButton*>(w)->isCheckable();
        EXPECT_EQ(toggle, info.kind == ControlKind::toggle_button) << name;
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dialog->control<QTabBar>("TabStrip1")->tabText(i).toStdString(), tab_captions[static_cast<std::size_t>(i)]);
    }
    // An assertion, because the loop below runs to the widget's count and indexes the entries with
    // it; a longer list would read past their end.
    ASSERT_EQ(dialog->control<QComboBox>("Combo2")->count(), static_cast<int>(draw_mode_entries.size()));
    for (int i = 0; i < dialog->control<QComboBox>("Combo2")->count(); ++i)
        EXPECT_EQ(dialog->control<QComboBox>("Combo2")->itemText(i).toStdString(), draw_mode_entries[static_cast<std::size_t>(i)]);
}

// Drives one dialog through its states and compares all widgets with the model after each: as
// opened, with a slider in range mode, after input to each sort of control, and after loading a
// record with extreme values.
TEST_F(ViewTest, TheWidgetsShowTheModelsStateAfterEveryKindOfEvent) {
    open();
    expect_view_shows_model("opened");
    EXPECT_EQ(dialog->control<ColourSwatch>("Shape1")->colour().name().toStdString(), "#ff4848");
    EXPECT_EQ(dialog->control<QComboBox>("Combo2")->currentText().toStdString(), "CopyPen     そのまま");
    EXPECT_EQ(bar(0)->height(), 18);
    // Opening tells the host the draw mode once and asks nothing else of it.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"mode 13"}));
    // The swatch is #ff4848, and its green part 0x48 is 72.
    EXPECT_EQ(shared.target_green, 72.0) << "the swatch's colour reached the colour target";

    move(15, 30);  // the speed slider in range mode
    expect_view_shows_model("range mode");
    // The slider was 18 pixels high before the move and grows to 22 in range mode.
    EXPECT_EQ(bar(0)->height(), 22);
    move(11, 700);
    // One input for each remaining kind of control: check boxes, a toggle button, an option
    // button, the list by key and the tab strip by mouse.
    dialog->control<QCheckBox>("Check1")->click();
    dialog->control<QPushButton>("Check4", 3)->click();
    dialog->control<QRadioButton>("Option1", 5)->click();
    dialog->control<QCheckBox>("Check3")->click();
    QTest::keyClick(dialog->control<QComboBox>("Combo2"), Qt::Key_Home);
    dialog->show();
    QTest::mouseClick(dialog->control<QTabBar>("TabStrip1"), Qt::LeftButton, {}, dialog->control<QTabBar>("TabStrip1")->tabRect(2).center());
    expect_view_shows_model("after clicks");

    // These go straight into the record, past the dialog, and reach it only with set_par(). The
    // minimum of 40 lies above the maximum of 3; what matters here is that model and widgets
    // agree, whatever they make of it.
    style.leave_painted = 5;
    style.edge_mode = 9;
    style.width_change_chance = 1;
    style.width_min = 40;
    style.width_max = 3;
    dialog->set_par();
    expect_view_shows_model("a record beyond the limits");
}

// Follows a slider's move to the record, the label and the swatch. Slider and label numbers need
// not match: slider 12 writes its value to label 10.
TEST_F(DialogTest, SliderMovesReachTheModel) {
    open();
    move(3, 7);
    // The slider counts in hundredths, so 7 becomes 0.07. The exact comparison holds only when the
    // record gets the float nearest to 0.07.
    EXPECT_EQ(style.turn_chance, 0.07f);
    EXPECT_EQ(par(3), "0.07");
    move(12, 1024);
    EXPECT_EQ(style.steps_per_tick, 1024);
    EXPECT_EQ(par(10), "1024");
    move(6, 255);
    EXPECT_EQ(style.pastel, 255.0f);
    // At the full pastel value the base colour is gone and the swatch is pure white.
    EXPECT_EQ(dialog->control<ColourSwatch>("Shape1")->colour(), QColor(255, 255, 255));
    move(11, 1535);
    EXPECT_EQ(style.start_hue, 1535);
}

TEST_F(DialogTest, WindowAndCaptions) {
    open();
    // The title begins with a full-width space, U+3000, which is part of the expected text.
    EXPECT_EQ(dialog->windowTitle().toStdString(), "\u3000 もけもけ! ポルメナ光線 95");
    EXPECT_EQ(dialog->size(), QSize(618, 456));
    EXPECT_TRUE(dialog->windowFlags() & Qt::Tool);
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_EQ(dialog->control<QCheckBox>("Check2")->toolTip().toStdString(), "最大角に達したら、右回りなら左回りになる。");
    EXPECT_EQ(dialog->control<QLabel>("Tit", 4)->toolTip().toStdString(), "前回の曲がる量から比べて、どのくらい角度が変わるか。この数で変化量を割る。");
    EXPECT_EQ(dialog->control<QLabel>("Tit", 5)->toolTip().toStdString(), "単純な最大角度。ラジアン値。");
    EXPECT_EQ(dialog->control<QCheckBox>("Check3")->toolTip().toStdString(), "ここのプレビューはバグが多いので、あまり使わないでください。");
    EXPECT_EQ(dialog->control<QComboBox>("Combo2")->itemText(6).toStdString(),
              "XorPen      ペンと表示色に使われている色でどちらか一方に含まれている色を組合せ");
    EXPECT_EQ(dialog->control<QComboBox>("Combo2")->itemText(15).toStdString(), "Whiteness   白");
    // Designed places, twips / 15.
    EXPECT_EQ(bar(5)->geometry(), QRect(344, 304, 209, 18));
    EXPECT_EQ(dialog->control<QWidget>("Frame3", 1)->pos(), QPoint(12, 32));
    EXPECT_EQ(dialog->control<QPushButton>("btn", 0)->geometry(), QRect(360, 432, 61, 21));
    // Places are relative to the parent widget, so this one is counted from the button's holder
    // and not from the dialog's corner.
    EXPECT_EQ(dialog->control<QRadioButton>("Option1", 6)->pos(), QPoint(276, 20));
    for (const char* text : {"速さ", "長さ", "太さ", "曲がりやすさ", "角度の変化速度", "1回に曲がる最大角度", "パステルタッチ",
                             "虹色変化の早さ", "上に加える乱数値", "色変化の遅さ", "実行速度", "初めの色", "プリセット",
                             "太さ変化確率", "太さ変化速度", "太さ変化速度最大値", "速さ変化速度最大値",
                             "速さ変化速度", "速さ変化確率", "マウスの感度", "描画モード："}) {
        bool found = false;
        // There are 21 different texts and 21 labels, 0 to 20. Each text must be found, so every
        // label has to hold exactly one of them, in whatever order.
        for (int i = 0; i <= 20; ++i) found = found || dialog->control<QLabel>("Tit", i)->text() == QString::fromUtf8(text);
        EXPECT_TRUE(found) << text;
    }
}

TEST_F(DialogTest, LabelsUseTheUsersDecimalSeparator) {
    const QLocale saved;
    // The default locale is global to the process. It is set before the dialog is made and put
    // back right after, so later tests are not affected; the labels keep what was written while it
    // was German.
    QLocale::setDefault(QLocale(QLocale::German));
    open();
    QLocale::setDefault(saved);
    EXPECT_EQ(par(3), "0,9");
    EXPECT_EQ(par(5), "0,12");
}

TEST_F(DialogTest, DrawModeListTellsTheSaverWindow) {
    open();
    // Drops the call made on opening, so that the list at the end holds only those caused by the
    // keys.
    host.calls.clear();
    dialog->control<QComboBox>("Combo2")->setFocus();
    QTest::keyClick(dialog->control<QComboBox>("Combo2"), Qt::Key_End);
    // Draw modes count from 1 and list entries from 0: the last of the 16 entries is mode 16, the
    // first is mode 1.
    EXPECT_EQ(style.draw_mode, 16);
    QTest::keyClick(dialog->control<QComboBox>("Combo2"), Qt::Key_Home);
    EXPECT_EQ(style.draw_mode, 1);
    QTest::keyClick(dialog->control<QComboBox>("Combo2"), Qt::Key_Down);
    EXPECT_EQ(style.draw_mode, 2);
    // One call for each key press, in order; a change reported twice would show here.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"mode 16", "mode 1", "mode 2"}));
}

TEST_F(DialogTest, SetParShowsAReloadedRecordWithoutRaisingHandlers) {
    open();
    host.calls.clear();
    style.turn_chance = 0.5f;
    style.leave_painted = 0;
    style.edge_mode = 3;
    style.draw_mode = 7;
    style.width_change_chance = 0.2f;
    style.width_min = 3;
    style.width_max = 30;
    // Copied after the edits and before set_par(). If setting a widget raised its handler and
    // wrote a value back, rounded or limited, the record would differ from this copy.
    const RayStyle loaded = style;
    dialog->set_par();
    EXPECT_EQ(style, loaded);
    EXPECT_EQ(bar(3)->value(), 50);
    EXPECT_EQ(dialog->option_group("Option2")->checkedId(), 3);
    // Mode 7 is the entry at index 6.
    EXPECT_EQ(dialog->control<QComboBox>("Combo2")->currentIndex(), 6);
    EXPECT_TRUE(bar(1)->isEnabled());
    // With a chance of width changes the width slider shows a range, and its two ends, 3 and 30,
    // stand in separate labels.
    EXPECT_TRUE(range(2)->selection_shown());
    EXPECT_EQ(par(18), "3");
    EXPECT_EQ(par(2), "30");
    // The host is still told the mode, once, although no handler of the list ran.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"mode 7"}));
}

TEST_F(DialogTest, TabsBringTheirPageToTheFront) {
    open();
    // isVisible() is true only when all parents are shown too, so the dialog must be on screen for
    // the checks below.
    dialog->show();
    QTabBar* tabs = dialog->control<QTabBar>("TabStrip1");
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    EXPECT_TRUE(dialog->control<QWidget>("Frame3", 2)->isVisible());
    // The page left behind is checked as well, since two visible pages would lie on top of each
    // other.
    EXPECT_FALSE(dialog->control<QWidget>("Frame3", 0)->isVisible());
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_TRUE(dialog->control<QWidget>("Frame3", 1)->isVisible());
    EXPECT_FALSE(dialog->control<QWidget>("Frame3", 2)->isVisible());
}

}  // namespace
}  // namespace mokemoke::qt::testing

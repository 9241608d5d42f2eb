// The speed and width sliders: value mode, range mode, the drags that set
// the bounds, and the switch between the modes.
#include <QImage>
#include <QMouseEvent>

#include "dialog_fixture.h"

namespace mokemoke::qt::testing {
namespace {

// Drives the speed and width sliders with real mouse and key events while the tests speak in
// slider values. A test calls open() first, then show(), since the helpers reach the sliders
// through the dialog. A drag is press(), then move() or drag_to(), then release(), and the bounds
// are checked after the release.
class RangeSliderTest : public DialogTest {
protected:
    // A failed ASSERT leaves only this helper, not the test that called it. The dialog must exist
    // by now, so open() comes first.
    void show() {
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    // Asks the slider itself where a value lies, so the tests need no pixel numbers of their own;
    // half the height keeps the point on the thumb's row.
    QPoint at(int bar_index, int value) const {
        return QPoint(range(bar_index)->x_for_value(value), range(bar_index)->height() / 2);
    }

    // A press or release on the thumb where it now stands.
    void press(int bar_index, Qt::MouseButton button = Qt::LeftButton) {
        // The point is worked out from the value at the moment of the call, so a release after
        // move(0, 300) lands at 300 and not where the press was.
        QTest::mousePress(bar(bar_index), button, {}, at(bar_index, bar(bar_index)->value()));
    }
    void release(int bar_index, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(bar(bar_index), button, {}, at(bar_index, bar(bar_index)->value()));
    }

    // A pointer move with the left button held.
    void drag_to(int bar_index, QPoint p) {
        // A move names no button of its own but lists the left one as held, which is how Qt tells
        // a drag from a hover. sendEvent returns after delivery, so the caller can read the new
        // value at once.
        QMouseEvent event(QEvent::MouseMove, p, bar(bar_index)->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(bar(bar_index), &event);
    }
};

TEST_F(RangeSliderTest, ValueModeDragStoresTheValueAndTheSweptBounds) {
    open();
    show();
    press(0);
    move(0, 100);  // the thumb dragged down, step by step as the user sees it
    EXPECT_EQ(par(0), "100");
    EXPECT_EQ(style.speed, 100.0f);
    release(0);
    EXPECT_EQ(par(0), "100");
    EXPECT_EQ(style.speed, 100.0f);
    // The drag ran from the default 192 down to 100, so the swept bounds are 100 and 192 whichever
    // way the thumb went.
    EXPECT_EQ(style.speed_min, 100);
    EXPECT_EQ(style.speed_max, 192);
    EXPECT_FALSE(range(0)->selection_shown());
}

TEST_F(RangeSliderTest, ValueModeMouseDragEndToEnd) {
    open();
    show();
    QTest::mousePress(bar(0), Qt::LeftButton, {}, at(0, 192));
    drag_to(0, at(0, 2000));
    // One pixel covers several values, so a drag to the pixel of 2000 may end a little beside it.
    // The value reached is read back, and the later checks hold the record to that number.
    const int reached = bar(0)->value();
    ASSERT_GT(reached, 1800);
    ASSERT_LT(reached, 2200);
    EXPECT_EQ(style.speed, static_cast<float>(reached));
    EXPECT_EQ(par(0).toInt(), reached);
    QTest::mouseRelease(bar(0), Qt::LeftButton, {}, at(0, 2000));
    EXPECT_EQ(style.speed_min, 192);
    EXPECT_EQ(style.speed_max, reached);
}

// A press and release without a move sweeps nothing, so both bounds fall on the thumb's value,
// here the default width 12.
TEST_F(RangeSliderTest, PlainClickOnTheThumbSetsBothBoundsToIt) {
    open();
    show();
    QTest::mouseClick(bar(2), Qt::LeftButton, {}, at(2, 12));
    EXPECT_EQ(style.width_min, 12);
    EXPECT_EQ(style.width_max, 12);
    EXPECT_EQ(style.pen_width, 12);
    EXPECT_EQ(bar(2)->value(), 12);
}

class RangeModeTest : public RangeSliderTest {
protected:
    // The record is filled before open(), because the dialog is built on it as it stands. A chance
    // above zero starts range mode, and the bounds 50 to 100 leave out the speed 192, so thumb and
    // selection can't be mistaken for each other.
    void SetUp() override {
        RangeSliderTest::SetUp();
        style.speed_change_chance = 0.5f;
        style.speed_min = 50;
        style.speed_max = 100;
        open();
        show();
    }
};

TEST_F(RangeModeTest, OpensShowingTheBounds) {
    EXPECT_TRUE(range(0)->selection_shown());
    EXPECT_EQ(range(0)->selection_start(), 50);
    // The selection is kept as start and length: 100 - 50 = 50.
    EXPECT_EQ(range(0)->selection_length(), 50);
    EXPECT_EQ(par(19), "50");
    EXPECT_EQ(par(0), "100");
    EXPECT_EQ(bar(0)->value(), 192);
    EXPECT_EQ(bar(0)->height(), 22);
}

TEST_F(RangeModeTest, DragRightSelectsFromPressToRelease) {
    press(0);
    // The press drops the old bounds at once: the selection starts again at the thumb's 192 with
    // length 0.
    EXPECT_EQ(par(19), "192");
    EXPECT_EQ(range(0)->selection_length(), 0);
    move(0, 300);
    EXPECT_EQ(par(0), "300");
    EXPECT_EQ(par(19), "192");
    release(0);
    EXPECT_EQ(style.speed_min, 192);
    EXPECT_EQ(style.speed_max, 300);
    EXPECT_EQ(range(0)->selection_start(), 192);
    // From the press at 192 to the release at 300 is 108. The speed itself stays 192, as a range
    // drag sets only the bounds.
    EXPECT_EQ(range(0)->selection_length(), 108);
    EXPECT_EQ(style.speed, 192.0f);
}

TEST_F(RangeModeTest, DragLeftSelectsFromReleaseToPress) {
    press(0);
    move(0, 150);
    EXPECT_EQ(par(19), "150");
    // Dragging left moves the minimum label with the thumb, while the maximum label keeps the old
    // bound 100 until the release turns it into the press point, 192.
    EXPECT_EQ(par(0), "100");
    release(0);
    EXPECT_EQ(range(0)->selection_start(), 150);
    EXPECT_EQ(range(0)->selection_length(), 42);
    EXPECT_EQ(par(19), "150");
    EXPECT_EQ(par(0), "192");
    EXPECT_EQ(style.speed_min, 150);
    EXPECT_EQ(style.speed_max, 192);
    EXPECT_EQ(style.speed, 192.0f);
}

TEST_F(RangeModeTest, AnyMouseButtonSetsTheBounds) {
    press(0, Qt::RightButton);
    release(0, Qt::RightButton);
    EXPECT_EQ(bar(0)->value(), 192);  // the right button does not move the thumb
    EXPECT_EQ(style.speed_min, 192);
    EXPECT_EQ(style.speed_max, 192);
    EXPECT_EQ(par(19), "192");
    EXPECT_EQ(par(0), "192");
}

TEST_F(RangeModeTest, MouseDragLeftEndToEnd) {
    QTest::mousePress(bar(0), Qt::LeftButton, {}, at(0, 192));
    drag_to(0, at(0, 1));
    // Unlike a drag to mid-channel, this one can be checked exactly: 1 is the slider's lowest
    // value, the one the Home key reaches.
    EXPECT_EQ(bar(0)->value(), 1);
    EXPECT_EQ(par(19), "1");
    QTest::mouseRelease(bar(0), Qt::LeftButton, {}, at(0, 1));
    EXPECT_EQ(style.speed_min, 1);
    EXPECT_EQ(style.speed_max, 192);
    EXPECT_EQ(style.speed, 192.0f);
}

// Keys come without a press, so there is no sweep to store. The labels follow the thumb to 193 and
// then 1, but bounds, selection and speed stay as they were.
TEST_F(RangeModeTest, ArrowKeysOnlyRelabel) {
    bar(0)->setFocus();
    QTest::keyClick(bar(0), Qt::Key_Right);
    EXPECT_EQ(par(0), "193");
    QTest::keyClick(bar(0), Qt::Key_Home);
    EXPECT_EQ(par(19), "1");
    EXPECT_EQ(style.speed_min, 50);
    EXPECT_EQ(style.speed_max, 100);
    EXPECT_EQ(range(0)->selection_start(), 50);
    EXPECT_EQ(range(0)->selection_length(), 50);
    EXPECT_EQ(style.speed, 192.0f);
}

TEST_F(RangeModeTest, TheSelectionIsDrawnOnlyInRangeMode) {
    style.speed_min = 1000;
    style.speed_max = 3000;
    // Speed 1 is far from both sampled values, so a thumb standing there covers neither. set_par()
    // then brings the widgets in line with the record written behind their back.
    style.speed = 1;
    dialog->set_par();
    const QColor highlight = bar(0)->palette().color(QPalette::Active, QPalette::Highlight);
    auto highlighted_at = [&](int value) {
        const QImage image = bar(0)->grab().toImage();
        // The grabbed image is in device pixels, so the widget's point is scaled by the pixel
        // ratio before the lookup.
        const QPoint p = at(0, value) * bar(0)->devicePixelRatioF();
        return image.pixelColor(p) == highlight;
    };
    EXPECT_TRUE(highlighted_at(2000));
    EXPECT_FALSE(highlighted_at(3500));
    // Bar 15 is the speed's change chance; at 0 range mode ends, and the point at 2000, coloured a
    // moment ago, must be plain.
    move(15, 0);
    EXPECT_FALSE(highlighted_at(2000));
}

TEST_F(DialogTest, ChangeChancesSwitchTheModes) {
    struct Slider {
        int chance_bar, bar, min_label, max_label;
        std::int32_t RayStyle::*low;
        std::int32_t RayStyle::*high;
        std::vector<int> dependent_bars, dependent_titles, dependent_labels;
    };
    // Each row ties a chance slider to the slider it switches, its two labels, its bounds in the
    // record, and the controls that are enabled only in range mode.
    const Slider sliders[] = {
        {10, 2, 18, 2, &RayStyle::width_min, &RayStyle::width_max, {13, 14}, {15, 16}, {12, 13}},
        {15, 0, 19, 0, &RayStyle::speed_min, &RayStyle::speed_max, {16, 17}, {18, 17}, {15, 16}},
    };
    for (const Slider& s : sliders) {
        style = RayStyle{};
        style.*s.low = 5;
        style.*s.high = 20;
        open();
        const int top = bar(s.bar)->y();
        auto dependents_enabled = [&](bool expected) {
            for (int i : s.dependent_bars) EXPECT_EQ(bar(i)->isEnabled(), expected) << "Bar(" << i << ")";
            for (int i : s.dependent_titles) EXPECT_EQ(dialog->control<QLabel>("Tit", i)->isEnabled(), expected) << "Tit(" << i << ")";
            for (int i : s.dependent_labels) EXPECT_EQ(dialog->control<QLabel>("Par", i)->isEnabled(), expected) << "Par(" << i << ")";
        };

        move(s.chance_bar, 1);
        EXPECT_EQ(bar(s.bar)->height(), 22);
        EXPECT_EQ(bar(s.bar)->y(), top);
        EXPECT_TRUE(range(s.bar)->selection_shown());
        EXPECT_EQ(range(s.bar)->selection_start(), 5);
        EXPECT_EQ(range(s.bar)->selection_length(), 15);
        // This dialog is never shown, so isVisible() would be false for any label; isHidden()
        // tells whether the label itself was hidden.
        EXPECT_FALSE(dialog->control<QLabel>("Par", s.min_label)->isHidden());
        EXPECT_EQ(par(s.min_label), "5");
        EXPECT_EQ(par(s.max_label), "20");
        dependents_enabled(true);

        bar(s.bar)->setFocus();
        // With the thumb one step off, to 13 or 193, the check after range mode ends shows that
        // the value comes back from the record and not from where the thumb stood.
        QTest::keyClick(bar(s.bar), Qt::Key_Right);  // the thumb moves off the value
        EXPECT_EQ(style.*s.low, 5);
        EXPECT_EQ(style.*s.high, 20);

        move(s.chance_bar, 0);
        EXPECT_EQ(bar(s.bar)->height(), 18);
        EXPECT_EQ(bar(s.bar)->y(), top);
        EXPECT_FALSE(range(s.bar)->selection_shown());
        EXPECT_TRUE(dialog->control<QLabel>("Par", s.min_label)->isHidden());
        dependents_enabled(false);
        const int value = s.bar == 0 ? 192 : 12;
        EXPECT_EQ(bar(s.bar)->value(), value);
        EXPECT_EQ(par(s.max_label).toInt(), value);
    }
}

}  // namespace
}  // namespace mokemoke::qt::testing

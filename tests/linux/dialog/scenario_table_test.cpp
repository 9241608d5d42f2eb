// The table of dialog scenarios through the Qt dialog's real widgets: mouse
// clicks where a user clicks, keys to the focused widget, a real press, drag
// and release on a range slider, the tab bar clicked, a drop-down opened and
// picked by the keyboard; with the real saver session and window behind the
// preview. Each check holds the model and what the widget shows.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "linux/dialog_boxes/about_box.h"
#include "linux/dialog_boxes/save_as_box.h"
#include "linux/dialog/range_slider.h"
#include "preview_rig.h"
#include "scenarios/dialog_scenarios.h"

namespace mokemoke::qt::testing {
namespace {

// Box can't be deduced, so the caller names it. Hidden windows are also among the top-level
// widgets, hence the test for visibility; the result is null when no such box is showing.
template <typename Box>
Box* shown_box() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<Box*>(w); box && box->isVisible()) return box;
    return nullptr;
}

// Where a user clicks a button: on a check box's or option button's
// indicator and caption, the middle of any other.
QPoint click_point(QWidget* w) {
    // Qt takes a click on a check box or option button only inside the style's click rectangle,
    // which may be narrower than the widget. Its middle is therefore asked of the style.
    QStyleOptionButton option;
    option.initFrom(w);
    if (qobject_cast<QCheckBox*>(w))
        return w->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, w).center();
    if (qobject_cast<QRadioButton*>(w))
        return w->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &option, w).center();
    return w->rect().center();
}

// Plays one scenario, picked by its index in the table, on a rig of its own. The helpers turn a
// step into the widget it names, bring its page to the front and send the events; widget_shows()
// then reads back what the widget displays.
class QtScenarioTable : public ::testing::TestWithParam<std::size_t> {
protected:
    PreviewRig rig;
    // Borrowed from the rig, which owns it; set once rig.open() has built the dialog, and needed
    // by the helpers below.
    SettingsDialog* dialog = nullptr;
    RangeSlider* pressed = nullptr;  // the slider a mouse button is held on

    QWidget* widget(const test::ScenarioStep& step) const {
        const ControlInfo& c = step.control();
        return dialog->control(c.name, c.index);
    }

    // A control on a page behind the front one: its tab clicked first, as a
    // user would.
    void bring_page_forward(const ControlInfo& c) {
        // Controls placed on the dialog itself are on no page and need no tab.
        if (c.page == Page::dialog) return;
        auto* tabs = dialog->control<QTabBar>("TabStrip1");
        // The page's number serves as the tab index, so the pages must be numbered in the order of
        // the tabs.
        const int tab = static_cast<int>(c.page);
        if (tabs->currentIndex() != tab) QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
    }

    void key(QWidget* w, Qt::Key k) {
        w->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w, k);
    }

    // The thumb moved to `value` by the keyboard, one step a key, as far as
    // the slider lets it.
    void keys_to(QSlider* slider, int value) {
        // The value is read again before each key, so the direction is always towards the target:
        // from 192 to 195 takes three Right keys. The guard ends the loop if a step ever jumps
        // over the target and back.
        for (int guard = 0; slider->value() != value && guard < 30000; ++guard) {
            const int before = slider->value();
            key(slider, value > before ? Qt::Key_Right : Qt::Key_Left);
            if (slider->value() == before) return;  // greyed, or a box has the dialog
        }
    }

    // Worked out afresh on each call, so it follows the thumb after keys or a drag.
    QPoint thumb(RangeSlider* slider) const { return {slider->x_for_value(slider->value()), slider->height() / 2}; }

    // What the widget shows for an `expect` step, empty when it agrees.
    std::string widget_shows(const test::ScenarioStep& step) {
        // The step's word 1 names the property and the words from 2 on hold what is expected. The
        // answer is a text rather than a bool so that a failed check prints what the widget shows.
        QWidget* w = widget(step);
        const std::string& what = step.words.at(1);
        const auto& value = [&](std::size_t i) { return step.words.at(i); };
        if (what == "enabled") {
            // The dialog itself is greyed while a box has it; this is the control's own.
            const bool shown = w->isEnabledTo(dialog);
            return shown == (value(2) == "yes") ? "" : std::string("the widget shows enabled ") + (shown ? "yes" : "no");
        }
        if (what == "tick") {
            Tick shown = Tick::off;
            if (auto* box = qobject_cast<QCheckBox*>(w))
                shown = box->checkState() == Qt::PartiallyChecked ? Tick::mixed
                        : box->checkState() == Qt::Checked        ? Tick::on
                                                                  : Tick::off;
            else
                shown = static_cast<QAbstractButton*>(w)->isChecked() ? Tick::on : Tick::off;
            // Indexed by the number of the Tick, so the names must stay in the order of its
            // enumerators.
            const char* names[] = {"off", "on", "mixed"};
            return names[static_cast<int>(shown)] == value(2) ? ""
                                                              : std::string("the widget shows ") + names[static_cast<int>(shown)];
        }
        // Tabs are counted from one in the table and from zero in Qt, hence the + 1; a drop-down's
        // entries are counted from zero in both.
        if (what == "value") {
            int shown = 0;
            if (auto* slider = qobject_cast<QSlider*>(w)) shown = slider->value();
            else if (auto* combo = qobject_cast<QComboBox*>(w)) shown = combo->currentIndex();
            else if (auto* tabs = qobject_cast<QTabBar*>(w)) shown = tabs->currentIndex() + 1;
            return shown == step.number(2) ? "" : "the widget shows " + std::to_string(shown);
        }
        if (what == "selection") {
            auto* range = qobject_cast<RangeSlider*>(w);
            if (!range) return "not a range slider";
            // Compared as start and length, not as two ends: bounds 50 and 100 are written 50 50.
            if (range->selection_start() == step.number(2) && range->selection_length() == step.number(3)) return "";
            return "the widget shows " + std::to_string(range->selection_start()) + " " +
                   std::to_string(range->selection_length());
        }
        // A property unknown here gives a text, so the step fails instead of passing unchecked.
        return "no widget check for " + what;
    }
};

TEST_P(QtScenarioTable, ThroughTheWidgets) {
    const test::Scenario& scenario = test::dialog_scenarios()[GetParam()];
    // The record must be in place before open(), which builds the saver session and the dialog on
    // it.
    rig.style = scenario.record;
    rig.open();
    dialog = rig.dialog.get();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));

    // What the last preview check saw. An unchanged load count means the same ray, whose ticks may
    // not fall back; after a new load the old count says nothing and is not compared.
    std::uint64_t ticks_seen = 0;
    int loads_seen = rig.life->status().loads;
    for (const test::ScenarioStep& step : scenario.steps) {
        SCOPED_TRACE(step.where());
        const std::string& verb = step.verb;
        if (verb == "click") {
            bring_page_forward(step.control());
            QWidget* w = widget(step);
            QTest::mouseClick(w, Qt::LeftButton, {}, click_point(w));
        } else if (verb == "scroll" || verb == "press" || verb == "release") {
            bring_page_forward(step.control());
            auto* slider = static_cast<QSlider*>(widget(step));
            if (verb == "press") {
                auto* range = qobject_cast<RangeSlider*>(slider);
                ASSERT_NE(range, nullptr) << "a press is driven on the range sliders";
                // The thumb is brought to the starting value before the button goes down, so the
                // keys take no part in the drag and the press lands on the thumb.
                keys_to(range, step.number(1));
                QTest::mousePress(range, Qt::LeftButton, {}, thumb(range));
                // From here until the release, a scroll on this slider is a drag with the button
                // held and no longer plain keys.
                pressed = range;
            } else if (verb == "scroll" && pressed == slider) {
                // Dragged there with the button held, the last pixel's worth by keys.
                QTest::mouseMove(pressed, {pressed->x_for_value(step.number(1)), pressed->height() / 2});
                keys_to(pressed, step.number(1));
            } else if (verb == "scroll") {
                keys_to(slider, step.number(1));
            } else {
                ASSERT_EQ(pressed, slider) << "no button is held on it";
                // The keys settle the final value first; the release point is then taken from the
                // thumb where it ended.
                keys_to(pressed, step.number(1));
                QTest::mouseRelease(pressed, Qt::LeftButton, {}, thumb(pressed));
                pressed = nullptr;
            }
        } else if (verb == "pick") {
            if (auto* tabs = qobject_cast<QTabBar*>(widget(step))) {
                // Tabs are numbered from one in the table, so a pick of 2 clicks the tab at index
                // 1.
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(step.number(1) - 1).center());
            } else {
                bring_page_forward(step.control());
                auto* combo = static_cast<QComboBox*>(widget(step));
                // Opened by a click; the entry reached by arrow keys, taken by Enter.
                QTest::mouseClick(combo, Qt::LeftButton);
                // A greyed drop-down opens no list. The step then does nothing, and the scenario's
                // later checks tell whether that was right.
                if (combo->view()->isVisible()) {
                    QAbstractItemView* list = combo->view();
                    // The current row is read after each key, so the way from row 0 to row 3 is
                    // three Down keys; the guard stops the loop if the row can't be reached.
                    for (int guard = 0; list->currentIndex().row() != step.number(1) && guard < 64; ++guard)
                        QTest::keyClick(list, list->currentIndex().row() < step.number(1) ? Qt::Key_Down : Qt::Key_Up);
                    QTest::keyClick(list, Qt::Key_Return);
                }
            }
        } else if (verb == "key") {
            bring_page_forward(step.control());
            key(widget(step), test::key_direction(step) > 0 ? Qt::Key_Right : Qt::Key_Left);
        } else if (verb == "input") {
            SaverWindow* w = rig.session->current();
            ASSERT_TRUE(w && w->isVisible()) << "input on a preview that is not shown";
            // At least one tick is run first, so the click meets a saver that is already drawing.
            ASSERT_TRUE(rig.runs_for(1));
            QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
            // The session must have let go of the window by the time the click returns; no event
            // loop runs in between.
            EXPECT_EQ(rig.session->current(), nullptr) << "the click closed it";
        } else if (verb == "close-box") {
            ASSERT_TRUE(dialog->model().inert()) << "no box is open";
            // The dialog's own message box is tried first, then any other box of the program. The
            // model already says that one is open, so finding neither means that model and view
            // disagree.
            QWidget* box = dialog->message_box();
            if (!box) box = shown_box<BoxWindow>();
            ASSERT_NE(box, nullptr) << "the model has a box the view did not open";
            QTest::keyClick(box, Qt::Key_Escape);
            // The pointer is read again after Escape, so closing must hide the box and not delete
            // it on the spot.
            EXPECT_FALSE(box->isVisible());
        } else if (test::checks_the_model(step)) {
            EXPECT_EQ(test::check_model(step, dialog->model()), "");
            if (verb == "inert") {
                // The word is yes or no for inert, the opposite of enabled: at "no" the dialog
                // must accept input, at "yes" it must be greyed.
                EXPECT_EQ(dialog->isEnabled(), step.words[0] == "no") << "the dialog's greying";
            }
            // An expect step is checked twice, in the model above and on the widget here, so a
            // view that lags behind its model fails.
            if (verb == "expect") {
                EXPECT_EQ(widget_shows(step), "");
            }
        } else if (verb == "command") {
            const std::string& name = step.words[0];
            if (name == "about") EXPECT_NE(shown_box<AboutBox>(), nullptr);
            else if (name == "save_as") EXPECT_NE(shown_box<SaveAsBox>(), nullptr);
            else if (name == "ok") EXPECT_TRUE(rig.ends == 1 && std::filesystem::exists(rig.settings()));
            else if (name == "cancel") EXPECT_TRUE(rig.ends == 1 && !std::filesystem::exists(rig.settings()));
            else FAIL() << "no such command";
        } else if (verb == "preview") {
            const std::string& expected = step.words[0];
            const PreviewStatus& status = rig.life->status();
            SaverWindow* w = rig.session->current();
            if (expected == "running") {
                ASSERT_TRUE(status.shown && w && w->isVisible() && w->timer_enabled());
                if (status.loads == loads_seen) {
                    EXPECT_GE(rig.ray.ticks_finished(), ticks_seen) << "the same ray goes on";
                }
                const std::uint64_t before = rig.ray.ticks_finished();
                // A timer that says it is enabled is not enough; two more ticks must really
                // finish.
                EXPECT_TRUE(rig.runs_for(2)) << "its ticks advance";
                EXPECT_GT(rig.ray.ticks_finished(), before);
                ticks_seen = rig.ray.ticks_finished();
                loads_seen = status.loads;
            } else if (expected == "hidden") {
                EXPECT_TRUE(status.loaded);
                ASSERT_NE(w, nullptr);
                // None of the three may hold: a hidden preview stays loaded and keeps its window,
                // but neither shows it nor runs its timer.
                EXPECT_FALSE(status.shown || w->isVisible() || w->timer_enabled());
                const std::uint64_t now = rig.ray.ticks_finished();
                // The event loop runs for 50 ms, in which a timer still going would raise the
                // count.
                QTest::qWait(50);
                EXPECT_EQ(rig.ray.ticks_finished(), now) << "stopped";
                if (status.loads == loads_seen) {
                    EXPECT_GE(now, ticks_seen) << "kept";
                }
                // Kept for the next running check: if no new load comes in between, the ray must
                // go on from this count.
                ticks_seen = now;
                loads_seen = status.loads;
            } else {
                // Also catches a misspelt state, since any word but the three fails here.
                EXPECT_EQ(expected, "closed");
                EXPECT_FALSE(status.loaded || status.shown);
                EXPECT_EQ(w, nullptr);
            }
        } else if (verb == "loads") {
            EXPECT_EQ(rig.life->status().loads, step.number(0));
        } else if (verb == "draw-mode") {
            EXPECT_EQ(rig.ray.draw_mode(), step.number(0));
        } else if (verb == "rings") {
            ASSERT_NE(rig.session->current(), nullptr);
            // Only a lower bound, as the trail may have grown further while the events ran.
            EXPECT_GE(rig.session->current()->walker().trail_x.size(), static_cast<std::size_t>(step.number(0)));
        } else {
            // An unknown verb fails the scenario, so a new kind of step can't be skipped
            // unnoticed.
            FAIL() << "no such step";
        }
    }
    // A scenario may end with the button down; it is let go here so that the held state doesn't
    // reach the next one.
    if (pressed) QTest::mouseRelease(pressed, Qt::LeftButton, {}, thumb(pressed));
}

// Makes one test for each index, so a failing scenario is reported under its own name and the
// others still run.
INSTANTIATE_TEST_SUITE_P(Dialog, QtScenarioTable, test::scenario_indexes(), test::scenario_test_name);

}  // namespace
}  // namespace mokemoke::qt::testing

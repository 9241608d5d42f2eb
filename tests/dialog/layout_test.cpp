// The layout with the fonts installed here: nothing clipped, nothing
// covering another control's text.
#include <QAbstractItemView>
#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>

#include "dialog_fixture.h"

namespace mokemoke::testing {
namespace {

// The controls that carry text, with their parents' offsets folded in.
std::vector<std::pair<QWidget*, QRect>> text_controls(QWidget* page) {
    std::vector<std::pair<QWidget*, QRect>> out;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        // Sliders, frames and lists are left out. Only labels and buttons of every kind have their
        // text measured.
        if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w)) continue;
        // Asks whether the control would be visible if the page were, so pages behind the front
        // one are measured too. Controls hidden in their own right are skipped.
        if (!w->isVisibleTo(page)) continue;
        // Controls in different group frames have positions relative to those frames. Mapped to
        // the page, their rectangles can be compared with each other.
        out.emplace_back(w, QRect(w->mapTo(page, QPoint(0, 0)), w->size()));
    }
    return out;
}

TEST_F(DialogTest, NoTextIsClippedOrCovered) {
    // Range mode makes the minimum labels visible as well.
    style.speed_change_chance = 0.5f;
    // Any chance above 0 is enough for range mode.
    style.width_change_chance = 0.5f;
    // Values with many digits make the labels as wide as they are likely to get, so a label that
    // fits only its default text fails.
    style.speed_min = 1000;
    style.speed_max = 4096;
    style.width_min = 1000;
    style.width_max = 1023;
    style.trail_length = 10000;
    open();
    std::vector<QWidget*> areas(c().frame3.begin(), c().frame3.end());
    // The dialog joins the list for its bottom row. Its search for children also finds everything
    // on the pages, hence the parent checks in both loops.
    areas.push_back(dialog.get());
    for (QWidget* area : areas) {
        const auto controls = text_controls(area);
        for (const auto& [w, r] : controls) {
            // Only the dialog's own bottom row, not the pages again.
            if (area == dialog.get() && w->parentWidget() != dialog.get()) continue;
            const QSize hint = w->sizeHint();
            // Push buttons are excused from their size hint only. Their captions must still fit by
            // the check on `room` below.
            if (!qobject_cast<QPushButton*>(w)) {
                EXPECT_GE(w->width(), hint.width()) << w->objectName().toStdString() << " "
                                                    << qPrintable(w->property("text").toString());
            }
            // The caption's own room, past any indicator.
            QRect room = w->rect();
            if (auto* box = qobject_cast<QCheckBox*>(w)) {
                // The style needs the box's state, font and rectangle to work out where the tick
                // mark ends and the caption begins.
                QStyleOptionButton option;
                option.initFrom(box);
                option.text = box->text();
                room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
            } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
                QStyleOptionButton option;
                option.initFrom(radio);
                option.text = radio->text();
                room = radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
            }
            // For labels and push buttons `room` is the whole widget. For check boxes and radio
            // buttons it is what the indicator leaves over.
            EXPECT_GE(room.width(), w->fontMetrics().horizontalAdvance(w->property("text").toString()))
                << qPrintable(w->property("text").toString()) << " is clipped";
            for (const auto& [other, q] : controls) {
                // A control lies inside its own ancestors by design, so such pairs are no
                // collision.
                if (other == w || other->isAncestorOf(w) || w->isAncestorOf(other)) continue;
                if (area == dialog.get() && other->parentWidget() != dialog.get()) continue;
                // Neighbours designed edge to edge may share a pixel.
                const QRect overlap = r.intersected(q);
                // One thin side is enough to pass: an overlap of 1 x 18 is accepted, one of 2 x 2
                // fails.
                EXPECT_TRUE(overlap.isEmpty() || overlap.width() <= 1 || overlap.height() <= 1)
                    << qPrintable(w->property("text").toString()) << " (" << qPrintable(w->objectName())
                    << ") covers " << qPrintable(other->property("text").toString()) << " ("
                    << qPrintable(other->objectName()) << ")";
            }
            // Inside its group frame or page.
            EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry()))
                << qPrintable(w->property("text").toString()) << " leaves its frame";
        }
    }
}

}  // namespace
}  // namespace mokemoke::testing

namespace mokemoke::testing {
namespace {

TEST_F(DialogTest, DrawModeListOpensWideEnoughForItsEntries) {
    open();
    dialog->show();
    // The popup is measured on screen, so the dialog must really be exposed first. If it never is,
    // the test stops here instead of comparing meaningless widths.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    QComboBox* list = c().combo2;
    list->showPopup();
    int widest = 0;
    for (int i = 0; i < list->count(); ++i)
        widest = std::max(widest, list->view()->fontMetrics().horizontalAdvance(list->itemText(i)));
    // The viewport is the room left inside the popup's frame and beside a scroll bar, so an entry
    // as wide as the whole popup could still be cut off.
    EXPECT_GE(list->view()->viewport()->width(), widest);
    list->hidePopup();
}

}  // namespace
}  // namespace mokemoke::testing

// The layout with the fonts installed here: nothing clipped, nothing
// covering or touching another control's text, the titles of a column in
// line, the draw-mode box in its place and its list as wide as its entries.
#include <QAbstractItemView>
#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>

#include <map>
#include <set>

#include "dialog_fixture.h"
#include "core/dialog_model/control_table.h"

namespace mokemoke::qt::testing {
namespace {

// The controls that carry text, with their parents' offsets folded in.
std::vector<std::pair<QWidget*, QRect>> text_controls(QWidget* page) {
    std::vector<std::pair<QWidget*, QRect>> out;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w)) continue;
        if (!w->isVisibleTo(page)) continue;
        out.emplace_back(w, QRect(w->mapTo(page, QPoint(0, 0)), w->size()));
    }
    return out;
}

TEST_F(DialogTest, NoTextIsClippedOrCovered) {
    // Range mode makes the minimum labels visible as well.
    style.speed_change_chance = 0.5f;
    style.width_change_chance = 0.5f;
    style.speed_min = 1000;
    style.speed_max = 4096;
    style.width_min = 1000;
    style.width_max = 1023;
    style.trail_length = 10000;
    open();
    std::vector<QWidget*> areas = pages();
    areas.push_back(dialog.get());
    for (QWidget* area : areas) {
        const auto controls = text_controls(area);
        for (const auto& [w, r] : controls) {
            // Only the dialog's own bottom row, not the pages again.
            if (area == dialog.get() && w->parentWidget() != dialog.get()) continue;
            const QSize hint = w->sizeHint();
            if (!qobject_cast<QPushButton*>(w)) {
                EXPECT_GE(w->width(), hint.width()) << w->objectName().toStdString() << " "
                                                    << qPrintable(w->property("text").toString());
            }
            // The caption's own room, past any indicator.
            QRect room = w->rect();
            if (auto* box = qobject_cast<QCheckBox*>(w)) {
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
            EXPECT_GE(room.width(), w->fontMetrics().horizontalAdvance(w->property("text").toString()))
                << qPrintable(w->property("text").toString()) << " is clipped";
            for (const auto& [other, q] : controls) {
                if (other == w || other->isAncestorOf(w) || w->isAncestorOf(other)) continue;
                if (area == dialog.get() && other->parentWidget() != dialog.get()) continue;
                // Neighbours designed edge to edge may share a pixel.
                const QRect overlap = r.intersected(q);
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

// Where a control's text (with a check box's or option button's indicator)
// is drawn, in `area`'s pixels; a push button is its whole face.
QRect ink(QWidget* w, QWidget* area) {
    QRect r(QPoint(0, 0), w->size());
    const QString text = w->property("text").toString();
    const int advance = w->fontMetrics().horizontalAdvance(text);
    if (auto* label = qobject_cast<QLabel*>(w)) {
        const Qt::Alignment a = label->alignment();
        const int left = a & Qt::AlignRight ? r.right() + 1 - advance
                         : a & Qt::AlignHCenter ? (r.width() - advance) / 2
                                                 : 0;
        r = QRect(left, 0, advance, r.height());
    } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        const QRect room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        r.setRight(room.left() + advance);
    } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        const QRect room = radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
        r.setRight(room.left() + advance);
    }
    return QRect(w->mapTo(area, r.topLeft()), r.size());
}

TEST_F(DialogTest, TextsOfNeighboursKeepAGapBetweenThem) {
    // Range mode shows the minimum labels too, with wide numbers.
    style.speed_change_chance = 0.5f;
    style.width_change_chance = 0.5f;
    style.speed_min = 1000;
    style.speed_max = 4096;
    style.width_min = 1000;
    style.width_max = 1023;
    style.trail_length = 10000;
    style.turn_chance = 0.99f;
    style.max_turn = 1.99f;
    open();
    for (QWidget* page : pages()) {
        const auto controls = text_controls(page);
        for (const auto& [w, r] : controls) {
            for (const auto& [other, q] : controls) {
                if (other == w || other->isAncestorOf(w) || w->isAncestorOf(other)) continue;
                // The toggle buttons are designed edge to edge.
                if (qobject_cast<QPushButton*>(w) && qobject_cast<QPushButton*>(other)) continue;
                const QRect a = ink(w, page), b = ink(other, page);
                if (a.bottom() < b.top() || b.bottom() < a.top() || a.left() > b.left()) continue;
                EXPECT_GE(b.left() - a.right() - 1, 4)
                    << qPrintable(w->property("text").toString()) << " touches "
                    << qPrintable(other->property("text").toString());
            }
        }
    }
}

TEST_F(DialogTest, TheTitlesOfAColumnOfSlidersLineUp) {
    open();
    // Sliders with one left edge make a column; their titles share one too.
    std::map<std::pair<QWidget*, int>, std::set<int>> title_edges;
    for (const ControlInfo& info : dialog_controls()) {
        if (info.kind != ControlKind::slider) continue;
        QSlider* slider = bar(info.index);
        title_edges[{slider->parentWidget(), slider->x()}].insert(dialog->control<QLabel>("Tit", info.title)->x());
    }
    for (const auto& [column, edges] : title_edges)
        EXPECT_EQ(edges.size(), 1u) << "the sliders at x " << column.second << " have titles at "
                                    << *edges.begin() << " and " << *edges.rbegin();
}

// Closed, the draw-mode box keeps its designed place and cuts a long entry
// (widened to show every entry it ran under 「初めの色」 to the page's edge);
// open, its list is as wide as its longest entry.
TEST_F(DialogTest, TheDrawModeBoxIsAsDesignedClosedAndAsItsLongestEntryOpen) {
    open();
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    QComboBox* list = dialog->control<QComboBox>("Combo2");
    // The table's (1620, 5040) 1695 x 315 twips, 15 to a pixel.
    EXPECT_EQ(list->geometry(), QRect(108, 336, 113, 21));
    for (QWidget* page : pages()) {
        if (!page->isAncestorOf(list)) continue;
        const QRect box(list->mapTo(page, QPoint(0, 0)), list->size());
        for (QWidget* other : page->findChildren<QWidget*>()) {
            if (other == list || other->isAncestorOf(list) || list->isAncestorOf(other) || !other->isVisibleTo(page))
                continue;
            EXPECT_FALSE(QRect(other->mapTo(page, QPoint(0, 0)), other->size()).intersects(box))
                << "the box runs under " << other->objectName().toStdString() << " "
                << qPrintable(other->property("text").toString());
        }
    }

    list->showPopup();
    int widest = 0;
    for (int i = 0; i < list->count(); ++i)
        widest = std::max(widest, list->view()->fontMetrics().horizontalAdvance(list->itemText(i)));
    const int shown = list->view()->viewport()->width();
    EXPECT_GE(shown, widest);
    EXPECT_LE(shown, widest + 40) << "the list is wider than its longest entry needs";
    list->hidePopup();
}

}  // namespace
}  // namespace mokemoke::qt::testing

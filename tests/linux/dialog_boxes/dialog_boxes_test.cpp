// The dialog with the program's boxes on a file of presets: Combo1 shows the
// list and a pick shows the preset in every control, 削除's messages and the
// save-as box take the dialog until they close, and a save shows its entry.
#include "linux/dialog_boxes/dialog_boxes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

#include "box_fixture.h"
#include "core/dialog_model/preset_fixture.h"
#include "linux/dialog_boxes/save_as_box.h"
#include "core/settings/settings_file.h"

namespace mokemoke::qt {
namespace {

using test::control_states;
using test::lively_style;
using Names = std::vector<std::string>;

class DialogPresetsTest : public test::PresetFile {
protected:
    // A first-run file plus presets: "lively" (every control away from its
    // default), "x" and "y" (distinct values).
    void SetUp() override {
        ProfileDocument doc;
        doc.set("PRESET", "INDEX", "3");
        doc.set("PRESET", "0", "lively");
        doc.set("PRESET", "1", "x");
        doc.set("PRESET", "2", "y");
        store_style(doc, RayStyle{}, "RayStyle");
        store_style(doc, lively_style(), "lively");
        store_style(doc, test::distinct_style(1), "x");
        store_style(doc, test::distinct_style(2), "y");
        write(doc.bytes());
        open_dialog();
    }
    void open_dialog() {
        dialog_ = std::make_unique<SettingsDialog>(style_, path(), host_);
        give_boxes(*dialog_);
        dialog_->show();
    }
    QComboBox* combo1() const { return dialog_->control<QComboBox>("Combo1"); }
    Names combo_names() const {
        Names names;
        for (int i = 0; i < combo1()->count(); ++i) names.push_back(combo1()->itemText(i).toStdString());
        return names;
    }
    // What the user does when picking an entry of the list.
    void pick(int position) {
        combo1()->setCurrentIndex(position);
        emit combo1()->activated(position);
    }
    void press_delete() { QTest::mouseClick(dialog_->control<QPushButton>("Command3"), Qt::LeftButton); }

    RayStyle style_;
    test::FakeHost host_;
    std::unique_ptr<SettingsDialog> dialog_;
};

TEST_F(DialogPresetsTest, OpensWithTheListFilledAndNothingPickedOrLoaded) {
    EXPECT_EQ(combo_names(), (Names{"lively", "x", "y"}));
    EXPECT_EQ(combo1()->currentIndex(), -1);
    EXPECT_EQ(style_, RayStyle{});
    EXPECT_EQ(dialog_->model().presets()->preset_count(), 3);
}

TEST_F(DialogPresetsTest, PickingAPresetShowsItInEveryControlAndCancelWritesNothing) {
    const std::string before = bytes();
    const QStringList default_controls = control_states(*dialog_);

    pick(0);
    EXPECT_EQ(style_, lively_style());
    EXPECT_EQ(host_.draw_mode, lively_style().draw_mode);
    EXPECT_EQ(host_.trail_length_changes, 1);

    // Every control as a dialog opened on that record shows it.
    RayStyle fresh_style = lively_style();
    test::FakeHost fresh_host;
    SettingsDialog fresh(fresh_style, path(), fresh_host);
    fresh.show();
    const QStringList shown = control_states(*dialog_);
    EXPECT_EQ(shown, control_states(fresh));
    EXPECT_NE(shown, default_controls);

    QSignalSpy ended(dialog_.get(), &SettingsDialog::end_program);
    QTest::mouseClick(dialog_->control<QPushButton>("btn", 1), Qt::LeftButton);  // キャンセル
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(bytes(), before);
}

TEST_F(DialogPresetsTest, DeleteRemovesThePickedEntryAndLeavesNonePicked) {
    pick(1);
    const RayStyle loaded = style_;
    press_delete();
    EXPECT_EQ(combo_names(), (Names{"lively", "y"}));
    EXPECT_EQ(combo1()->currentIndex(), -1);
    EXPECT_EQ(style_, loaded);  // the current parameters stay
    EXPECT_FALSE(document().has_section("x"));

    const std::string before = bytes();
    press_delete();  // nothing picked: nothing happens
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(combo_names(), (Names{"lively", "y"}));
}

TEST_F(DialogPresetsTest, ADeletesMessageTakesTheDialogUntilItClosesHoweverItCloses) {
    for (const bool by_frame : {false, true}) {
        SCOPED_TRACE(by_frame ? "close box" : "Escape");
        write_presets({"a", "b"});
        open_dialog();
        pick(1);
        write_presets({"a", "c", "d"});  // another program rewrote the list
        press_delete();
        EXPECT_EQ(combo_names(), (Names{"a", "c", "d"}));
        QMessageBox* message = dialog_->message_box();
        ASSERT_NE(message, nullptr);
        EXPECT_TRUE(message->isVisible());
        EXPECT_TRUE(message->text().contains(QStringLiteral("読み直しました")));
        EXPECT_TRUE(dialog_->model().inert());
        EXPECT_FALSE(dialog_->isEnabled());
        EXPECT_TRUE(message->isEnabled()) << "not a child of the greyed dialog";

        if (by_frame) message->close();
        else QTest::keyClick(message, Qt::Key_Escape);
        EXPECT_FALSE(dialog_->model().inert());
        EXPECT_TRUE(dialog_->isEnabled());
    }
}

TEST_F(DialogPresetsTest, SavingShowsTheSavedEntryPickedAndLoadsItBack) {
    struct Case {
        const char* name;
        Names names;
        int picked;
    };
    const Case cases[] = {
        {"new", {"lively", "x", "y", "new"}, 3},
        {"X", {"lively", "x", "y", "new"}, 1},  // already listed: updated in place, once confirmed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        style_ = test::distinct_style(7);
        style_.speed = 1.23456789f;  // more digits than the file keeps
        dialog_->set_par();
        SaveAsBox* box = test::click_open<SaveAsBox>(*dialog_, "Command2");
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(dialog_->isEnabled());
        box->text1()->setText(QString::fromUtf8(c.name));
        QTest::mouseClick(box->command1(), Qt::LeftButton);
        if (QMessageBox* question = box->question())
            QTest::mouseClick(question->button(QMessageBox::Yes), Qt::LeftButton);

        EXPECT_TRUE(dialog_->isEnabled());
        EXPECT_EQ(combo_names(), c.names);
        EXPECT_EQ(combo1()->currentIndex(), c.picked);
        // The record now holds what the file holds.
        RayStyle stored;
        load_style_from(document(), stored, c.name);
        EXPECT_EQ(style_, stored);
        EXPECT_EQ(style_.speed, 1.234568f);
    }
}

}  // namespace
}  // namespace mokemoke::qt

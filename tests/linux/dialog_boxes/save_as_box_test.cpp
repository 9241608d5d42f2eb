/*
 * Drives the save-as box, opened from a settings dialog with Command2, on a file that starts with
 * the single preset x. The fixture opens a box before each test. Pressing OK then either saves,
 * reports a PresetResult through the saved signal and closes the box, or leaves it open with a
 * message or a question. The tests compare the file's bytes, the preset list, the recorded results
 * and the dialog's enabled state, so that a refusal is seen to change none of them.
 */
#include "linux/dialog_boxes/save_as_box.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "box_fixture.h"
#include "core/dialog_model/preset_fixture.h"

namespace mokemoke::qt {
namespace {

using Names = std::vector<std::string>;

class SaveAsBoxTest : public test::PresetFile {
protected:
    void SetUp() override {
        write_presets({"x"});
        // The dialog read the list when it opened, before the file was written.
        dialog_.model().fill_preset_list(list_);
        dialog_.show_state();
        // Has to come before open_box, which clicks Command2 and expects a box to appear.
        give_boxes(dialog_);
        dialog_.show();
        open_box();
    }
    // The pointer is already null when a test closed the box and sent its deferred deletion.
    // Otherwise the box, open or merely closed, is deleted here while dialog_ still exists.
    void TearDown() override {
        if (box_) delete box_.data();
    }
    // Each click makes a new box, so the saved signal has to be connected again each time. A
    // failed ASSERT leaves only this helper, before the connection is tried on a null box.
    void open_box() {
        box_ = test::click_open<SaveAsBox>(dialog_, "Command2");
        ASSERT_TRUE(box_);
        connect_saved();
    }
    void connect_saved() {
        QObject::connect(box_, &SaveAsBox::saved, [this](const PresetResult& r) { saved_.push_back(r); });
    }
    // The box may have closed by the time this returns, so callers check box_ before they look for
    // a message or question.
    void type_and_press_ok(const QString& name) {
        box_->text1()->setText(name);
        QTest::mouseClick(box_->command1(), Qt::LeftButton);
    }
    // The box and the dialog as they are after a refused name.
    void expect_still_open_with(const QString& message) {
        ASSERT_TRUE(box_);
        EXPECT_TRUE(box_->isVisible());
        EXPECT_FALSE(dialog_.isEnabled());
        QMessageBox* shown = box_->message();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->text(), message);
        EXPECT_EQ(shown->standardButtons(), QMessageBox::Ok);
        // Holds only if no earlier save is still recorded; a test that has saved before must clear
        // saved_ first.
        EXPECT_TRUE(saved_.empty());
    }

    RayStyle style_ = test::distinct_style(4);
    test::FakeHost host_;
    // Members are built in this order: the dialog takes style_ and host_, and list_ refers into
    // the dialog's model. All of it happens before SetUp writes the file.
    SettingsDialog dialog_{style_, path(), host_};
    PresetList& list_ = *dialog_.model().presets();
    QPointer<SaveAsBox> box_;
    std::vector<PresetResult> saved_;
};

TEST_F(SaveAsBoxTest, HasItsCaptionAndControlsAndStartsEmpty) {
    EXPECT_EQ(box_->windowTitle(), QStringLiteral("設定に名前を付けて保存"));
    EXPECT_EQ(box_->label1()->text(), QStringLiteral("保存する名前："));
    EXPECT_TRUE(box_->text1()->text().isEmpty());
    EXPECT_EQ(box_->command1()->text(), QStringLiteral("OK"));
    EXPECT_EQ(box_->command2()->text(), QStringLiteral("キャンセル"));
    EXPECT_FALSE(dialog_.isEnabled());
    EXPECT_TRUE(box_->isEnabled());
}

TEST_F(SaveAsBoxTest, OkSavesClosesAndGivesTheDialogBack) {
    type_and_press_ok(QStringLiteral("新しい"));
    ASSERT_EQ(saved_.size(), 1u);
    // Positions count from 0: x has 0, so the new name, added at the end, has 1.
    EXPECT_EQ(saved_[0].position, 1);
    EXPECT_EQ(list_.names(), (Names{"x", "新しい"}));
    RayStyle stored;
    load_style_from(document(), stored, "新しい");
    EXPECT_EQ(stored, style_);
    EXPECT_TRUE(dialog_.isEnabled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(box_);
}

TEST_F(SaveAsBoxTest, CancelAndTheCloseBoxWriteNothing) {
    const std::string before = bytes();
    box_->text1()->setText(QStringLiteral("never"));
    QTest::mouseClick(box_->command2(), Qt::LeftButton);
    EXPECT_TRUE(dialog_.isEnabled());
    EXPECT_EQ(bytes(), before);

    open_box();
    EXPECT_TRUE(box_->text1()->text().isEmpty());  // a new box each time
    box_->text1()->setText(QStringLiteral("never"));
    box_->close();
    EXPECT_TRUE(dialog_.isEnabled());
    EXPECT_EQ(bytes(), before);
    EXPECT_TRUE(saved_.empty());
}

TEST_F(SaveAsBoxTest, EnterInTheNameSavesAndEscapeCancels) {
    // SetUp has already opened a box; it is closed so that each round below starts with its own.
    box_->close();
    for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(enter);
        open_box();
        box_->text1()->setText(enter == Qt::Key_Return ? QStringLiteral("return") : QStringLiteral("keypad"));
        // A real Enter key on the keypad arrives with the keypad modifier, so the test sends it
        // too.
        QTest::keyClick(box_->text1(), enter, enter == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_TRUE(dialog_.isEnabled()) << "the box did not close";
    }
    EXPECT_EQ(list_.names(), (Names{"x", "return", "keypad"}));
    ASSERT_EQ(saved_.size(), 2u);

    // Enter on a name that is refused gives its message, as OK does.
    open_box();
    // Drops the two saves made above, since expect_still_open_with requires an empty record.
    saved_.clear();
    QTest::keyClick(box_->text1(), Qt::Key_Return);
    expect_still_open_with(QStringLiteral("保存する名前を入力してください"));
    QTest::mouseClick(box_->message()->button(QMessageBox::Ok), Qt::LeftButton);

    const std::string before = bytes();
    box_->text1()->setText(QStringLiteral("never"));
    QTest::keyClick(box_->text1(), Qt::Key_Escape);
    EXPECT_TRUE(dialog_.isEnabled());
    EXPECT_EQ(bytes(), before);
    EXPECT_TRUE(saved_.empty());
}

TEST_F(SaveAsBoxTest, AnEmptyNameAsksForOneAndTheBoxStaysOpen) {
    const std::string before = bytes();
    // A name of blanks alone counts as no name and gets the same message as an empty one, not the
    // one about surrounding blanks. The second round also presses OK with the first message still
    // unanswered.
    for (const QString& name : {QString(), QStringLiteral("   ")}) {
        type_and_press_ok(name);
        expect_still_open_with(QStringLiteral("保存する名前を入力してください"));
        EXPECT_EQ(box_->message()->windowTitle(), QStringLiteral("もけもけポルメナ光線"));
    }
    EXPECT_EQ(bytes(), before);
    // Answered, the message goes and the name can be typed.
    QTest::mouseClick(box_->message()->button(QMessageBox::Ok), Qt::LeftButton);
    // The answered message may still be waiting for its deferred deletion, so that is sent before
    // message() is expected to be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(box_->message(), nullptr);
    type_and_press_ok(QStringLiteral("named"));
    EXPECT_EQ(saved_.size(), 1u);
}

TEST_F(SaveAsBoxTest, ARefusedNameSaysWhyAndWritesNothing) {
    const std::string before = bytes();
    // Each name is paired with a piece of text its message must contain. The blank before x is
    // refused, not trimmed to match the listed x, and 64 letters are too many. The name preset is
    // refused even in small letters, because the list itself is kept in the section PRESET.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral(" x"), QStringLiteral("前後に空白")},
        {QStringLiteral("a\nb"), QStringLiteral("制御文字")},
        {QString(64, QLatin1Char('a')), QStringLiteral("長すぎます")},
        {QStringLiteral("〜"), QStringLiteral("〜")},  // names the character that cannot be stored
        {QStringLiteral("preset"), QStringLiteral("PRESET")},
    };
    for (const auto& [name, says] : cases) {
        SCOPED_TRACE(name.toStdString());
        type_and_press_ok(name);
        ASSERT_TRUE(box_ && box_->message());
        EXPECT_TRUE(box_->message()->text().contains(says)) << box_->message()->text().toStdString();
        EXPECT_TRUE(box_->isVisible());
        EXPECT_FALSE(dialog_.isEnabled());
    }
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(list_.names(), Names{"x"});
    EXPECT_TRUE(saved_.empty());
}

// A listed name, in any letter case, is saved over only when the user says
// Yes; No writes nothing and leaves the name to be changed.
TEST_F(SaveAsBoxTest, AListedNameAsksBeforeItIsReplaced) {
    // Both spellings find the listed entry, and the question quotes it as listed, so typing X also
    // asks about x.
    for (const QString& name : {QStringLiteral("x"), QStringLiteral("X")}) {
        SCOPED_TRACE(name.toStdString());
        const std::string before = bytes();
        type_and_press_ok(name);
        ASSERT_TRUE(box_ && box_->question());
        EXPECT_TRUE(box_->question()->text().contains(QStringLiteral("「x」"))) << box_->question()->text().toStdString();
        EXPECT_EQ(box_->question()->standardButtons(), QMessageBox::Yes | QMessageBox::No);
        // No is the default, so a hasty Enter does not replace the preset.
        EXPECT_EQ(box_->question()->defaultButton(), box_->question()->button(QMessageBox::No));
        // Checked before the answer too: the file must not change while the question is still
        // open.
        EXPECT_EQ(bytes(), before);
        QTest::mouseClick(box_->question()->button(QMessageBox::No), Qt::LeftButton);
        EXPECT_EQ(bytes(), before);
        EXPECT_TRUE(box_->isVisible());
        EXPECT_TRUE(saved_.empty());
    }
    type_and_press_ok(QStringLiteral("X"));
    ASSERT_TRUE(box_ && box_->question());
    QTest::mouseClick(box_->question()->button(QMessageBox::Yes), Qt::LeftButton);
    ASSERT_EQ(saved_.size(), 1u);
    EXPECT_TRUE(saved_[0].updated_existing);
    // Saving as X updates the entry in place, so the list keeps the old spelling and gains no
    // second name.
    EXPECT_EQ(list_.names(), Names{"x"});
    RayStyle stored;
    load_style_from(document(), stored, "x");
    EXPECT_EQ(stored, style_);
    EXPECT_TRUE(dialog_.isEnabled());
}

TEST_F(SaveAsBoxTest, AFailedWriteSaysSoAndTheBoxStaysOpen) {
    const std::string before = bytes();
    {
        // The limit lasts only for this block, so the save inside fails and the one after it can
        // succeed.
        const test::FileSizeLimit full_disk(16);
        type_and_press_ok(QStringLiteral("new"));
    }
    ASSERT_TRUE(box_ && box_->message());
    EXPECT_TRUE(box_->message()->text().contains(QStringLiteral("書き込めない")));
    // The failed write must leave the old contents whole, not cut short.
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(list_.names(), Names{"x"});
    EXPECT_TRUE(box_->isVisible());
    // With room again, the same name goes through.
    QTest::mouseClick(box_->command1(), Qt::LeftButton);
    // The name was still in the box, so OK alone repeated the save. The failed try had left
    // nothing in the list, so new appears there once.
    EXPECT_EQ(saved_.size(), 1u);
    EXPECT_EQ(list_.names(), (Names{"x", "new"}));
}

}  // namespace
}  // namespace mokemoke::qt

/*
 * Drives the password dialog as a user would, typing into its fields and clicking its buttons,
 * then checks the settings file it leaves behind. Results are read from the dialog, through its
 * result, message and fields, and from the file, through its raw bytes, the password check and the
 * flag. Refused entries and failed writes must keep the dialog open with empty fields. The last
 * test goes through the blocking call instead and has to queue its answer beforehand.
 */
#include "linux/desktop/password_dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "password_fixture.h"
#include "linux/desktop/password_widgets.h"

namespace mokemoke::qt {
namespace {

class PasswordChangeTest : public PasswordFixture {
protected:
    // Fills the fields that exist and presses OK.
    static void fill_and_ok(PasswordChangeDialog& dialog, const QString& current, const QString& next,
                            const QString& again) {
        // current_edit() is null when the dialog asks for no current password, and current is then
        // ignored.
        if (dialog.current_edit() != nullptr) type_text(dialog.current_edit(), current);
        type_text(dialog.new_edit(), next);
        type_text(dialog.confirm_edit(), again);
        // click() does nothing on a disabled button, so a caller has to wait out a pause before
        // trying again.
        dialog.ok_button()->click();
    }
    static bool fields_empty(const PasswordChangeDialog& dialog) {
        return (dialog.current_edit() == nullptr || dialog.current_edit()->text().isEmpty()) &&
               dialog.new_edit()->text().isEmpty() && dialog.confirm_edit()->text().isEmpty();
    }
};

TEST_F(PasswordChangeTest, StoresOnlyAHashOfTheNewPassword) {
    PasswordChangeDialog dialog(nullptr, file_);
    dialog.show();
    EXPECT_EQ(dialog.current_edit(), nullptr) << "no password is set, so none is asked";
    fill_and_ok(dialog, {}, "ひみつ moke", "ひみつ moke");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(fields_empty(dialog));

    const std::string text = read_raw();
    EXPECT_NE(text.find("$y$"), std::string::npos) << text;
    // The two halves are searched for separately, so plain text is found even if the space between
    // them was stored differently.
    EXPECT_EQ(text.find("moke"), std::string::npos) << text;
    EXPECT_EQ(text.find("ひみつ"), std::string::npos) << text;
    EXPECT_TRUE(verify_password(file_, "ひみつ moke"));
    EXPECT_FALSE(verify_password(file_, ""));
    EXPECT_EQ(read_password_flag(file_), 0) << "the switch was left off";
}

TEST_F(PasswordChangeTest, ChangesThePasswordWhenTheCurrentOneIsRight) {
    store_password("old");
    PasswordChangeDialog dialog(nullptr, file_);
    dialog.show();
    ASSERT_NE(dialog.current_edit(), nullptr);
    fill_and_ok(dialog, "old", "new", "new");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(verify_password(file_, "new"));
    EXPECT_FALSE(verify_password(file_, "old"));
}

TEST_F(PasswordChangeTest, RefusedEntriesChangeNothing) {
    struct Case {
        const char* name;
        bool password_set;
        QString current, next, again;
        bool pauses;  // a wrong current password holds off the next try
    };
    // olD and New differ from the right entries by case alone. The switch-only case shows that the
    // current password is checked even when no new one is typed.
    const std::vector<Case> cases = {
        {"wrong current", true, "olD", "new", "new", true},
        {"empty current", true, "", "new", "new", true},
        {"wrong current, switch only", true, "x", "", "", true},
        {"new entries differ", true, "old", "new", "New", false},
        {"second entry missing", true, "old", "new", "", false},
        {"differ, none set", false, "", "new", "new2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous round ended by storing next; without a clean folder the case with no
        // password set would open with one.
        std::filesystem::remove_all(file_.path.parent_path());
        ASSERT_TRUE(write_password_flag(file_, false));
        if (c.password_set) store_password("old");
        const std::string before = read_raw();

        PasswordChangeDialog dialog(nullptr, file_);
        dialog.show();
        // The box now differs from the stored flag, so an attempt that wrote just the flag would
        // show up in the byte comparison below.
        dialog.protect_box()->setChecked(true);
        fill_and_ok(dialog, c.current, c.next, c.again);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.message_label()->text().isEmpty());
        expect_shown_whole(dialog.message_label());
        EXPECT_TRUE(fields_empty(dialog));
        EXPECT_EQ(read_raw(), before);
        EXPECT_EQ(dialog.ok_button()->isEnabled(), !c.pauses);
        if (c.pauses) {
            // qWaitFor processes events while it waits, up to 5000 ms, and returns as soon as OK
            // is enabled again.
            EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.ok_button()->isEnabled(); }, 5000));
        }

        // The dialog is still usable: the right entries now go through.
        fill_and_ok(dialog, "old", "next", "next");
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(verify_password(file_, "next"));
        // The box stayed checked through the refusal, so the second try writes the flag as 1.
        EXPECT_EQ(read_password_flag(file_), 1);
    }
}

TEST_F(PasswordChangeTest, TheSwitchWritesTheFlagAndEmptyEntriesKeepThePassword) {
    for (const bool initially : {false, true}) {
        SCOPED_TRACE(initially);
        std::filesystem::remove_all(file_.path.parent_path());
        store_password("keep");
        ASSERT_TRUE(write_password_flag(file_, initially));

        PasswordChangeDialog dialog(nullptr, file_);
        dialog.show();
        EXPECT_EQ(dialog.protect_box()->isChecked(), initially);
        dialog.protect_box()->setChecked(!initially);
        fill_and_ok(dialog, "keep", "", "");
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(read_password_flag(file_), initially ? 0 : 1);
        EXPECT_TRUE(verify_password(file_, "keep"));
    }
}

TEST_F(PasswordChangeTest, ABrokenHashIsReplacedWithoutAskingForIt) {
    const std::vector<std::function<void(std::string&, std::size_t)>> damages = {
        [](std::string& text, std::size_t at) { text.replace(at, 3, "$1$"); },
        // Still yescrypt to look at, but without its hash part.
        [](std::string& text, std::size_t at) { text.erase(text.rfind('$', text.find('\r', at)) + 1, 43); },
    };
    for (std::size_t i = 0; i < damages.size(); ++i) {
        SCOPED_TRACE(i);
        store_password("lost");
        std::string text = read_raw();
        // The second argument is the offset of $y$. The first damage swaps those three characters
        // for others of the same length; the second goes to the carriage return after the hash,
        // steps back to the last $ and erases the 43 characters behind it.
        damages[i](text, text.find("$y$"));
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before it is read below.
        std::ofstream(file_.path, std::ios::binary | std::ios::trunc) << text;
        ASSERT_EQ(stored_password(file_), StoredPassword::broken);

        PasswordChangeDialog dialog(nullptr, file_);
        dialog.show();
        EXPECT_EQ(dialog.current_edit(), nullptr);
        EXPECT_FALSE(dialog.message_label()->text().isEmpty());
        // Empty entries still replace it: a broken hash would refuse every entry.
        fill_and_ok(dialog, {}, "", "");
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(stored_password(file_), StoredPassword::hash);
        EXPECT_TRUE(verify_password(file_, ""));
    }
}

TEST_F(PasswordChangeTest, AnUntrustedFileCanOnlyBeCancelled) {
    store_password("pw");
    ::chmod(file_.path.parent_path().c_str(), 0777);
    // The file still holds a good hash; the mode of its folder, now writable by everyone, is what
    // the dialog refuses.
    PasswordChangeDialog dialog(nullptr, file_);
    dialog.show();
    EXPECT_FALSE(dialog.ok_button()->isEnabled());
    EXPECT_FALSE(dialog.new_edit()->isEnabled());
    EXPECT_TRUE(dialog.cancel_button()->isEnabled());
    EXPECT_TRUE(dialog.message_label()->text().contains(QString::fromStdString(file_.path.string())));
}

// Even root cannot make a folder under /proc, so the write fails whichever user runs the tests.
TEST_F(PasswordChangeTest, AFailedWriteIsReportedAndTheDialogStays) {
    // A folder that can never be created, while reading still finds no file.
    file_.path = "/proc/mm-passwords-missing/desktop.ini";
    ASSERT_EQ(stored_password(file_), StoredPassword::none);
    struct Case {
        QString next;
        bool protect;
    };
    // The first case writes a new password, the second leaves it empty and turns on the switch; a
    // failure has to be reported for both.
    for (const Case& c : {Case{"new", false}, Case{"", true}}) {
        SCOPED_TRACE(c.next.toStdString());
        PasswordChangeDialog dialog(nullptr, file_);
        dialog.show();
        dialog.protect_box()->setChecked(c.protect);
        fill_and_ok(dialog, {}, c.next, c.next);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.message_label()->text().isEmpty());
        expect_shown_whole(dialog.message_label());
        EXPECT_TRUE(fields_empty(dialog));
    }
}

TEST_F(PasswordChangeTest, ChangeReturnsWhenTheUserIsDone) {
    store_password("one");
    // Under the offscreen platform a foreign owner window cannot be had; the
    // dialog then opens without one.
    for (const std::uint64_t owner : {std::uint64_t{0}, std::uint64_t{0x1234567}}) {
        SCOPED_TRACE(owner);
        // Queued before the call because change_screensaver_password does not return until the
        // dialog closes; the zero timer fires once the dialog's event loop runs.
        answer_modal<PasswordChangeDialog>([](PasswordChangeDialog* dialog) {
            fill_and_ok(*dialog, "one", "two", "two");
        });
        change_screensaver_password(owner, file_);
        EXPECT_TRUE(verify_password(file_, "two"));

        const std::string before = read_raw();
        answer_modal<PasswordChangeDialog>([](PasswordChangeDialog* dialog) {
            type_text(dialog->current_edit(), "two");
            type_text(dialog->new_edit(), "three");
            type_text(dialog->confirm_edit(), "three");
            dialog->cancel_button()->click();
        });
        change_screensaver_password(owner, file_);
        EXPECT_EQ(read_raw(), before) << "cancel wrote something";
        // Puts the first password back, since the next owner's round types one as the current
        // password.
        ASSERT_TRUE(set_password(file_, "one"));
    }
}

}  // namespace
}  // namespace mokemoke::qt

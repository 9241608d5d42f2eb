/*
 * Plays the user at the password prompt and checks what gets accepted, what the field holds
 * afterwards and what the message label shows. Two tests go through verify_screensaver_password,
 * with a callback given to answer_modal beforehand to type and click while the prompt is open. The
 * others construct the prompt themselves and call show(), so they can read its state straight
 * after a click. The stored password lives in the fixture's file_, which has to be prepared before
 * a prompt is made.
 */
#include "linux/desktop/password_dialogs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "password_fixture.h"
#include "linux/desktop/password_widgets.h"

namespace mokemoke::qt {
namespace {

using PasswordPromptTest = PasswordFixture;

TEST_F(PasswordPromptTest, RefusesAWrongPasswordPausesThenAcceptsTheRightOne) {
    store_password("ポルメナ light");
    // These start false, so a callback that never runs fails the expectations at the end.
    bool paused_after_wrong = false;
    bool enter_ignored_during_pause = false;
    bool enabled_again = false;
    answer_modal<PasswordPrompt>([&](PasswordPrompt* prompt) {
        type_text(prompt->password_edit(), "ポルメナ Light");
        QTest::keyClick(prompt->password_edit(), Qt::Key_Return);
        EXPECT_TRUE(prompt->isVisible());
        EXPECT_TRUE(prompt->password_edit()->text().isEmpty()) << "a refused entry stays in the field";
        EXPECT_FALSE(prompt->message_label()->text().isEmpty());
        paused_after_wrong = !prompt->ok_button()->isEnabled();

        // The right password, but too soon: Enter does nothing yet.
        type_text(prompt->password_edit(), "ポルメナ light");
        QTest::keyClick(prompt->password_edit(), Qt::Key_Return);
        // Visibility alone would prove little, because a refused entry leaves the prompt open too.
        // A refusal also empties the field, so text still standing there shows that Enter was not
        // acted on.
        enter_ignored_during_pause = prompt->isVisible() && !prompt->password_edit()->text().isEmpty();

        // qWaitFor keeps the event loop turning, which lets the pause run out. The entry typed
        // during the pause is still in the field and is what the click submits.
        enabled_again = QTest::qWaitFor([prompt] { return prompt->ok_button()->isEnabled(); }, 5000);
        prompt->ok_button()->click();
    });
    EXPECT_TRUE(verify_screensaver_password(nullptr, file_));
    EXPECT_TRUE(paused_after_wrong);
    EXPECT_TRUE(enter_ignored_during_pause);
    EXPECT_TRUE(enabled_again);
}

TEST_F(PasswordPromptTest, EveryWayOfClosingWithoutOkRefuses) {
    store_password("secret");
    const std::vector<std::function<void(PasswordPrompt*)>> closings = {
        [](PasswordPrompt* p) { p->cancel_button()->click(); },
        [](PasswordPrompt* p) { QTest::keyClick(p->password_edit(), Qt::Key_Escape); },
        [](PasswordPrompt* p) { p->close(); },
    };
    for (std::size_t i = 0; i < closings.size(); ++i) {
        SCOPED_TRACE(i);
        // Set inside the callback, so a non-null value afterwards proves that a prompt was really
        // open; a refusal without one would otherwise pass. After the call the pointer is compared
        // but not dereferenced, as the widget may be gone.
        QLineEdit* field = nullptr;
        answer_modal<PasswordPrompt>([&](PasswordPrompt* prompt) {
            // The right password is typed, but never confirmed.
            type_text(prompt->password_edit(), "secret");
            field = prompt->password_edit();
            closings[i](prompt);
            EXPECT_TRUE(field->text().isEmpty()) << "the field keeps the password after closing";
        });
        EXPECT_FALSE(verify_screensaver_password(nullptr, file_));
        EXPECT_NE(field, nullptr);
    }
}

TEST_F(PasswordPromptTest, AcceptsWhatTheStoredStateAllows) {
    enum class Stored { nothing, password, broken_hash, untrusted_file };
    struct Case {
        Stored stored;
        std::string entry;
        bool accepted;
    };
    // The entry "pw " differs from the password by its trailing space, so a prompt that trimmed
    // its input would fail here.
    const std::vector<Case> cases = {
        {Stored::nothing, "", true},  // the flag without a password: an empty entry passes
        {Stored::nothing, "anything", false},
        {Stored::password, "pw", true},
        {Stored::password, "", false},
        {Stored::password, "pw ", false},
        {Stored::broken_hash, "", false},
        {Stored::untrusted_file, "pw", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.stored));
        SCOPED_TRACE(c.entry);
        // Removing the folder rather than the file alone also discards a 0777 mode set on it by an
        // earlier case.
        std::filesystem::remove_all(file_.path.parent_path());
        if (c.stored == Stored::password || c.stored == Stored::untrusted_file) store_password("pw");
        if (c.stored == Stored::broken_hash) {
            store_password("pw");
            std::string text = read_raw();
            // Swaps one crypt prefix for another of the same length, leaving the rest of the text
            // in place. If the prefix were not found, replace would throw std::out_of_range.
            text.replace(text.find("$y$"), 3, "$1$");
            // The temporary stream closes at the end of this statement, so the text is on disk
            // before the prompt reads it.
            std::ofstream(file_.path, std::ios::binary | std::ios::trunc) << text;
        }
        if (c.stored == Stored::untrusted_file) ::chmod(file_.path.parent_path().c_str(), 0777);

        PasswordPrompt prompt(nullptr, file_);
        prompt.show();
        const bool hopeless = c.stored == Stored::broken_hash || c.stored == Stored::untrusted_file;
        EXPECT_EQ(prompt.message_label()->text().isEmpty(), !hopeless) << "the prompt should say why it refuses";
        type_text(prompt.password_edit(), QString::fromStdString(c.entry));
        prompt.ok_button()->click();
        // An unfinished dialog also has a result other than Accepted, so the visibility check
        // below is needed to tell a refusal from a closed prompt.
        EXPECT_EQ(prompt.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(prompt.isVisible(), !c.accepted);
        EXPECT_TRUE(prompt.password_edit()->text().isEmpty());
    }
}

TEST_F(PasswordPromptTest, EveryMessageShowsWhole) {
    store_password("pw");
    {
        PasswordPrompt prompt(nullptr, file_);
        prompt.show();
        // Lets the window settle while its message is still empty; the refusal text then has to
        // fit a window that is already laid out.
        QApplication::processEvents();
        type_text(prompt.password_edit(), "wrong");
        prompt.ok_button()->click();
        ASSERT_FALSE(prompt.message_label()->text().isEmpty());
        expect_shown_whole(prompt.message_label());
    }
    // The messages the prompt opens with.
    std::string text = read_raw();
    text.replace(text.find("$y$"), 3, "$1$");
    std::ofstream(file_.path, std::ios::binary | std::ios::trunc) << text;
    // A new prompt is needed because this message is expected on opening, before anything is
    // typed.
    PasswordPrompt broken(nullptr, file_);
    broken.show();
    ASSERT_FALSE(broken.message_label()->text().isEmpty());
    expect_shown_whole(broken.message_label());
}

}  // namespace
}  // namespace mokemoke::qt

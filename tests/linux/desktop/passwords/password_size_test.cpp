// Both password dialogs are wide enough for their title in a window
// manager's title bar and for their texts on one line, within the screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QCheckBox>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>

#include "password_fixture.h"
#include "linux/desktop/password_widgets.h"

namespace mokemoke::qt {
namespace {

using PasswordSizeTest = PasswordFixture;

TEST_F(PasswordSizeTest, BothDialogsAreWideEnoughForTheirTitleAndTheirTexts) {
    struct Case {
        const char* name;
        bool change;          // the change dialog, else the prompt
        const char* stored;   // a password to store first, or nullptr
        bool break_hash;      // the stored hash damaged, so a message shows
    };
    const Case cases[] = {
        {"prompt", false, "pw", false},
        {"prompt, damaged hash", false, "pw", true},
        {"change, no password", true, nullptr, false},
        {"change, a password", true, "pw", false},
        {"change, damaged hash", true, "pw", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file_.path);
        if (c.stored) store_password(c.stored);
        if (c.break_hash) {
            std::string text = read_raw();
            text.replace(text.find("$y$"), 3, "$1$");
            std::ofstream(file_.path, std::ios::binary | std::ios::trunc) << text;
        }
        std::unique_ptr<QDialog> dialog;
        if (c.change) dialog = std::make_unique<PasswordChangeDialog>(nullptr, file_);
        else dialog = std::make_unique<PasswordPrompt>(nullptr, file_);
        dialog->show();
        QApplication::processEvents();

        // A title bar shows the title beside an icon and at least three
        // buttons, each about a line high, with some padding (two lines in
        // all); its font is mostly bold.
        const QFontMetrics metrics(dialog->font());
        QFont bold = dialog->font();
        bold.setBold(true);
        EXPECT_GE(dialog->width(), QFontMetrics(bold).horizontalAdvance(dialog->windowTitle()) + 6 * metrics.height())
            << dialog->windowTitle().toStdString() << " in " << dialog->width();
        EXPECT_LE(dialog->width(), dialog->screen()->availableGeometry().width());

        int texts = 0;
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->text().isEmpty()) continue;
            ++texts;
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
                << label->text().toStdString() << " is broken into lines or cut at " << label->width();
            expect_shown_whole(const_cast<QLabel*>(label));
        }
        for (const QCheckBox* box : dialog->findChildren<QCheckBox*>()) {
            ++texts;
            EXPECT_GE(box->width(), box->sizeHint().width()) << box->text().toStdString();
        }
        EXPECT_GE(texts, c.change ? 3 : 1);
    }
}

}  // namespace
}  // namespace mokemoke::qt

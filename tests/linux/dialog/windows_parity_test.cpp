// The changes the Windows dialog's test makes, made here through the Qt
// widgets: OK writes the file the Windows dialog must write byte for byte.
#include <QAbstractButton>

#include <fstream>
#include <iterator>

#include "dialog_fixture.h"
#include "core/dialog_model/parity_changes.h"

namespace mokemoke::qt::testing {
namespace {

// Reads in binary so that line ends and every other byte count in the comparison. A file that
// cannot be opened reads as an empty string.
std::string file_bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(DialogTest, OkAfterTheSharedChangesWritesTheFileBothSystemsWrite) {
    open();
    for (const test::DialogChange& change : test::parity_changes) {
        // A negative index marks a control that stands alone and is found by its bare name.
        // Otherwise the index is part of the name: btn with index 1 becomes btn(1).
        const QString name = change.index < 0 ? QString::fromUtf8(change.name.data(), change.name.size())
                                              : QStringLiteral("%1(%2)")
                                                    .arg(QString::fromUtf8(change.name.data(), change.name.size()))
                                                    .arg(change.index);
        switch (change.kind) {
        case test::ChangeKind::slide:
            move(change.index, change.value);
            break;
        case test::ChangeKind::click: {
            auto* button = dialog->findChild<QAbstractButton*>(name);
            // A control that is not found ends the test here, before the null pointer is used, and
            // the message gives its name.
            ASSERT_NE(button, nullptr) << name.toStdString();
            button->click();
            break;
        }
        case test::ChangeKind::pick:
            dialog->control<QComboBox>("Combo2")->setCurrentIndex(change.value);
            // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so
            // the test emits it itself.
            emit dialog->control<QComboBox>("Combo2")->activated(change.value);
            break;
        }
    }
    QTest::mouseClick(dialog->control<QPushButton>("btn", 0), Qt::LeftButton);
    EXPECT_TRUE(dialog->ended());
    EXPECT_EQ(file_bytes(path), file_bytes(MM_TEST_DATA_DIR "/core/dialog_model/parity_ok.ini"));
}

}  // namespace
}  // namespace mokemoke::qt::testing

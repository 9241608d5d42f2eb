// OK, キャンセル, the preview switch's order, the box commands and the arrow
// keys of the option groups.
#include <QApplication>
#include <QButtonGroup>
#include <QMessageBox>
#include <QTabBar>
#include <QTimer>

#include <fstream>
#include <iterator>

#include "core/files/file_lock.h"
#include "core/settings/settings_file.h"
#include "dialog_fixture.h"

namespace mokemoke::qt::testing {
namespace {

// Binary mode keeps the line ends as they are. A file that cannot be opened gives an empty string,
// the same as an empty file.
std::string bytes_of(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Finds a message box by its object name among the windows on screen. A closed box that still
// exists is passed over, so null means that none is shown.
QMessageBox* shown_box(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible()) return qobject_cast<QMessageBox*>(w);
    return nullptr;
}

// Gives the file other sections before and after the style's own, so a byte comparison also covers
// what a save does to its neighbours. Two files seeded this way start out equal.
void seed_file(const std::filesystem::path& p) {
    std::ofstream out(p, std::ios::binary);
    out << "[PRESET]\r\nINDEX=0\r\n[RayStyle]\r\n\x91\xac\x93\x78=99\r\n[other]\r\nkey=value\r\n";
}

// The expected file is not written out here: a second file with the same start gets the same
// record through SettingsFile, and OK must produce the same bytes.
TEST_F(DialogTest, OkWritesTheRecordAsItStandsAndEnds) {
    seed_file(path);
    const std::filesystem::path reference = folder / "reference.ini";
    seed_file(reference);
    open();
    move(3, 7);
    dialog->control<QRadioButton>("Option3", 2)->click();
    dialog->control<QCheckBox>("Check1")->click();
    EXPECT_EQ(bytes_of(path), bytes_of(reference));  // nothing written before OK
    EXPECT_EQ(end_count, 0);

    QTest::mouseClick(dialog->control<QPushButton>("btn", 0), Qt::LeftButton);
    // Saved only now, so the reference gets the record as it stands after OK.
    ASSERT_TRUE(SettingsFile(reference).save_style(style, "RayStyle"));
    EXPECT_EQ(bytes_of(path), bytes_of(reference));
    EXPECT_EQ(end_count, 1);
    EXPECT_TRUE(dialog->ended());
    // Read into a fresh record, so the values below can come only from the file or from the
    // defaults.
    RayStyle read_back;
    SettingsFile(path).load_style(read_back, "RayStyle");
    EXPECT_EQ(read_back.turn_chance, 0.07f);
    EXPECT_EQ(read_back.join_style, 2);
    EXPECT_EQ(read_back.leave_painted, 0);
}

TEST_F(DialogTest, OkThatCannotSaveSaysWhereAndStaysOpen) {
    // The file's folder is a regular file: no one can write there, root
    // included.
    std::ofstream(folder / "blocked") << "x";
    // The dialog takes its path when it is constructed, so this has to come before open().
    path = folder / "blocked" / "もけもけ光線.ini";
    open();
    dialog->show();
    QTest::mouseClick(dialog->control<QPushButton>("btn", 0), Qt::LeftButton);
    // A failed save must not end the dialog, or the user's changes would be lost with it.
    EXPECT_EQ(end_count, 0);
    EXPECT_FALSE(dialog->ended());
    QMessageBox* box = shown_box("save_failed_box");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains(QStringLiteral("保存できませんでした")));
    EXPECT_TRUE(box->text().contains(QString::fromStdU16String(path.u16string())));
    EXPECT_FALSE(dialog->isEnabled()) << "the box has the dialog";
    EXPECT_EQ(dialog->message_box(), box);
    // Escape closes the box, after which the dialog is usable again and OK can be tried once more.
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isEnabled());
}

// Another save holds the file's lock for a while: the dialog goes on
// handling its events while OK waits, and saves once the lock is free.
TEST_F(DialogTest, OkWaitsForAnotherSaveWithoutFreezingTheDialog) {
    seed_file(path);
    open();
    dialog->show();
    std::optional<FileLock> other_save = lock_file(path);
    ASSERT_TRUE(other_save);
    int ticks = 0;
    QTimer pulse;
    // Frees the lock from within the event loop after 15 ticks of 20 ms, about 300 ms. If OK
    // blocked the loop while waiting, these ticks would not come and the lock would stay held.
    QObject::connect(&pulse, &QTimer::timeout, [&] {
        if (++ticks == 15) other_save.reset();
    });
    pulse.start(20);
    // The click returns only when the button's handler is done, so by the next line the wait is
    // over and the ticks counted so far came during it.
    QTest::mouseClick(dialog->control<QPushButton>("btn", 0), Qt::LeftButton);
    EXPECT_GE(ticks, 15) << "the dialog's events stopped while it waited";
    EXPECT_EQ(end_count, 1);
    EXPECT_EQ(shown_box("save_failed_box"), nullptr);
}

TEST_F(DialogTest, CancelAndClosingLeaveTheFileAsItWas) {
    seed_file(path);
    const std::string before = bytes_of(path);
    open();
    move(1, 9000);
    move(7, 400);
    dialog->control<QRadioButton>("Option1", 4)->click();
    QTest::mouseClick(dialog->control<QPushButton>("btn", 1), Qt::LeftButton);
    EXPECT_EQ(end_count, 1);
    EXPECT_EQ(bytes_of(path), before);

    // A second dialog, this time closed by its window. The count of ends goes on from the first,
    // hence 2 below.
    open();
    dialog->show();
    move(3, 1);
    dialog->close();
    EXPECT_EQ(end_count, 2);
    EXPECT_EQ(bytes_of(path), before);
}

// In an ordinary QDialog Enter presses the default button and Escape rejects. Here neither key may
// end the dialog or save, even with the focus on OK or キャンセル.
TEST_F(DialogTest, EnterAndEscapePressNoButton) {
    open();
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    for (QWidget* focus : {static_cast<QWidget*>(dialog->control<QPushButton>("btn", 0)), static_cast<QWidget*>(dialog->control<QPushButton>("btn", 1)),
                           static_cast<QWidget*>(bar(3))}) {
        focus->setFocus();
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) QTest::keyClick(focus, key);
    }
    EXPECT_EQ(end_count, 0);
    // The file was never seeded in this test, so its mere existence would mean that a save took
    // place.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(DialogTest, PreviewAppliesTheLengthRuleBeforeTellingTheHost) {
    // The host sees the length slider already greyed when asked to start.
    struct OrderHost : FakeHost {
        QSlider* length = nullptr;
        bool greyed_on_start = false;
        void set_preview(bool on) override {
            // Noted at the moment of the call; a look at the slider afterwards could not tell
            // which came first.
            if (on) greyed_on_start = !length->isEnabled();
            FakeHost::set_preview(on);
        }
    } order_host;
    // With this value the length slider starts out enabled, so it can be grey only through the
    // preview.
    style.leave_painted = 0;
    SettingsDialog d(style, path, order_host, &shared);
    // The slider belongs to the dialog and exists only after it. It must be set before the click,
    // since starting the preview reads through this pointer.
    order_host.length = d.control<QSlider>("Bar", 1);
    d.control<QCheckBox>("Check3")->click();
    EXPECT_TRUE(order_host.greyed_on_start);
}

TEST_F(DialogTest, AboutAndSaveAsRunTheirOpenersAndTheBoxHasTheDialogUntilItCloses) {
    open();
    dialog->show();
    dialog->control<QPushButton>("Command1")->click();  // no opener given: nothing opens
    dialog->control<QPushButton>("Command2")->click();
    EXPECT_TRUE(dialog->isEnabled());
    EXPECT_FALSE(dialog->model().inert());
    std::vector<int> opened;
    // The openers only note that they ran and open no window, so the test itself has to report the
    // closing with box_closed().
    dialog->set_box_opener(DialogBox::about, [&] { opened.push_back(1); });
    dialog->set_box_opener(DialogBox::save_as, [&] { opened.push_back(2); });
    for (const char* command : {"Command2", "Command1"}) {
        SCOPED_TRACE(command);
        QTest::mouseClick(dialog->control<QPushButton>(command), Qt::LeftButton);
        EXPECT_FALSE(dialog->isEnabled());
        dialog->close();  // the box has it: the dialog cannot be closed
        EXPECT_TRUE(dialog->isVisible());
        // Gives the dialog back; until this call it stays disabled and refuses to close.
        dialog->box_closed();
        EXPECT_TRUE(dialog->isEnabled());
    }
    // Command2 was clicked first and runs the save_as opener, then Command1 the about one.
    EXPECT_EQ(opened, (std::vector<int>{2, 1}));
    EXPECT_EQ(end_count, 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    dialog->close();
    EXPECT_EQ(end_count, 1);
}

// Arrow keys on an option button are the model's alone: Qt's own walk to
// the neighbour below or beside must not pick as well.
TEST_F(DialogTest, ArrowKeysOnAnOptionButtonPickTheModelsNextAndMoveTheFocusThere) {
    style.edge_mode = 0;
    open();
    dialog->show();
    // The option buttons are on the first page, which must be in front for them to take the focus.
    dialog->control<QTabBar>("TabStrip1")->setCurrentIndex(0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    QRadioButton* first = dialog->control<QRadioButton>("Option2", 0);
    first->setFocus();
    ASSERT_EQ(dialog->focusWidget(), first);
    // Each step goes on from the one before: 0, Down to 1, Right to 2, Up to 1, Left to 0, and
    // Left again wraps round to 3, the last. Down and Right both go forward, Up and Left both
    // back, wherever the buttons stand.
    for (const auto& [key, edge] : {std::pair{Qt::Key_Down, 1}, std::pair{Qt::Key_Right, 2}, std::pair{Qt::Key_Up, 1},
                                    std::pair{Qt::Key_Left, 0}, std::pair{Qt::Key_Left, 3}}) {
        SCOPED_TRACE(edge);
        // Sent to whatever has the focus now, so a step that left the focus behind would also
        // spoil the next one.
        QTest::keyClick(dialog->focusWidget(), key);
        EXPECT_EQ(style.edge_mode, edge);
        EXPECT_EQ(dialog->option_group("Option2")->checkedId(), edge);
        EXPECT_EQ(dialog->focusWidget(), dialog->control<QRadioButton>("Option2", edge));
    }
}

}  // namespace
}  // namespace mokemoke::qt::testing

// OK, キャンセル, the preview switch, the box commands, and a record from a
// hand-edited file.
#include <QApplication>
#include <QButtonGroup>
#include <QMessageBox>
#include <QTimer>

#include <fstream>
#include <iterator>

#include "linux/dialog/colour_swatch.h"
#include "core/files/file_lock.h"
#include "core/settings/settings_file.h"
#include "dialog_fixture.h"

namespace mokemoke::qt::testing {
namespace {

std::string bytes_of(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

QMessageBox* shown_box(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible()) return qobject_cast<QMessageBox*>(w);
    return nullptr;
}

void seed_file(const std::filesystem::path& p) {
    std::ofstream out(p, std::ios::binary);
    out << "[PRESET]\r\nINDEX=0\r\n[RayStyle]\r\n\x91\xac\x93\x78=99\r\n[other]\r\nkey=value\r\n";
}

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
    ASSERT_TRUE(SettingsFile(reference).save_style(style, "RayStyle"));
    EXPECT_EQ(bytes_of(path), bytes_of(reference));
    EXPECT_EQ(end_count, 1);
    EXPECT_TRUE(dialog->ended());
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
    path = folder / "blocked" / "もけもけ光線.ini";
    open();
    dialog->show();
    QTest::mouseClick(dialog->control<QPushButton>("btn", 0), Qt::LeftButton);
    EXPECT_EQ(end_count, 0);
    EXPECT_FALSE(dialog->ended());
    QMessageBox* box = shown_box("save_failed_box");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains(QStringLiteral("保存できませんでした")));
    EXPECT_TRUE(box->text().contains(QString::fromStdU16String(path.u16string())));
    box->accept();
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
    QObject::connect(&pulse, &QTimer::timeout, [&] {
        if (++ticks == 15) other_save.reset();
    });
    pulse.start(20);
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

    open();
    dialog->show();
    move(3, 1);
    dialog->close();
    EXPECT_EQ(end_count, 2);
    EXPECT_EQ(bytes_of(path), before);
}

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
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(DialogTest, PreviewSwitchTellsTheSaverWindowAndGreysTheLength) {
    open();
    dialog->show();
    host.calls.clear();
    dialog->control<QCheckBox>("Check1")->click();  // ぬりっぱなし off: the length slider may be used
    EXPECT_TRUE(bar(1)->isEnabled());

    dialog->control<QCheckBox>("Check3")->click();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"preview on"}));
    EXPECT_FALSE(bar(1)->isEnabled());

    dialog->control<QCheckBox>("Check1")->click();
    dialog->control<QCheckBox>("Check1")->click();  // unticking it again while the preview runs keeps it greyed
    EXPECT_FALSE(bar(1)->isEnabled());

    dialog->control<QCheckBox>("Check3")->click();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"preview on", "preview off"}));
    EXPECT_TRUE(bar(1)->isEnabled());

    dialog->control<QCheckBox>("Check3")->click();
    dialog->control<QCheckBox>("Check3")->click();
    EXPECT_EQ(host.calls.size(), 4u);
    EXPECT_EQ(style.leave_painted, 0);  // the preview is not a parameter
}

TEST_F(DialogTest, PreviewAppliesTheLengthRuleBeforeTellingTheHost) {
    // The host sees the length slider already greyed when asked to start.
    struct OrderHost : FakeHost {
        QSlider* length = nullptr;
        bool greyed_on_start = false;
        void set_preview(bool on) override {
            if (on) greyed_on_start = !length->isEnabled();
            FakeHost::set_preview(on);
        }
    } order_host;
    style.leave_painted = 0;
    SettingsDialog d(style, path, order_host, &shared);
    order_host.length = d.control<QSlider>("Bar", 1);
    d.control<QCheckBox>("Check3")->click();
    EXPECT_TRUE(order_host.greyed_on_start);
}

TEST_F(DialogTest, AboutAndSaveAsRunTheirOpenersAndNothingElse) {
    open();
    dialog->show();
    dialog->control<QPushButton>("Command1")->click();  // no opener given: nothing opens
    dialog->control<QPushButton>("Command2")->click();
    EXPECT_TRUE(dialog->isEnabled());
    std::vector<int> opened;
    dialog->set_box_opener(1, [&] { opened.push_back(1); });
    dialog->set_box_opener(2, [&] { opened.push_back(2); });
    dialog->control<QPushButton>("Command2")->click();
    dialog->control<QPushButton>("Command1")->click();
    EXPECT_EQ(opened, (std::vector<int>{2, 1}));
    EXPECT_EQ(end_count, 0);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(DialogTest, WhileABoxHasItDisabledTheDialogCannotBeClosed) {
    open();
    dialog->show();
    // What a box does while it is open.
    dialog->set_box_opener(1, [&] { dialog->setEnabled(false); });
    QTest::mouseClick(dialog->control<QPushButton>("Command1"), Qt::LeftButton);
    dialog->close();
    EXPECT_EQ(end_count, 0);
    EXPECT_TRUE(dialog->isVisible());

    dialog->setEnabled(true);  // the box has gone
    dialog->close();
    EXPECT_EQ(end_count, 1);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(DialogTest, ValuesBeyondTheLimitsShowAsNearAsTheyCanAndStay) {
    style.speed = 99999.0f;
    style.turn_chance = 5.0f;
    style.trail_length = -3;
    style.start_hue = 4000;
    style.draw_mode = 40;
    style.color_scheme = 12;
    style.edge_mode = -1;
    style.join_style = 4;
    style.startup_mode = 7;
    style.leave_painted = 2;
    style.mirror_x = 3;
    style.gravity = -1;
    style.width_change_chance = 0.5f;
    style.width_min = 2000;
    style.width_max = -5;
    const RayStyle loaded = style;
    open();
    EXPECT_EQ(style, loaded);  // showing changes nothing
    EXPECT_EQ(bar(0)->value(), 4096);
    EXPECT_EQ(par(0), "99999");
    EXPECT_EQ(bar(3)->value(), 100);
    EXPECT_EQ(par(3), "5");
    EXPECT_EQ(bar(1)->value(), 1);
    EXPECT_EQ(bar(11)->value(), 1535);
    EXPECT_EQ(dialog->control<ColourSwatch>("Shape1")->colour(), QColor(255, 72, 72));
    EXPECT_EQ(dialog->control<QComboBox>("Combo2")->currentIndex(), -1);
    for (QButtonGroup* g : {dialog->option_group("Option1"), dialog->option_group("Option2"), dialog->option_group("Option3"), dialog->option_group("Option4")}) EXPECT_EQ(g->checkedButton(), nullptr);
    EXPECT_EQ(dialog->control<QCheckBox>("Check1")->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(dialog->control<QCheckBox>("Check8")->checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(dialog->control<QPushButton>("Check4", 2)->isChecked());
    EXPECT_FALSE(bar(1)->isEnabled());  // erasing happens only at 0
    EXPECT_TRUE(range(2)->selection_shown());
    EXPECT_EQ(range(2)->selection_start(), 1023);
    EXPECT_EQ(range(2)->selection_length(), 0);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"mode 40"}));

    // Still usable: a touched control stores its value, the rest keep theirs.
    move(3, 50);
    EXPECT_EQ(style.turn_chance, 0.5f);
    dialog->control<QRadioButton>("Option1", 3)->click();
    EXPECT_EQ(dialog->option_group("Option1")->checkedId(), 3);
    EXPECT_EQ(style.color_scheme, 3);
    EXPECT_EQ(style.speed, 99999.0f);
    EXPECT_EQ(style.edge_mode, -1);
    EXPECT_EQ(style.width_min, 2000);
    dialog->control<QCheckBox>("Check8")->click();  // half ticked, then ticked, then a plain box again
    EXPECT_EQ(style.gravity, 1);
    EXPECT_EQ(dialog->control<QCheckBox>("Check8")->checkState(), Qt::Checked);
    dialog->control<QCheckBox>("Check8")->click();
    EXPECT_EQ(style.gravity, 0);
    EXPECT_EQ(dialog->control<QCheckBox>("Check8")->checkState(), Qt::Unchecked);
    dialog->control<QPushButton>("Check4", 2)->click();
    EXPECT_EQ(style.mirror_x, 1);
    EXPECT_EQ(style.leave_painted, 2);
    QTest::mouseClick(dialog->control<QPushButton>("btn", 0), Qt::LeftButton);
    RayStyle read_back;
    SettingsFile(path).load_style(read_back, "RayStyle");
    EXPECT_EQ(read_back.speed, 99999.0f);
    EXPECT_EQ(read_back.draw_mode, 40);
    EXPECT_EQ(read_back.color_scheme, 3);
}

}  // namespace
}  // namespace mokemoke::qt::testing

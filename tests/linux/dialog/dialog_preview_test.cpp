// The settings dialog driving the real saver window behind it: the preview
// switch shows, runs, stops and continues the same ray; a click on the
// preview closes the window and leaves the dialog usable; OK saves the width
// the walker reached.
#include <QCheckBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "linux/dialog/settings_dialog.h"
#include "linux/desktop/saver_session.h"
#include "core/settings/settings_file.h"

namespace mokemoke::qt {
namespace {

class DialogPreview : public ::testing::Test {
protected:
    RayStyle style;
    RaySession ray{style, 11};
    SharedRayState& shared = ray.shared();
    PointerDisplay pointer;
    SaverContext context{style, ray, pointer, 0, std::nullopt};
    std::filesystem::path folder;
    std::unique_ptr<SaverSession> session;
    std::unique_ptr<SettingsDialog> dialog;
    int ends = 0;

    void SetUp() override {
        char pattern[] = "/tmp/mm-dialog-preview-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        dialog.reset();
        session.reset();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path settings() const { return folder / "もけもけ光線.ini"; }

    void open() {
        session = std::make_unique<SaverSession>(context, SaverRole::dialog, folder / "saver.lock");
        session->window();  // the hidden saver window the start-up made
        dialog = std::make_unique<SettingsDialog>(style, settings(), *session, &shared);
        QObject::connect(dialog.get(), &SettingsDialog::end_program, [this] { ++ends; });
        dialog->show();
    }
    QCheckBox& preview() { return *dialog->control<QCheckBox>("Check3"); }
    bool runs_for(SaverWindow& w, std::uint64_t ticks) {
        const auto start = w.ticks();
        return QTest::qWaitFor([&] { return w.ticks() >= start + ticks; }, 5000);
    }
};

TEST_F(DialogPreview, ShowsRunsStopsAndContinuesTheSameRay) {
    // Ticks come in bursts, one frame's worth: with 3 steps a tick no burst
    // brings the slot of the 512-slot ring back round to 0.
    style.steps_per_tick = 3;
    open();
    SaverWindow& w = session->window();
    ASSERT_FALSE(w.isVisible());

    preview().click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(dialog->control<QSlider>("Bar", 1)->isEnabled()) << "the length slider is greyed";
    ASSERT_TRUE(runs_for(w, 5));
    EXPECT_GT(w.walker().trail_slot, 0);

    preview().click();
    EXPECT_FALSE(w.isVisible());
    const float x = shared.head_x, y = shared.head_y;
    const auto slot = w.walker().trail_slot;
    QTest::qWait(20);
    EXPECT_EQ(shared.head_x, x) << "stopped";
    EXPECT_EQ(shared.head_y, y) << "stopped";

    preview().click();
    EXPECT_EQ(session->current(), &w) << "the same window";
    EXPECT_EQ(w.walker().trail_slot, slot) << "continues where it stopped";
    ASSERT_TRUE(runs_for(w, 3));
    EXPECT_NE(shared.head_x, x);
}

TEST_F(DialogPreview, AClickOnThePreviewClosesItAndTheDialogStaysUsable) {
    open();
    preview().click();
    QPointer<SaverWindow> w = &session->window();
    ASSERT_TRUE(runs_for(*w, 3));

    QTest::mouseClick(w.data(), Qt::LeftButton);
    EXPECT_EQ(session->current(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull(); }, 2000));
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(dialog->isEnabled());
    // The box shows that the preview is gone, and the length slider is free.
    EXPECT_FALSE(preview().isChecked());
    EXPECT_EQ(dialog->control<QSlider>("Bar", 1)->isEnabled(), style.leave_painted == 0);

    // The dialog still edits the record, and the next tick loads a new window.
    dialog->control<QSlider>("Bar", 12)->setValue(7);
    EXPECT_EQ(style.steps_per_tick, 7);
    preview().click();
    EXPECT_TRUE(preview().isChecked());
    ASSERT_NE(session->current(), nullptr);
    EXPECT_TRUE(session->current()->isVisible());
    EXPECT_TRUE(runs_for(*session->current(), 2));
}

TEST_F(DialogPreview, OkSavesTheWidthTheWalkerReached) {
    style.width_change_chance = 1.0f;
    style.width_change_max = 1.0f;
    style.width_min = 30;
    style.width_max = 40;
    open();
    preview().click();
    ASSERT_TRUE(runs_for(session->window(), 5));
    preview().click();
    ASSERT_GE(style.pen_width, 30) << "the walk lifted the width into its bounds";

    dialog->control<QPushButton>("btn", 0)->click();
    EXPECT_EQ(ends, 1);
    RayStyle saved;
    SettingsFile(settings()).load_style(saved, "RayStyle");
    EXPECT_EQ(saved.pen_width, style.pen_width);
}

}  // namespace
}  // namespace mokemoke::qt

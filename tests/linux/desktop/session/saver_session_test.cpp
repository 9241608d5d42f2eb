// The saver window as the settings dialog's preview life drives it: made on
// first use, shown and hidden with its timer, unloaded by an exit request
// and loaded afresh by the next use; and the instance lock it holds.
#include "linux/desktop/saver_session.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace mokemoke::qt {
namespace {

struct SessionRig {
    RayStyle style;
    RaySession ray{style, 7};
    SharedRayState& shared = ray.shared();
    PointerDisplay pointer;
    SaverContext context{style, ray, pointer, 0, std::nullopt};
    test::TempFolder folder;
    SaverSession session{context, SaverRole::dialog, folder / "saver.lock"};

    // Runs the event loop until the walker has stepped at least once.
    bool run_a_little(SaverWindow& w) {
        const auto start = w.ticks();
        return QTest::qWaitFor([&] { return w.ticks() > start + 3; }, 5000);
    }
};

TEST(SaverSession, PreviewOnShowsAndAnimatesOffHidesAndKeepsTheWalker) {
    SessionRig rig;
    SaverWindow& w = rig.session.window();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.timer_enabled());
    // Start-up places no head in this mode: the ray starts at the corner.
    EXPECT_EQ(rig.shared.head_x, 0.0f);

    rig.session.show_and_run();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.timer_enabled());
    EXPECT_EQ(rig.shared.area_width, static_cast<float>(w.device_width()));
    EXPECT_EQ(rig.shared.area_height, static_cast<float>(w.device_height()));
    EXPECT_GT(rig.shared.area_width, 1.0f);
    ASSERT_TRUE(rig.run_a_little(w));

    rig.session.hide_and_stop();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.timer_enabled());
    const float head_x = rig.shared.head_x, head_y = rig.shared.head_y;
    const std::int32_t slot = w.walker().trail_slot;
    const auto ticks = w.ticks();
    QTest::qWait(30);
    EXPECT_EQ(w.ticks(), ticks);

    // On again: the same window and ray, from where they stopped.
    rig.session.show_and_run();
    EXPECT_EQ(rig.session.current(), &w);
    EXPECT_EQ(rig.shared.head_x, head_x);
    EXPECT_EQ(rig.shared.head_y, head_y);
    EXPECT_EQ(w.walker().trail_slot, slot);
}

TEST(SaverSession, ExitRequestUnloadsTheWindowAndTheNextUseLoadsANewOne) {
    SessionRig rig;
    // Ticks come in bursts, one frame's worth: with 3 steps a tick no burst
    // brings the slot of the 512-slot ring back round to 0.
    rig.style.steps_per_tick = 3;
    rig.session.show_and_run();
    QPointer<SaverWindow> first = &rig.session.window();
    ASSERT_TRUE(rig.run_a_little(*first));
    EXPECT_NE(first->walker().trail_slot, 0);

    QSignalSpy unloaded(&rig.session, &SaverSession::window_unloaded);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(first.data(), &key);
    EXPECT_EQ(unloaded.count(), 1);
    EXPECT_EQ(rig.session.current(), nullptr);
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 2000)) << "the window was not released";

    // The draw-mode list uses the window: a new one, with fresh state.
    rig.session.set_draw_mode(6);
    SaverWindow* second = rig.session.current();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(second->walker().trail_slot, 0);
}

TEST(SaverSession, HoldsTheInstanceLockWhileAWindowOfAMarkingRoleExists) {
    SessionRig rig;
    const std::filesystem::path lock = rig.folder / "saver.lock";
    EXPECT_FALSE(saver_instance_running(lock)) << "nothing is taken before a window exists";
    rig.session.window();
    EXPECT_TRUE(rig.session.first_instance());
    EXPECT_FALSE(rig.session.without_instance_lock());
    EXPECT_TRUE(saver_instance_running(lock));

    // A saver started now sees the instance; a preview and a hack go ahead beside it.
    for (const auto& [role, first] : {std::pair{SaverRole::full_screen, false}, std::pair{SaverRole::windowed, false},
                                      std::pair{SaverRole::preview, true}, std::pair{SaverRole::hack, true}}) {
        SCOPED_TRACE(static_cast<int>(role));
        SaverSession other(rig.context, role, lock);
        other.window();
        EXPECT_EQ(other.first_instance(), first);
    }
    EXPECT_TRUE(saver_instance_running(lock));
}

// Unloaded by input: a full-screen saver's lock goes with its window and
// comes back with the next; behind the dialog it stays to the session's end.
TEST(SaverSession, InputOnTheWindowDropsTheLockExceptBehindTheDialog) {
    for (const auto& [role, kept] : {std::pair{SaverRole::full_screen, false}, std::pair{SaverRole::dialog, true}}) {
        SCOPED_TRACE(static_cast<int>(role));
        SessionRig rig;
        const std::filesystem::path lock = rig.folder / "saver.lock";
        {
            SaverSession session(rig.context, role, lock);
            QPointer<SaverWindow> w = &session.window();
            QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
            QApplication::sendEvent(w.data(), &key);
            EXPECT_EQ(session.current(), nullptr);
            EXPECT_EQ(saver_instance_running(lock), kept);
            session.window();
            EXPECT_TRUE(saver_instance_running(lock));
        }
        EXPECT_FALSE(saver_instance_running(lock)) << "the session's end drops it";
    }
}

TEST(SaverSession, RingsGrowToTheTrailLengthWhenTheTimerRuns) {
    SessionRig rig;
    rig.style.trail_length = 16;
    SaverWindow& w = rig.session.window();
    EXPECT_EQ(w.walker().trail_x.size(), 16u);

    // Raised while the preview is off: made afresh when it starts.
    rig.style.trail_length = 64;
    EXPECT_EQ(w.walker().trail_x.size(), 16u);
    rig.session.show_and_run();
    EXPECT_GE(w.walker().trail_x.size(), 64u);

    // Raised while it runs (a preset load).
    rig.style.trail_length = 300;
    rig.session.grow_rings();
    EXPECT_GE(w.walker().trail_x.size(), 300u);
    ASSERT_TRUE(rig.run_a_little(w));
    EXPECT_LT(w.walker().trail_slot, 300);

    // Lowered: the rings that are there suffice.
    rig.style.trail_length = 8;
    rig.session.grow_rings();
    EXPECT_GE(w.walker().trail_x.size(), 300u);
}

TEST(SaverSession, DrawModeReachesTheSurfaceAtOnce) {
    SessionRig rig;
    SaverWindow& w = rig.session.window();
    w.resize_surface(8, 8);
    // Mode 6 inverts every pixel a line crosses; 13 paints the pen colour.
    for (const auto& [mode, expected] : {std::pair{6, 0x00FFFFFFu}, std::pair{13, 0x000000FFu}}) {
        SCOPED_TRACE(mode);
        w.surface().fill(0);
        rig.session.set_draw_mode(mode);
        const PenHandle pen = w.surface().create_pen({1, 0x0000FFu});
        w.surface().select_pen(pen);
        w.surface().move_to(0, 4);
        w.surface().line_to(8, 4);
        w.surface().delete_pen(pen);
        EXPECT_EQ(w.surface().get_pixel(3, 4), expected);
    }
}

}  // namespace
}  // namespace mokemoke::qt

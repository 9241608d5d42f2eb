// The saver window behind the dialog: made hidden and maximised with the
// saver's title when the dialog opens, shown just below the dialog by the
// preview switch and hidden again with the ray kept, closed by the inputs
// of the saver's exit rule while the instance stays marked; what it draws.
#include "windows/saver/saver_session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

#include "core/dialog_model/preview_life.h"
#include "core/settings/product.h"
#include "support/temp_folder.h"
#include "windows/dialog/settings_window.h"
#include "windows/saver/wide_text.h"

namespace mokemoke::win32 {
namespace {

// The saver's timer messages are handled while this runs; between calls the test can read the
// ray's state without a queued tick slipping in.
void pump_for(DWORD milliseconds) {
    const DWORD end = GetTickCount() + milliseconds;
    do {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        Sleep(10);
    } while (GetTickCount() < end);
}

// True when `lower` comes anywhere after `upper` in the Z order, with other windows between them
// allowed.
bool below(HWND lower, HWND upper) {
    for (HWND w = GetWindow(upper, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT))
        if (w == lower) return true;
    return false;
}

TEST(SaverSession, TheSwitchShowsTheSaverBehindTheDialogAndHidesIt) {
    test::TempFolder folder;
    RayStyle style;
    SaverSession session(style, 7);
    // The life drives the session it is given, so it is declared after the session and destroyed
    // before it.
    PreviewLife life(session);
    ASSERT_TRUE(life.open());
    ASSERT_TRUE(session.current());
    HWND saver = session.current()->handle();
    // FindWindowW also finds hidden windows, so the class and title can be checked before the
    // first preview.
    EXPECT_EQ(FindWindowW(saver_window_class, wide_text(mokemoke::saver_title).c_str()), saver);
    EXPECT_FALSE(IsWindowVisible(saver));
    RECT r{};
    GetWindowRect(saver, &r);
    // The left edge is compared with the metric and not with 0: it is negative when a monitor
    // stands left of the primary one.
    EXPECT_EQ(r.left, GetSystemMetrics(SM_XVIRTUALSCREEN));
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXVIRTUALSCREEN));
    EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYVIRTUALSCREEN));

    // Start-up placed no head: the first preview starts at the top-left corner.
    life.set_preview(true);
    // Read before the test pumps any messages, so that no queued timer tick is dispatched here and
    // moves the head off its starting corner.
    EXPECT_EQ(session.ray().shared().head_x, 0.0f);
    EXPECT_EQ(session.ray().shared().head_y, 0.0f);
    EXPECT_EQ(session.ray().shared().area_width, static_cast<float>(GetSystemMetrics(SM_CXVIRTUALSCREEN)));
    // Off again, so that the first click on the dialog's switch below turns the preview on.
    life.set_preview(false);

    SettingsWindow dialog(style, folder / "x.ini", nullptr, &life, &session.ray().shared());
    session.set_dialog(dialog.handle());
    // 初めの色 900, 淡さ 72: the swatch's colour, also the engine's colour target.
    EXPECT_EQ(session.ray().shared().target_red, 255.0);
    EXPECT_EQ(session.ray().shared().target_green, 72.0);
    HWND check3 = dialog.control("Check3");
    const auto click = [&] {
        SendMessageW(dialog.handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(check3), BN_CLICKED),
                     reinterpret_cast<LPARAM>(check3));
        pump_for(300);
    };
    click();
    EXPECT_TRUE(dialog.model().preview());
    ASSERT_TRUE(session.current());
    EXPECT_EQ(session.current()->handle(), saver) << "the preview is that window itself";
    EXPECT_TRUE(IsWindowVisible(saver));
    EXPECT_TRUE(below(saver, dialog.handle())) << "the preview covers the dialog";
    EXPECT_TRUE(IsWindowVisible(dialog.handle()));
    EXPECT_GT(session.ray().ticks_finished(), 0u);

    click();
    EXPECT_FALSE(dialog.model().preview());
    EXPECT_FALSE(IsWindowVisible(saver));
    // Taken after the hiding click has been pumped for 300 ms; an equal count 100 ms later means
    // no tick ran in between.
    const auto ticks = session.ray().ticks_finished();
    pump_for(100);
    EXPECT_EQ(session.ray().ticks_finished(), ticks) << "stopped";
    // Still one load after two rounds of showing and hiding: the switch only changes the
    // visibility of the same window.
    EXPECT_EQ(life.status().loads, 1);
}

// The dialog on a settings file with one preset, its session behind it, the
// preview running.
class LivePreview : public ::testing::Test {
protected:
    void SetUp() override {
        // Written before the dialog is made on it. Binary mode keeps each \r\n as it is; text mode
        // would write \r\r\n.
        std::FILE* f = _wfopen((folder / "x.ini").c_str(), L"wb");
        ASSERT_TRUE(f);
        std::fputs("[PRESET]\r\n0=long\r\nINDEX=1\r\n[long]\r\n\xE9\x95\xB7\xE3\x81\x95=900\r\n", f);  // 長さ
        std::fclose(f);
        // Set before the window is made; the pointer jump case counts on this value.
        style.mouse_sensitivity = 3;
        // Connected before the first window opens, so that a window closing by itself reaches the
        // life, and through it the dialog's tick.
        session.on_closed([this] { life.window_closed(); });
        ASSERT_TRUE(life.open());
        dialog = std::make_unique<SettingsWindow>(style, folder / "x.ini", nullptr, &life, &session.ray().shared());
        session.set_dialog(dialog->handle());
        set_preview(true);
        ASSERT_TRUE(dialog->model().preview());
    }

    // Brings the switch to `on` as a user would, through the dialog. A click toggles, so when the
    // state is already right it must send nothing, or it would undo it.
    void set_preview(bool on) {
        HWND check3 = dialog->control("Check3");
        if (on == dialog->model().preview()) return;
        SendMessageW(dialog->handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(check3), BN_CLICKED),
                     reinterpret_cast<LPARAM>(check3));
        pump_for(300);
    }
    // CB_SETCURSEL does not notify the parent, so the selection change is sent by hand. `position`
    // counts from 0. Nothing is pumped here, which lets a test look at the picture before the next
    // tick draws on it.
    void pick(const char* name, int position) {
        HWND list = dialog->control(name);
        SendMessageW(list, CB_SETCURSEL, position, 0);
        SendMessageW(dialog->handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
    }
    // Null while no saver window exists. pixels() has no such check and needs a current window.
    HWND saver() { return session.current() ? session.current()->handle() : nullptr; }
    // Pixels of the preview that are `colour`, or that are not when `other`.
    long pixels(std::uint32_t colour, bool other = false) {
        const FramebufferSurface& s = session.current()->surface();
        long n = 0;
        // The top byte is masked off before comparing, and `other` inverts the match. With
        // pixels(0, true) a red 0xFF0000 gives false != true and counts 1, while black gives true
        // != true and counts 0.
        for (std::int32_t i = 0; i < s.width() * s.height(); ++i) n += ((s.pixels()[i] & 0xFFFFFFu) == colour) != other;
        return n;
    }
    // Only looks: PM_NOREMOVE leaves a WM_QUIT in the queue.
    bool quit_posted() {
        MSG m;
        return PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != 0;
    }

    // The order matters: session uses style, life uses session, and the dialog is given the life.
    // Destruction runs backwards, so the dialog goes first and the folder with its file last.
    test::TempFolder folder;
    RayStyle style;
    SaverSession session{style, 7};
    PreviewLife life{session};
    std::unique_ptr<SettingsWindow> dialog;
};

TEST_F(LivePreview, InputOnItClosesItAndUnticksThePreviewAndTheNextTickMakesItAgain) {
    const struct {
        const char* name;
        std::function<void(HWND)> input;
    } cases[] = {
        {"key", [](HWND w) { SendMessageW(w, WM_KEYDOWN, 'A', 0); }},
        {"right button", [](HWND w) { SendMessageW(w, WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5)); }},
        {"pointer jump", [](HWND w) {
             POINT at{};
             GetCursorPos(&at);
             ScreenToClient(w, &at);
             // First a move to where the pointer really is, so that the distances of the next two
             // have a known start.
             SendMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
             // 感度 3: a move of 30 pixels is no jump.
             SendMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(at.x + 30, at.y));
             EXPECT_TRUE(IsWindow(w)) << "a move within the tolerance ended it";
             // This point is 61 pixels from the first and 31 from the second, so it is beyond the
             // tolerated 30 by either measure.
             SendMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(at.x + 61, at.y));
         }},
    };
    // Each pass ends with the preview on, as SetUp does, so the set_preview(true) at its head
    // normally finds nothing to do.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_preview(true);
        HWND w = saver();
        ASSERT_TRUE(w);
        ASSERT_TRUE(IsWindowVisible(w));
        c.input(w);
        EXPECT_FALSE(IsWindow(w)) << "the saver window is still there";
        EXPECT_FALSE(dialog->model().preview());
        EXPECT_EQ(SendMessageW(dialog->control("Check3"), BM_GETCHECK, 0, 0), BST_UNCHECKED);
        EXPECT_TRUE(IsWindowVisible(dialog->handle()));
        // The saver window shares this thread with the dialog, so a WM_QUIT posted when it closes
        // would end the dialog's message loop too.
        EXPECT_FALSE(quit_posted()) << "the dialog's run was ended";
        EXPECT_EQ(FindWindowW(saver_window_class, wide_text(mokemoke::saver_title).c_str()), nullptr);
        EXPECT_TRUE(saver_window_exists()) << "nothing marks the instance once the saver window went";
        // Ticked again: a new saver window, loaded afresh.
        set_preview(true);
        ASSERT_TRUE(saver());
        EXPECT_NE(saver(), w);
        EXPECT_TRUE(IsWindowVisible(saver()));
        EXPECT_EQ(FindWindowW(saver_window_class, wide_text(mokemoke::saver_title).c_str()), saver());
    }
}

TEST_F(LivePreview, UntickingAndTickingAgainGoesOnWithTheSameRay) {
    // Gives the ray a longer run before it is hidden than the 300 ms it gets when shown again, so
    // that a count restarted from zero would come out lower.
    pump_for(300);
    set_preview(false);
    HWND w = saver();
    // A copy, not a reference: the shared state changes as the ray goes on, and the last check
    // compares against this moment.
    const SharedRayState before = session.ray().shared();
    const auto ticks = session.ray().ticks_finished();
    const long drawn = pixels(0, true);
    EXPECT_GT(drawn, 0);

    set_preview(true);
    // Fatal, since pixels() below needs a current window.
    ASSERT_EQ(saver(), w) << "shown again under the pointer, it took the move for a jump";
    EXPECT_GE(session.ray().ticks_finished(), ticks) << "restarted";
    EXPECT_GE(pixels(0, true), drawn) << "cleared";
    set_preview(false);
    EXPECT_NE(session.ray().shared().head_x, before.head_x) << "the ray did not go on";
}

TEST_F(LivePreview, ADrawModeChangesTheNextLinesWithoutRestartingOrClearing) {
    // The pixel counts can only be expected not to fall while drawn lines stay on the picture.
    ASSERT_EQ(style.leave_painted, 1);
    pump_for(300);
    HWND w = saver();
    const long coloured = pixels(0, true);
    ASSERT_GT(coloured, 0);
    // No white before the pick, so white found later comes from the new mode.
    EXPECT_EQ(pixels(0xFFFFFFu), 0);
    const auto ticks = session.ray().ticks_finished();
    pick("Combo2", 15);  // Whiteness 白
    // List positions start at 0 and modes at 1, so position 15 gives mode 16.
    EXPECT_EQ(session.ray().draw_mode(), 16);
    ASSERT_EQ(saver(), w);
    // Compared before anything is pumped: new lines could otherwise hide a clearing.
    EXPECT_GE(pixels(0, true), coloured) << "the pick cleared the picture";
    pump_for(400);
    EXPECT_GT(pixels(0xFFFFFFu), 100) << "the next lines are not white";
    EXPECT_GT(session.ray().ticks_finished(), ticks) << "restarted";
}

TEST_F(LivePreview, APresetRunsSetParWithoutRestartingTheRay) {
    pump_for(300);
    HWND w = saver();
    const auto ticks = session.ray().ticks_finished();
    const long drawn = pixels(0, true);
    // Position 0 is the only preset in the file SetUp wrote; its 900 must arrive in the style.
    pick("Combo1", 0);
    EXPECT_EQ(style.trail_length, 900);
    ASSERT_EQ(saver(), w);
    // At least 900, not exactly: the rings may be longer than the trail.
    EXPECT_GE(session.ray().walker().trail_x.size(), 900u) << "the rings did not grow";
    EXPECT_GE(session.ray().ticks_finished(), ticks) << "restarted";
    EXPECT_GE(pixels(0, true), drawn) << "cleared";
}


}  // namespace
}  // namespace mokemoke::win32

// The live preview behind the dialog: the switch shows the saver's window
// over the screen just below the dialog, and hides it again.
#include "windows/dialog/dialog_preview.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_folder.h"
#include "windows/dialog/settings_window.h"

namespace mokemoke::win32 {
namespace {

// Dispatches messages, timers included, for at least one pass. Keys are not translated, so no
// WM_CHAR arises here.
void pump_for(DWORD milliseconds) {
    const DWORD end = GetTickCount() + milliseconds;
    do {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        Sleep(10);
    } while (GetTickCount() < end);
}

// Walks down the Z order from `upper`, so `lower` may be at any depth beneath it, not just next to
// it. A window is not below itself.
bool below(HWND lower, HWND upper) {
    for (HWND w = GetWindow(upper, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT))
        if (w == lower) return true;
    return false;
}

TEST(DialogPreview, TheSwitchShowsTheSaverBehindTheDialogAndHidesIt) {
    test::TempFolder folder;
    // Destroyed in reverse order: the dialog before the preview it points to, and the folder last,
    // once nothing uses the settings file's path.
    RayStyle style;
    DialogPreview preview(style);
    SettingsWindow dialog(style, folder / "x.ini", nullptr, &preview);
    preview.set_dialog(dialog.handle());
    EXPECT_EQ(preview.window(), nullptr) << "nothing is made before the preview is asked for";
    HWND check3 = dialog.control("Check3");
    const auto click = [&] {
        // The notification goes straight to the dialog, which has handled it when SendMessageW
        // returns. The check box itself is not pressed, so the test reads the outcome from the
        // model and the windows.
        SendMessageW(dialog.handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(check3), BN_CLICKED),
                     reinterpret_cast<LPARAM>(check3));
        pump_for(300);
    };
    click();
    EXPECT_TRUE(dialog.model().preview());
    ASSERT_TRUE(preview.window());
    EXPECT_TRUE(IsWindowVisible(preview.window()));
    ASSERT_TRUE(preview.saver_window());
    EXPECT_EQ(GetParent(preview.saver_window()), preview.window());
    RECT r{};
    GetWindowRect(preview.window(), &r);
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXVIRTUALSCREEN));
    EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYVIRTUALSCREEN));
    EXPECT_TRUE(below(preview.window(), dialog.handle())) << "the preview covers the dialog";
    EXPECT_TRUE(IsWindowVisible(dialog.handle()));

    click();
    EXPECT_FALSE(dialog.model().preview());
    EXPECT_FALSE(IsWindowVisible(preview.window()));
    EXPECT_EQ(preview.saver_window(), nullptr);
}

}  // namespace
}  // namespace mokemoke::win32

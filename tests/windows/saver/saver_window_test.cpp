// The saver window's answers to what Windows sends it. Needs a display
// (Xvfb under Wine).
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "core/settings/ray_style.h"
#include "windows/saver/saver_window.h"

namespace mokemoke::win32 {
namespace {

// The system commands DefWindowProc was asked to carry out: it tells a CBT
// hook of each before acting on it. The hook refuses them, so that a
// passing test never powers the display off.
std::vector<WPARAM> carried_out;

LRESULT CALLBACK watch_commands(int code, WPARAM w, LPARAM l) {
    if (code == HCBT_SYSCOMMAND) {
        carried_out.push_back(w & 0xFFF0);
        return 1;
    }
    return CallNextHookEx(nullptr, code, w, l);
}

// The screen saver starting over itself is swallowed; the display's power
// saving goes on to Windows, so the saver never keeps the display on.
TEST(SaverWindow, OnlyTheScreenSaveCommandIsSwallowed) {
    RayStyle style;
    RaySession ray(style, 1);
    PasswordFacility passwords;
    SaverWindowSetup setup;
    setup.role = SaverRole::dialog;
    auto window = SaverWindow::create(ray, setup, passwords);
    ASSERT_TRUE(window);
    HHOOK hook = SetWindowsHookExW(WH_CBT, &watch_commands, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(hook);
    carried_out.clear();
    const struct {
        WPARAM command;
        LPARAM how;
        bool to_windows;
    } cases[] = {
        {SC_SCREENSAVE, 0, false},
        {SC_MONITORPOWER, 2, true},   // off
        {SC_MONITORPOWER, 1, true},   // low power
        {SC_MONITORPOWER | 3, 2, true},  // the low bits are Windows' own
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        carried_out.clear();
        SendMessageW(window->handle(), WM_SYSCOMMAND, c.command, c.how);
        EXPECT_EQ(carried_out, c.to_windows ? std::vector<WPARAM>{c.command & 0xFFF0} : std::vector<WPARAM>{});
    }
    UnhookWindowsHookEx(hook);
}

}  // namespace
}  // namespace mokemoke::win32

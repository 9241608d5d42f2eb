// mokemoke.scr started as Screen Saver Settings starts it: /c:HWND opens the
// dialog owned by that window, /c alone or no argument opens it unowned;
// closing it ends the program and writes nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/temp_folder.h"

namespace mokemoke::win32 {
namespace {

struct Found {
    DWORD process;
    HWND window = nullptr;
};

BOOL CALLBACK find_dialog(HWND window, LPARAM data) {
    auto* found = reinterpret_cast<Found*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (process == found->process && std::wstring(name) == L"mokemoke-settings" && IsWindowVisible(window)) {
        found->window = window;
        return FALSE;
    }
    return TRUE;
}

// Starts the .scr with these arguments in `folder`.
PROCESS_INFORMATION start_scr(const std::filesystem::path& scr, const std::wstring& arguments) {
    std::wstring command = L"\"" + scr.wstring() + L"\" " + arguments;
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        scr.parent_path().c_str(), &start, &process))
        return {};
    return process;
}

// The exit status once the process has ended within `milliseconds`, else
// nullopt (and it is ended).
std::optional<DWORD> wait_end(PROCESS_INFORMATION& process, DWORD milliseconds) {
    std::optional<DWORD> status;
    if (WaitForSingleObject(process.hProcess, milliseconds) == WAIT_OBJECT_0) {
        DWORD code = 1;
        GetExitCodeProcess(process.hProcess, &code);
        status = code;
    } else {
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}

HWND wait_for_dialog(DWORD process) {
    Found found{process};
    for (int i = 0; i < 300 && !found.window; ++i) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        EnumWindows(find_dialog, reinterpret_cast<LPARAM>(&found));
        if (!found.window) Sleep(100);
    }
    return found.window;
}

BOOL CALLBACK find_preview_box(HWND window, LPARAM data) {
    wchar_t text[32] = {};
    GetWindowTextW(window, text, 32);
    if (std::wstring(text) != L"プレビュー") return TRUE;
    *reinterpret_cast<HWND*>(data) = window;
    return FALSE;
}

// The saver window of the dialog's process, once it is `visible` (or, for
// false, gone) within a few seconds.
HWND wait_for_saver(bool visible) {
    HWND saver = nullptr;
    for (int i = 0; i < 100; ++i) {
        saver = FindWindowW(L"mokemoke saver", L"もけもけポルメナ光線");
        if (visible ? saver && IsWindowVisible(saver) : !saver) break;
        Sleep(50);
    }
    return saver;
}

TEST(ScrDialog, WhileTheDialogIsOpenEveryOtherStartEndsAtOnceAlsoAfterInputClosedThePreview) {
    test::TempFolder folder;
    const std::filesystem::path scr = folder / "mokemoke.scr";
    std::filesystem::copy_file(MM_SCR_PROGRAM, scr);
    PROCESS_INFORMATION first = start_scr(scr, L"/c");
    ASSERT_TRUE(first.hProcess);
    HWND dialog = wait_for_dialog(first.dwProcessId);
    ASSERT_TRUE(dialog) << "no dialog opened";

    HWND saver = FindWindowW(L"mokemoke saver", L"もけもけポルメナ光線");
    ASSERT_TRUE(saver) << "no saver window behind the dialog";
    DWORD owner = 0;
    GetWindowThreadProcessId(saver, &owner);
    EXPECT_EQ(owner, first.dwProcessId);
    EXPECT_FALSE(IsWindowVisible(saver));
    RECT r{};
    GetWindowRect(saver, &r);
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXVIRTUALSCREEN));
    EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYVIRTUALSCREEN));

    HWND host = CreateWindowExW(0, L"STATIC", L"Screen Saver Settings", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20,
                                300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    const std::wstring number = std::to_wstring(reinterpret_cast<std::uintptr_t>(host));
    const auto others_end_at_once = [&] {
        for (const std::wstring& arguments : {std::wstring(L"/s"), std::wstring(L"/c"), L"/c:" + number, std::wstring()}) {
            SCOPED_TRACE("arguments \"" + std::string(arguments.begin(), arguments.end()) + "\"");
            PROCESS_INFORMATION other = start_scr(scr, arguments);
            ASSERT_TRUE(other.hProcess);
            const DWORD id = other.dwProcessId;
            EXPECT_EQ(wait_end(other, 15000), std::optional<DWORD>(0));
            Found opened{id};
            EnumWindows(find_dialog, reinterpret_cast<LPARAM>(&opened));
            EXPECT_EQ(opened.window, nullptr) << "a second dialog opened";
        }
        EXPECT_TRUE(IsWindowVisible(dialog)) << "the first dialog is gone";
    };
    {
        SCOPED_TRACE("the preview never shown");
        others_end_at_once();
    }
    {
        SCOPED_TRACE("the preview shown, then closed by a click on it");
        HWND preview_box = nullptr;
        EnumChildWindows(dialog, find_preview_box, reinterpret_cast<LPARAM>(&preview_box));
        ASSERT_TRUE(preview_box);
        PostMessageW(preview_box, BM_CLICK, 0, 0);
        saver = wait_for_saver(true);
        ASSERT_TRUE(saver && IsWindowVisible(saver)) << "the preview did not show";
        PostMessageW(saver, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        ASSERT_EQ(wait_for_saver(false), nullptr) << "the click left the preview";
        EXPECT_EQ(SendMessageW(preview_box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
        others_end_at_once();
    }
    DestroyWindow(host);

    PostMessageW(dialog, WM_CLOSE, 0, 0);
    EXPECT_EQ(wait_end(first, 20000), std::optional<DWORD>(0));
    EXPECT_EQ(FindWindowW(L"mokemoke saver", L"もけもけポルメナ光線"), nullptr) << "the saver window outlived the dialog";
    EXPECT_EQ(FindWindowW(L"mokemoke instance", L"もけもけポルメナ光線"), nullptr) << "the mark outlived the dialog";
}

TEST(ScrDialog, SlashCOpensTheDialogOwnedByTheNamedWindowOrUnowned) {
    test::TempFolder folder;
    const std::filesystem::path scr = folder / "mokemoke.scr";
    std::filesystem::copy_file(MM_SCR_PROGRAM, scr);
    HWND host = CreateWindowExW(0, L"STATIC", L"Screen Saver Settings", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20,
                                300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(host);
    const std::wstring number = std::to_wstring(reinterpret_cast<std::uintptr_t>(host));
    const struct {
        std::wstring arguments;
        HWND owner;
    } cases[] = {{L"/c:" + number, host}, {L"/c", nullptr}, {L"", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.arguments.begin(), c.arguments.end()));
        std::wstring command = L"\"" + scr.wstring() + L"\" " + c.arguments;
        STARTUPINFOW start{};
        start.cb = sizeof start;
        PROCESS_INFORMATION process{};
        ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   folder.path().c_str(), &start, &process));
        Found found{process.dwProcessId};
        for (int i = 0; i < 300 && !found.window; ++i) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
            EnumWindows(find_dialog, reinterpret_cast<LPARAM>(&found));
            if (!found.window) Sleep(100);
        }
        EXPECT_TRUE(found.window) << "no dialog opened";
        if (found.window) {
            EXPECT_EQ(GetWindow(found.window, GW_OWNER), c.owner);
            PostMessageW(found.window, WM_CLOSE, 0, 0);
        }
        EXPECT_EQ(WaitForSingleObject(process.hProcess, 20000), WAIT_OBJECT_0);
        DWORD status = 1;
        GetExitCodeProcess(process.hProcess, &status);
        EXPECT_EQ(status, 0u);
        if (WaitForSingleObject(process.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    DestroyWindow(host);
}

}  // namespace
}  // namespace mokemoke::win32

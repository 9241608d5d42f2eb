// A stand-in for the Screen Saver Settings box: a window of its own with a
// preview area, the saver started in it as "/p HWND", then the checks a
// person would make: the preview's window is a child of the area, titled
// "もけもけプレビュー", fills it and is shown; input does not end it; it
// follows the area's size; when the area goes, the saver ends, with status 0.
//   preview_host SCR [WIDTH HEIGHT]
// Prints one line per check and ends 0 when every one holds.
//   preview_host SCR --host preview|dialog destroy|exit|kill
// starts "/p AREA" or "/c:FRAME" instead, prints the saver's process id once
// its window shows, then, a second later, destroys the frame, or ends by
// ExitProcess without destroying anything; with kill it waits to be killed.
// What the saver does then is for the caller to see.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "support/processes_win32.h"

namespace {

int failures = 0;

void check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    std::fflush(stdout);
    if (!ok) ++failures;
}

// Runs this thread's messages for about `ms` milliseconds.
void pump(DWORD ms) {
    const DWORD end = GetTickCount() + ms;
    MSG message;
    while (static_cast<LONG>(end - GetTickCount()) > 0) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

HWND child_of(HWND parent) {
    return FindWindowExW(parent, nullptr, nullptr, nullptr);
}

struct Owned {
    DWORD process;
    HWND owner;
    HWND window = nullptr;
};

BOOL CALLBACK find_owned(HWND window, LPARAM data) {
    auto* found = reinterpret_cast<Owned*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == found->process && GetWindow(window, GW_OWNER) == found->owner && IsWindowVisible(window)) {
        found->window = window;
        return FALSE;
    }
    return TRUE;
}

std::wstring number(HWND window) {
    return std::to_wstring(static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(window)));
}

// The host that goes: see the usage above.
int host_that_goes(const std::wstring& scr, const std::wstring& what, const std::wstring& how, HWND frame,
                   HWND area) {
    const bool dialog = what == L"dialog";
    std::wstring command = L"\"" + scr + L"\" " + (dialog ? L"/c:" + number(frame) : L"/p " + number(area));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::string why;
    if (!mokemoke::win32::test::start_process(command, nullptr, false, startup, process, why)) {
        std::fprintf(stderr, "preview_host: %s\n", why.c_str());
        return 2;
    }
    // A minute: a loaded machine can take long to show the first window.
    HWND shown = nullptr;
    for (int i = 0; i < 1200 && !shown; ++i) {
        pump(50);
        if (dialog) {
            Owned found{process.dwProcessId, frame};
            EnumWindows(find_owned, reinterpret_cast<LPARAM>(&found));
            shown = found.window;
        } else {
            shown = child_of(area);
        }
    }
    if (!shown) {
        std::fprintf(stderr, "preview_host: no window of the saver showed within a minute\n");
        return 2;
    }
    std::printf("%lu\n", static_cast<unsigned long>(process.dwProcessId));
    std::fflush(stdout);
    pump(1000);
    if (how == L"exit") ExitProcess(0);
    if (how == L"destroy") DestroyWindow(frame);
    for (;;) pump(1000);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const bool goes = argc == 5 && std::wcscmp(argv[2], L"--host") == 0;
    if (argc != 2 && argc != 4 && !goes) {
        std::fprintf(stderr, "usage: preview_host SCR [WIDTH HEIGHT]\n"
                             "       preview_host SCR --host preview|dialog destroy|exit|kill\n");
        return 2;
    }
    const int width = argc == 4 ? _wtoi(argv[2]) : 152;
    const int height = argc == 4 ? _wtoi(argv[3]) : 112;

    HWND frame = CreateWindowExW(0, L"STATIC", L"mokemoke preview host", WS_POPUP | WS_VISIBLE, 40, 40,
                                 width + 20, height + 20, nullptr, nullptr, nullptr, nullptr);
    HWND area = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 10, 10, width, height, frame, nullptr,
                                nullptr, nullptr);
    if (!frame || !area) {
        std::fprintf(stderr, "preview_host: no window could be made\n");
        return 2;
    }
    if (goes) return host_that_goes(argv[1], argv[3], argv[4], frame, area);
    std::wstring command = L"\"" + std::wstring(argv[1]) + L"\" /p " +
                           std::to_wstring(static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(area)));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::string why;
    if (!mokemoke::win32::test::start_process(command, nullptr, false, startup, process, why)) {
        std::fprintf(stderr, "preview_host: the saver could not be started: %s\n", why.c_str());
        return 2;
    }

    HWND preview = nullptr;
    for (int i = 0; i < 300 && !preview; ++i) {
        pump(50);
        preview = child_of(area);
    }
    check(preview != nullptr, "the saver made a window in the preview area");
    if (preview) {
        wchar_t title[64] = {};
        GetWindowTextW(preview, title, 64);
        check(std::wstring(title) == L"もけもけプレビュー", "its title is もけもけプレビュー");
        DWORD owner = 0;
        GetWindowThreadProcessId(preview, &owner);
        check(owner == process.dwProcessId, "it belongs to the saver's process");
        check((GetWindowLongW(preview, GWL_STYLE) & WS_CHILD) != 0, "it is a child window");
        RECT inner{}, mine{};
        GetWindowRect(preview, &inner);
        GetWindowRect(area, &mine);
        check(EqualRect(&inner, &mine) != FALSE, "it fills the preview area exactly");
        pump(400);
        check(IsWindowVisible(preview) != FALSE, "it is shown");
        // Input never ends a preview.
        PostMessageW(preview, WM_KEYDOWN, 'A', 0);
        PostMessageW(preview, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        PostMessageW(preview, WM_MOUSEMOVE, 0, MAKELPARAM(100, 100));
        pump(500);
        check(WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT, "a key, a click and a jump leave it running");
        // The settings box resizes its preview area: the preview follows.
        SetWindowPos(frame, nullptr, 0, 0, width + 60, height + 50, SWP_NOMOVE | SWP_NOZORDER);
        SetWindowPos(area, nullptr, 0, 0, width + 40, height + 30, SWP_NOMOVE | SWP_NOZORDER);
        pump(800);
        GetWindowRect(preview, &inner);
        GetWindowRect(area, &mine);
        check(EqualRect(&inner, &mine) != FALSE, "it fills the preview area again once the area is resized");
    }

    DestroyWindow(frame);  // the settings box closes, and the area with it
    const bool ended = WaitForSingleObject(process.hProcess, 10000) == WAIT_OBJECT_0;
    check(ended, "the saver ends when the preview area goes");
    DWORD status = 1;
    if (!ended) TerminateProcess(process.hProcess, 1);
    GetExitCodeProcess(process.hProcess, &status);
    if (ended) check(status == 0, "with status 0");
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return failures == 0 ? 0 : 1;
}

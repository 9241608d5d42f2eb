// The windows mokemoke.scr is handed on its command line, as Screen Saver
// Settings would hand them, and what it does when they are no place for a
// preview or when they go. Real processes and windows; needs a display
// (Xvfb under Wine).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "windows/saver/scr_process.h"

namespace mokemoke::win32 {
namespace {

constexpr const wchar_t* scr = L"" MM_SCR_PROGRAM;
constexpr const wchar_t* host_program = L"" MM_PREVIEW_HOST;

std::wstring quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

std::wstring number(HWND window) {
    return std::to_wstring(static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(window)));
}

TEST(PreviewHost, DesktopAndMessageOnlyWindowsAreRefused) {
    HWND message_only = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
    HWND inside = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, message_only, nullptr,
                                  nullptr, nullptr);
    ASSERT_TRUE(message_only && inside);
    const struct {
        HWND host;
        const char* why;
    } cases[] = {
        {GetDesktopWindow(), "it is the desktop window, which the preview would cover"},
        {message_only, "it is a message-only window, which shows nothing"},
        {inside, "it is a message-only window, which shows nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        test::ScrProcess saver(quoted(scr) + L" /p " + number(c.host));
        ASSERT_TRUE(saver.started()) << saver.start_failures();
        const test::Finished done = saver.finish(20000);
        EXPECT_EQ(done.status, 2u);
        const std::wstring n = number(c.host);
        EXPECT_EQ(done.errors, "mokemoke: the preview cannot be shown in window " + std::string(n.begin(), n.end()) +
                                   ": " + c.why + "\n");
    }
    DestroyWindow(message_only);
}

// The preview and the /c:HWND dialog end with their host, however it goes:
// its window destroyed, or its process ended (ExitProcess, or killed) with
// the window never destroyed.
TEST(PreviewHost, PreviewAndDialogEndWhenTheirHostGoes) {
    for (const wchar_t* what : {L"preview", L"dialog"}) {
        for (const wchar_t* how : {L"destroy", L"exit", L"kill"}) {
            const std::wstring name = std::wstring(what) + L" " + how;
            SCOPED_TRACE(std::string(name.begin(), name.end()));
            test::ScrProcess host(quoted(host_program) + L" " + quoted(scr) + L" --host " + what + L" " + how);
            ASSERT_TRUE(host.started()) << host.start_failures();
            const std::string id = host.read_line();
            ASSERT_FALSE(id.empty()) << "the host saw no saver window: " << host.finish(0).errors;
            HANDLE saver = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE,
                                       static_cast<DWORD>(std::stoul(id)));
            ASSERT_TRUE(saver);
            EXPECT_EQ(WaitForSingleObject(saver, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "it ended too soon";
            if (std::wstring(how) == L"kill") {
                Sleep(1000);
                TerminateProcess(host.handle(), 1);
            }
            const bool ended = WaitForSingleObject(saver, 10000) == WAIT_OBJECT_0;
            EXPECT_TRUE(ended) << "it went on after its host had gone";
            DWORD status = 1;
            if (ended) GetExitCodeProcess(saver, &status);
            else TerminateProcess(saver, 1);
            EXPECT_EQ(status, 0u);
            CloseHandle(saver);
        }
    }
}

}  // namespace
}  // namespace mokemoke::win32

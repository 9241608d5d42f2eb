// mokemoke.scr started as Screen Saver Settings starts it: /c:HWND opens the
// dialog owned by that window, /c alone or no argument opens it unowned;
// closing it ends the program and writes nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/settings/product.h"
#include "support/processes_win32.h"
#include "support/temp_folder.h"
#include "windows/saver/scr_process.h"

namespace mokemoke::win32 {
namespace {

// find_visible compares these names whole, so a class renamed in the program shows up here as a
// search that runs out of time.
constexpr const wchar_t* dialog_class = L"mokemoke-settings";
constexpr const wchar_t* box_class = L"mokemoke-box";

// A visible top-level window of `process` whose class is `class_name`.
struct Found {
    // process and class_name are what the caller looks for. window stays null until find_visible
    // fills it, and the polling loops go by that.
    DWORD process;
    const wchar_t* class_name;
    HWND window = nullptr;
};

// Callback for EnumWindows; data is the address of a Found. FALSE stops the enumeration at the
// first match, and without a match window keeps its old value, so the same Found can be used for
// the next round.
BOOL CALLBACK find_visible(HWND window, LPARAM data) {
    auto* found = reinterpret_cast<Found*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    // The class alone could belong to another running copy, hence the process id. A window that
    // exists but is not shown yet does not count, so the caller gets it once it is on the screen.
    if (process == found->process && std::wstring(name) == found->class_name && IsWindowVisible(window)) {
        found->window = window;
        return FALSE;
    }
    return TRUE;
}

// Starts the .scr with these arguments in `folder`.
PROCESS_INFORMATION start_scr(const std::filesystem::path& scr, const std::wstring& arguments) {
    // The quotes keep a path with spaces together as the program name. With empty arguments
    // nothing but a space follows, which is the start without an argument.
    const std::wstring command = L"\"" + scr.wstring() + L"\" " + arguments;
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION process{};
    std::string failures;
    // A failed start marks the test as failed and gives back a zeroed structure, so callers check
    // hProcess before going on.
    if (!test::start_process(command, scr.parent_path().c_str(), false, start, process, failures)) {
        ADD_FAILURE() << failures;
        return {};
    }
    // The caller now owns both handles; wait_end closes them.
    return process;
}

// The exit status once the process has ended within `milliseconds`, else
// nullopt (and it is ended).
std::optional<DWORD> wait_end(PROCESS_INFORMATION& process, DWORD milliseconds) {
    // Stays empty when time runs out. Comparing the result with optional 0 therefore fails for a
    // hung process as well as for a nonzero status.
    std::optional<DWORD> status;
    if (WaitForSingleObject(process.hProcess, milliseconds) == WAIT_OBJECT_0) {
        // Starts at 1 so that a failed query does not read as success.
        DWORD code = 1;
        GetExitCodeProcess(process.hProcess, &code);
        status = code;
    } else {
        TerminateProcess(process.hProcess, 1);
    }
    // Both paths close the handles but leave their values in the structure, so it must not be used
    // after this call.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}

// Polls up to 300 times with 100 ms between, about 30 seconds, and returns null when no dialog has
// appeared by then.
HWND wait_for_dialog(DWORD process) {
    Found found{process, dialog_class};
    for (int i = 0; i < 300 && !found.window; ++i) {
        // The host window of the tests belongs to this thread. PeekMessageW also delivers what
        // other processes send to it, so a dialog being opened with that window as owner is not
        // kept waiting for an answer.
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        EnumWindows(find_visible, reinterpret_cast<LPARAM>(&found));
        if (!found.window) Sleep(100);
    }
    return found.window;
}

// Callback for EnumChildWindows that takes the child with exactly this caption. The HWND behind
// data is left as it was when none matches, so callers start it at null.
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
        // For true the window must exist and be shown; for false a merely hidden window does not
        // end the loop. After 100 rounds of 50 ms, about five seconds, the last handle found is
        // returned whatever its state, so callers test it again.
        if (visible ? saver && IsWindowVisible(saver) : !saver) break;
        Sleep(50);
    }
    return saver;
}

// One process keeps its dialog open through two rounds of further starts. In the second round the
// click has already removed the saver window, so turning the others away cannot depend on finding
// that window.
TEST(ScrDialog, WhileTheDialogIsOpenEveryOtherStartEndsAtOnceAlsoAfterInputClosedThePreview) {
    mokemoke::test::TempFolder folder;
    const std::filesystem::path scr = folder / "mokemoke.scr";
    std::filesystem::copy_file(MM_SCR_PROGRAM, scr);
    PROCESS_INFORMATION first = start_scr(scr, L"/c");
    ASSERT_TRUE(first.hProcess);
    HWND dialog = wait_for_dialog(first.dwProcessId);
    ASSERT_TRUE(dialog) << "no dialog opened";

    HWND saver = FindWindowW(L"mokemoke saver", L"もけもけポルメナ光線");
    ASSERT_TRUE(saver) << "no saver window behind the dialog";
    // FindWindowW searches by class and title without regard to the process, so the owner is
    // checked separately.
    DWORD owner = 0;
    GetWindowThreadProcessId(saver, &owner);
    EXPECT_EQ(owner, first.dwProcessId);
    EXPECT_FALSE(IsWindowVisible(saver));
    RECT r{};
    GetWindowRect(saver, &r);
    // Though still hidden, the window already has the size of the virtual screen, the rectangle
    // around the monitors together.
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXVIRTUALSCREEN));
    EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYVIRTUALSCREEN));

    HWND host = CreateWindowExW(0, L"STATIC", L"Screen Saver Settings", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20,
                                300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    // The handle goes on the command line as a decimal number.
    const std::wstring number = std::to_wstring(reinterpret_cast<std::uintptr_t>(host));
    // Each ends at once with status 0 and says nothing: the instance is
    // tested first, even before a preview's missing window.
    const auto others_end_at_once = [&] {
        // A failed ASSERT in this lambda leaves the lambda and skips the remaining arguments, but
        // the test itself goes on.
        for (const std::wstring& arguments :
             {std::wstring(L"/s"), std::wstring(L"/c"), L"/c:" + number, std::wstring(), std::wstring(L"/p")}) {
            SCOPED_TRACE("arguments \"" + std::string(arguments.begin(), arguments.end()) + "\"");
            win32::test::ScrProcess other(L"\"" + scr.wstring() + L"\" " + arguments, scr.parent_path().wstring());
            ASSERT_TRUE(other.started()) << other.start_failures();
            const DWORD id = other.id();
            const win32::test::Finished done = other.finish(15000);
            EXPECT_EQ(done.status, 0u);
            EXPECT_EQ(done.output + done.errors, "");
            Found opened{id, dialog_class};
            EnumWindows(find_visible, reinterpret_cast<LPARAM>(&opened));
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
        // Posted, so this thread does not wait inside the button's handler; the poll that follows
        // sees the result.
        PostMessageW(preview_box, BM_CLICK, 0, 0);
        // The handle is looked up again, so nothing here depends on the shown window being the
        // hidden one found earlier.
        saver = wait_for_saver(true);
        ASSERT_TRUE(saver && IsWindowVisible(saver)) << "the preview did not show";
        PostMessageW(saver, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        ASSERT_EQ(wait_for_saver(false), nullptr) << "the click left the preview";
        // The button is a toggle: when input closes the preview, it has to come up again too.
        // SendMessageW waits for the dialog's answer.
        EXPECT_EQ(SendMessageW(preview_box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
        others_end_at_once();
    }
    DestroyWindow(host);

    PostMessageW(dialog, WM_CLOSE, 0, 0);
    // Ends the first process and closes its handles. The two searches after it need the process to
    // be over.
    EXPECT_EQ(wait_end(first, 20000), std::optional<DWORD>(0));
    EXPECT_EQ(FindWindowW(L"mokemoke saver", L"もけもけポルメナ光線"), nullptr) << "the saver window outlived the dialog";
    EXPECT_EQ(FindWindowW(L"mokemoke instance", L"もけもけポルメナ光線"), nullptr) << "the mark outlived the dialog";
}

// The cases run one after another, with wait_end between them, because a start beside an open
// dialog would end at once without opening one.
TEST(ScrDialog, SlashCOpensTheDialogOwnedByTheNamedWindowOrUnowned) {
    mokemoke::test::TempFolder folder;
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
        PROCESS_INFORMATION process = start_scr(scr, c.arguments);
        ASSERT_TRUE(process.hProcess);
        const HWND dialog = wait_for_dialog(process.dwProcessId);
        // Not an ASSERT, so that wait_end below still ends the process and closes its handles when
        // no dialog came.
        EXPECT_TRUE(dialog) << "no dialog opened";
        if (dialog) {
            // GetWindow gives null for a window without an owner, which is what the cases without
            // a handle expect.
            EXPECT_EQ(GetWindow(dialog, GW_OWNER), c.owner);
            PostMessageW(dialog, WM_CLOSE, 0, 0);
        }
        EXPECT_EQ(wait_end(process, 20000), std::optional<DWORD>(0)) << "it did not end with status 0";
    }
    DestroyWindow(host);
}

BOOL CALLBACK find_by_text(HWND window, LPARAM data) {
    // The pair carries the wanted text in and the window found out.
    auto* wanted = reinterpret_cast<std::pair<std::wstring, HWND>*>(data);
    wchar_t text[1024] = {};
    GetWindowTextW(window, text, 1024);
    if (text != wanted->first) return TRUE;
    wanted->second = window;
    return FALSE;
}

// EnumChildWindows also visits children of children, so a control inside a container is found too.
// Null means no child has exactly this text.
HWND child_with_text(HWND parent, const std::wstring& text) {
    std::pair<std::wstring, HWND> wanted{text, nullptr};
    EnumChildWindows(parent, find_by_text, reinterpret_cast<LPARAM>(&wanted));
    return wanted.second;
}

// Windows whose title starts with `prefix`.
BOOL CALLBACK find_titled(HWND window, LPARAM data) {
    auto* wanted = reinterpret_cast<std::pair<std::wstring, HWND>*>(data);
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    // rfind from position 0 can match at the very start alone: for README, "README.txt - Notepad"
    // passes and "My README" does not.
    if (std::wstring(text).rfind(wanted->first, 0) != 0 || !IsWindowVisible(window)) return TRUE;
    wanted->second = window;
    return FALSE;
}

BOOL CALLBACK add_title(HWND window, LPARAM data) {
    wchar_t text[512] = {};
    if (IsWindowVisible(window) && GetWindowTextW(window, text, 512) > 0) {
        const std::wstring title(text);
        *reinterpret_cast<std::string*>(data) += "\"" + std::string(title.begin(), title.end()) + "\" ";
    }
    return TRUE;
}

// The titles of the visible top-level windows, for a failure's message.
std::string visible_titles() {
    std::string titles;
    EnumWindows(add_title, reinterpret_cast<LPARAM>(&titles));
    return titles;
}

// The About box's link opens the README beside the program, wherever the
// zip was unpacked; without one, the home page the build was given.
TEST(ScrDialog, TheAboutLinkOpensTheReadmeBesideTheProgramElseTheHomePage) {
    // Notepad opens .txt files; a fresh Wine prefix names no handler for them.
    HKEY classes = nullptr;
    // Remembered for the end of the test, which removes the key again if it was created here.
    const bool had_handler = RegOpenKeyExW(HKEY_CLASSES_ROOT, L".txt", 0, KEY_READ, &classes) == ERROR_SUCCESS;
    if (had_handler) {
        RegCloseKey(classes);
    } else {
        ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, L".txt", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &classes, nullptr),
                  ERROR_SUCCESS);
        // Written as the key's default value, which names the file type. sizeof counts the closing
        // null character, as REG_SZ data needs.
        const wchar_t handler[] = L"txtfile";
        RegSetValueExW(classes, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(handler), sizeof handler);
        RegCloseKey(classes);
    }
    for (const bool readme : {true, false}) {
        SCOPED_TRACE(readme ? "README.txt beside it" : "no README.txt");
        mokemoke::test::TempFolder folder;
        const std::filesystem::path scr = folder / "mokemoke.scr";
        std::filesystem::copy_file(MM_SCR_PROGRAM, scr);
        if (readme) {
            // An empty file is enough. It is closed before the program starts, since share mode 0
            // would keep others from opening it.
            HANDLE file = CreateFileW((folder / "README.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
            ASSERT_NE(file, INVALID_HANDLE_VALUE);
            CloseHandle(file);
        }
        PROCESS_INFORMATION process = start_scr(scr, L"/c");
        ASSERT_TRUE(process.hProcess);
        HWND dialog = wait_for_dialog(process.dwProcessId);
        ASSERT_TRUE(dialog);
        HWND about = child_with_text(dialog, L"About");
        ASSERT_TRUE(about);
        PostMessageW(about, BM_CLICK, 0, 0);
        Found box{process.dwProcessId, box_class};
        for (int i = 0; i < 100 && !box.window; ++i) {
            EnumWindows(find_visible, reinterpret_cast<LPARAM>(&box));
            if (!box.window) Sleep(50);
        }
        ASSERT_TRUE(box.window) << "no About box";
        // The expected text: the full path in this round's folder, or the home page with its
        // %NAME% parts expanded.
        std::wstring address = (folder / "README.txt").wstring();
        if (!readme) {
            std::vector<wchar_t> out(32768);
            const std::string page = home_page;
            ExpandEnvironmentStringsW(std::wstring(page.begin(), page.end()).c_str(), out.data(),
                                      static_cast<DWORD>(out.size()));
            address = out.data();
        }
        // child_with_text compares whole captions and the link's caption ends in a space, so the
        // search adds one.
        HWND link = child_with_text(box.window, address + L" ");
        EXPECT_TRUE(link) << "the link does not show the address";
        if (readme && link) {
            // A click on it, as the link's own handling takes it: Notepad opens the README.
            PostMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
            PostMessageW(link, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
            // Notepad is a process of its own whose id is not known here, so it is found by title,
            // within about ten seconds.
            std::pair<std::wstring, HWND> notepad{L"README", nullptr};
            for (int i = 0; i < 200 && !notepad.second; ++i) {
                EnumWindows(find_titled, reinterpret_cast<LPARAM>(&notepad));
                if (!notepad.second) Sleep(50);
            }
            EXPECT_TRUE(notepad.second) << "nothing opened the README; windows: " << visible_titles();
            if (notepad.second) PostMessageW(notepad.second, WM_CLOSE, 0, 0);
        }
        // The box is closed first and given time to go before the dialog gets its own WM_CLOSE.
        PostMessageW(box.window, WM_CLOSE, 0, 0);
        Sleep(300);
        PostMessageW(dialog, WM_CLOSE, 0, 0);
        EXPECT_EQ(wait_end(process, 20000), std::optional<DWORD>(0));
    }
    if (!had_handler) RegDeleteTreeW(HKEY_CLASSES_ROOT, L".txt");
}

}  // namespace
}  // namespace mokemoke::win32

// The About box's link as a user meets it, through real mouse input: red
// while any button is held on it, blue on release, a click opening the
// address once it is blue again, the pointing hand over it.
#include "windows/dialog/about_box.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/dialog_model/box_tables.h"

namespace mokemoke::win32 {
namespace {

// Handles this thread's messages until `ms` has passed. The loop tests its deadline last, so even
// pump(0) empties the queue once.
void pump(DWORD ms = 100) {
    // The tick count wraps at 32 bits, so the loop looks at the sign of the difference, not at
    // which number is larger. Starting at 0xFFFFFFF0 with 100 ms gives an end of 0x54, and the
    // first difference is still 100.
    const DWORD end = GetTickCount() + ms;
    MSG message;
    do {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(5);
    } while (static_cast<LONG>(end - GetTickCount()) > 0);
}

// Counts of exact matches: a pixel of another shade, such as a smoothed edge of a letter, counts
// for neither.
struct Colours {
    int blue = 0;
    int red = 0;
};

// The link's pixels as they are on the screen.
Colours colours_of(HWND label) {
    Colours found;
    RECT r{};
    GetClientRect(label, &r);
    HDC dc = GetDC(label);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            if (c == link_colour) ++found.blue;
            if (c == link_pressed_colour) ++found.red;
        }
    ReleaseDC(label, dc);
    return found;
}

// Sends one real button event and waits for its effect. There is no move flag, so it lands
// wherever SetCursorPos last put the pointer. `data` matters only for the X buttons, where it says
// which one. SendInput merely queues the event; without the pump the caller would look at the link
// too early.
void mouse(DWORD flags, DWORD data = 0) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    input.mi.mouseData = data;
    SendInput(1, &input, sizeof input);
    pump();
}

class AboutBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        dialog = CreateWindowExW(0, L"STATIC", L"dialog", WS_POPUP | WS_VISIBLE, 100, 100, 500, 300, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_TRUE(dialog);
        // The callback reads `label` when a click runs it, not here, so it is fine that `label` is
        // assigned only after the box is made.
        box = std::make_unique<AboutBox>(dialog, L"%ProgramFiles%\\mokemoke\\README.txt", nullptr,
                                         [this](HWND, const std::wstring& address) {
                                             opened.push_back(address);
                                             // Sampled inside the callback, because by the time
                                             // mouse() returns the link may have changed colour
                                             // again.
                                             red_when_opened.push_back(colours_of(label).red > 0);
                                         });
        label = box->control("Label1");
        ASSERT_TRUE(label);
        SetForegroundWindow(box->handle());
        pump(300);
        RECT r{};
        GetWindowRect(label, &r);
        // Both points in screen coordinates. A label from (150, 200) with its bottom at 216 gives
        // inside (154, 208) and outside (154, 236), 20 pixels below it.
        inside = {r.left + 4, (r.top + r.bottom) / 2};
        outside = {r.left + 4, r.bottom + 20};
        SetCursorPos(inside.x, inside.y);
        pump();
    }
    void TearDown() override {
        // The box goes first, while the window it was given still exists.
        box.reset();
        DestroyWindow(dialog);
        pump();
    }

    HWND dialog = nullptr;
    std::unique_ptr<AboutBox> box;
    HWND label = nullptr;
    POINT inside{}, outside{};
    std::vector<std::wstring> opened;
    std::vector<bool> red_when_opened;
};

TEST_F(AboutBoxTest, TheAddressIsExpandedAndShownWithItsBlankUnderAPointingHand) {
    const wchar_t* program_files = _wgetenv(L"ProgramFiles");
    ASSERT_NE(program_files, nullptr);
    const std::wstring address = std::wstring(program_files) + L"\\mokemoke\\README.txt";
    EXPECT_EQ(box->address(), address);
    wchar_t text[512] = {};
    GetWindowTextW(label, text, 512);
    EXPECT_EQ(std::wstring(text), address + L" ");
    // The pointing hand over the link.
    SendMessageW(label, WM_SETCURSOR, reinterpret_cast<WPARAM>(label), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, MAKEINTRESOURCEW(32649)));  // IDC_HAND
}

TEST_F(AboutBoxTest, AnyButtonHeldTurnsTheLinkRedAndOnlyALeftClickOpensIt) {
    const Colours at_rest = colours_of(label);
    EXPECT_GT(at_rest.blue, 0);
    EXPECT_EQ(at_rest.red, 0);
    const struct {
        const char* name;
        DWORD down, up, data;
        bool opens;
    } buttons[] = {
        {"left", MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 0, true},
        {"right", MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, 0, false},
        {"middle", MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, 0, false},
        {"x1", MOUSEEVENTF_XDOWN, MOUSEEVENTF_XUP, XBUTTON1, false},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        // `opened` keeps growing through the loop, so each button is judged by the difference:
        // left goes from 0 to 1, and right must then stay at 1.
        const std::size_t before = opened.size();
        mouse(b.down, b.data);
        const Colours held = colours_of(label);
        EXPECT_GT(held.red, 0);
        EXPECT_EQ(held.blue, 0);
        mouse(b.up, b.data);
        const Colours released = colours_of(label);
        EXPECT_GT(released.blue, 0);
        EXPECT_EQ(released.red, 0);
        EXPECT_EQ(opened.size() - before, b.opens ? 1u : 0u);
    }
    // Fatal on purpose: the two lines after it index element 0.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_FALSE(red_when_opened[0]) << "the address opened while the link was red";
    EXPECT_EQ(opened[0], box->address());
}

TEST_F(AboutBoxTest, TwoClicksOpenTwiceAndAPressLetGoElsewhereOpensNothing) {
    // The second press comes about 200 ms after the first, within the default double-click time,
    // and must still count as a click of its own.
    for (int i = 0; i < 2; ++i) {
        mouse(MOUSEEVENTF_LEFTDOWN);
        mouse(MOUSEEVENTF_LEFTUP);
    }
    EXPECT_EQ(opened.size(), 2u);
    // Only `opened` is emptied, so from here on its entries no longer pair with those of
    // `red_when_opened`.
    opened.clear();
    mouse(MOUSEEVENTF_LEFTDOWN);
    SetCursorPos(outside.x, outside.y);
    pump();
    EXPECT_GT(colours_of(label).red, 0) << "held, it stays red off the link";
    mouse(MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(colours_of(label).red, 0);
}

}  // namespace
}  // namespace mokemoke::win32

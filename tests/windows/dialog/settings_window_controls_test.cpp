// The Win32 dialog's controls as a user meets them: keys through the dialog
// manager, mouse buttons on the range sliders, and what the screen shows
// (the selection, the value labels after a drag, the captions' last glyphs,
// the fonts). Pixels are read back from the screen, where Wine draws them.
#include "windows/dialog/range_slider.h"
#include "windows/dialog/settings_window.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <algorithm>
#include <vector>

#include "core/dialog_model/control_table.h"
#include "support/temp_folder.h"
#include "windows/dialog/dialog_layout.h"
#include "windows/saver/wide_text.h"
#include "windows/saver/window_text.h"

namespace mokemoke::win32 {
namespace {

// A part of the screen, as 0x00RRGGBB pixels.
struct Shot {
    // Screen coordinates, with right and bottom just outside. pixels holds width() times height()
    // values, row by row from the top.
    RECT area{};
    std::vector<std::uint32_t> pixels;
    int width() const { return area.right - area.left; }
    int height() const { return area.bottom - area.top; }
    // (x, y) in screen coordinates.
    std::uint32_t at(LONG x, LONG y) const {
        // With left 100, top 50 and a width of 20, the point (103, 52) is pixel 2 * 20 + 3 = 43.
        // Nothing checks the range, so callers stay inside area.
        return pixels[static_cast<std::size_t>((y - area.top) * width() + (x - area.left))];
    }
};

// Copies the screen into a bitmap whose memory can be read directly. What lies over the area is
// copied with it, which is why open() puts the dialog on top.
Shot shoot(RECT area) {
    Shot shot{area, {}};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = shot.width();
    // A negative height puts the top row first, the order Shot::at counts in.
    info.bmiHeader.biHeight = -shot.height();
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a row needs no padding, so the pixels can be taken as one unbroken run.
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, shot.width(), shot.height(), screen, area.left, area.top, SRCCOPY);
    // GDI may hold drawing calls back in a batch; they must be finished before the memory is read.
    GdiFlush();
    const auto* p = static_cast<const std::uint32_t*>(bits);
    // Copied out now, because bits belongs to the bitmap and goes with it below.
    shot.pixels.assign(p, p + static_cast<std::size_t>(shot.width()) * static_cast<std::size_t>(shot.height()));
    // The top byte carries no colour and could hold anything; cleared, the pixels compare with the
    // values of rgb_of.
    for (std::uint32_t& pixel : shot.pixels) pixel &= 0xFFFFFF;
    // A bitmap cannot be deleted properly while it is selected into a device context, so the old
    // one goes back first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return shot;
}

RECT screen_rect(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    return r;
}

// COLORREF keeps red in the lowest byte, the pixels keep blue there. 0x00D77800 becomes
// 0x000078D7.
std::uint32_t rgb_of(COLORREF c) { return GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c); }

class SettingsWindowControls : public ::testing::Test {
protected:
    // With the dialog gone, the remaining messages are drained so that they do not reach the next
    // test on this thread.
    void TearDown() override {
        dialog.reset();
        pump(0);
    }

    // Tests set up style before calling this, and the other helpers need the dialog it creates.
    SettingsWindow& open() {
        dialog = std::make_unique<SettingsWindow>(style, folder / "never.ini", nullptr);
        // Takes the place of a message box, which would wait for a user and stop the test.
        dialog->show_message = [](HWND, const std::wstring&) {};
        SetWindowPos(dialog->handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetForegroundWindow(dialog->handle());
        pump(300);
        return *dialog;
    }

    HWND c(std::string_view name, int index = -1) const { return dialog->control(name, index); }

    // Messages as the dialog's run loop passes them, for `milliseconds`,
    // then until none is left.
    void pump(DWORD milliseconds) {
        // With 0 milliseconds the time is up after the first pass, so the queue is emptied once
        // without sleeping.
        const DWORD end = GetTickCount() + milliseconds;
        do {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                // The dialog sees the message first, and one it has handled must not be dispatched
                // a second time. The arrow keys reach the dialog's keyboard handling this way.
                if (dialog && dialog->dialog_message(message)) continue;
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            if (milliseconds) Sleep(10);
        } while (GetTickCount() < end);
    }

    // A key pressed and released where the focus is.
    void key(WPARAM vk) {
        // Posted, since a sent message would go straight to the control and past dialog_message.
        // Both are queued before pump runs, so the release goes to the same control as the press
        // even if the press moves the focus. Its top two bits mark a key that was down and is
        // going up.
        PostMessageW(GetFocus(), WM_KEYDOWN, vk, 1);
        PostMessageW(GetFocus(), WM_KEYUP, vk, 0xC0000001);
        pump(0);
    }

    // Tabs count from 1 here and from 0 in the control. TCM_SETCURSEL does not notify the parent,
    // so the TCN_SELCHANGE a user's click would cause is sent by hand.
    void show_tab(int tab) {
        HWND strip = c("TabStrip1");
        SendMessageW(strip, TCM_SETCURSEL, static_cast<WPARAM>(tab - 1), 0);
        NMHDR header{strip, static_cast<UINT_PTR>(GetDlgCtrlID(strip)), TCN_SELCHANGE};
        SendMessageW(GetParent(strip), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
        pump(0);
    }

    // One step of a drag of the thumb: it moves, the parent hears of it.
    void drag_to(int bar, int value) {
        HWND w = c("Bar", bar);
        // TBM_SETPOS tells the parent nothing, so WM_HSCROLL follows with the position in its high
        // word. No messages are pumped here; the caller decides when painting may happen.
        SendMessageW(w, TBM_SETPOS, TRUE, value);
        SendMessageW(GetParent(w), WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, value), reinterpret_cast<LPARAM>(w));
    }

    // Everything painted again from scratch, then shown.
    void repaint_all() {
        RedrawWindow(dialog->handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        pump(200);
    }

    test::TempFolder folder;
    // The dialog changes this object, and the tests read the results from it. Declared before
    // dialog, it is destroyed after it.
    RayStyle style;
    std::unique_ptr<SettingsWindow> dialog;
};

TEST_F(SettingsWindowControls, ArrowKeysPickTheNextOptionAndStayInItsGroup) {
    struct Group {
        int tab;
        const char* name;
        // Pointer to the field the group sets, so that one loop serves the three groups.
        std::int32_t RayStyle::*field;
        int count;
    };
    open();
    for (const Group& g : {Group{1, "Option2", &RayStyle::edge_mode, 4}, Group{2, "Option1", &RayStyle::color_scheme, 9},
                           Group{3, "Option3", &RayStyle::join_style, 4}}) {
        SCOPED_TRACE(g.name);
        show_tab(g.tab);
        SetFocus(c(g.name, 0));
        // Right and down go forward, round to the first; left and up back.
        for (int step = 1; step <= g.count; ++step) {
            key(step % 2 ? VK_RIGHT : VK_DOWN);
            // With 4 options the steps expect 1, 2, 3 and then 0, so the last step checks the way
            // round from the end to the start.
            const int expected = step % g.count;
            ASSERT_EQ(GetFocus(), c(g.name, expected)) << "step " << step;
            EXPECT_EQ(style.*g.field, expected);
            for (int i = 0; i < g.count; ++i)
                EXPECT_EQ(SendMessageW(c(g.name, i), BM_GETCHECK, 0, 0), i == expected ? BST_CHECKED : BST_UNCHECKED);
        }
        // The focus is on the first option again, so one step back must land on the last.
        key(VK_UP);
        EXPECT_EQ(GetFocus(), c(g.name, g.count - 1));
        EXPECT_EQ(style.*g.field, g.count - 1);
    }
}

TEST_F(SettingsWindowControls, RangeSlidersTakeAnyButtonAndTheThumbWhereThePressFoundIt) {
    struct Case {
        const char* what;
        UINT down, up;
        WPARAM held;
        bool in_channel;  // right of the thumb, else on it
        bool range_mode;
        // low and high are the thumb before and after the press; speed follows the thumb in value
        // mode and keeps its value in range mode. A press in the channel moves the thumb from 192
        // to 193, giving the range 192 to 193 and a speed of 193 or 192.
        int low, high, speed;
    };
    const Case cases[] = {
        {"right on the thumb", WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON, false, false, 192, 192, 192},
        {"middle on the thumb", WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON, false, false, 192, 192, 192},
        // The channel steps the thumb once; the press found it where it was.
        {"left in the channel", WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, true, false, 192, 193, 193},
        {"right in range mode", WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON, false, true, 192, 192, 192},
        {"left in the channel, range mode", WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, true, true, 192, 193, 192},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        style = RayStyle{};
        if (k.range_mode) {
            // A chance above zero puts the slider in range mode, here with a selection from 50 to
            // 100 that lies away from the thumb at 192.
            style.speed_change_chance = 0.5f;
            style.speed_min = 50;
            style.speed_max = 100;
        }
        open();
        HWND bar = c("Bar", 0);
        RECT thumb{};
        SendMessageW(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
        const LONG y = (thumb.top + thumb.bottom) / 2;
        // 30 pixels past the thumb's right edge is in the channel; otherwise the press goes to the
        // middle of the thumb.
        const LONG x = k.in_channel ? thumb.right + 30 : (thumb.left + thumb.right) / 2;
        SendMessageW(bar, k.down, k.held, MAKELPARAM(x, y));
        if (k.range_mode) {
            EXPECT_EQ(window_text(c("Par", 19)), L"192") << "the press collapses the selection onto the thumb";
        }
        SendMessageW(bar, k.up, 0, MAKELPARAM(x, y));
        pump(0);
        EXPECT_EQ(style.speed_min, k.low);
        EXPECT_EQ(style.speed_max, k.high);
        EXPECT_EQ(style.speed, k.speed);
        // A capture kept after the release would go on drawing mouse input to the slider.
        EXPECT_EQ(GetCapture(), nullptr);
        if (k.range_mode) {
            EXPECT_EQ(SendMessageW(bar, TBM_GETSELSTART, 0, 0), k.low);
            EXPECT_EQ(SendMessageW(bar, TBM_GETSELEND, 0, 0), k.high);
        }
        // The next case assigns style anew, so the dialog that works on it has to go first.
        dialog.reset();
    }
}

TEST_F(SettingsWindowControls, OnlyASliderInRangeModeShowsASelectionAndItsStretchIsDrawn) {
    style.width_change_chance = 0.5f;
    style.width_min = 300;
    style.width_max = 800;
    open();
    for (const ControlInfo& info : dialog_controls()) {
        if (info.kind != ControlKind::slider) continue;
        // Bar(2) is the one slider whose chance was set above, so the style bit must be on there
        // and off on the rest.
        EXPECT_EQ((GetWindowLongW(c("Bar", info.index), GWL_STYLE) & TBS_ENABLESELRANGE) != 0, info.index == 2)
            << "Bar(" << info.index << ")";
    }
    HWND bar = c("Bar", 2);
    repaint_all();
    RECT stretch = selection_rect(bar);
    // A RECT is passed as its two corner points; null as the target means screen coordinates,
    // which Shot::at expects.
    MapWindowPoints(bar, nullptr, reinterpret_cast<POINT*>(&stretch), 2);
    RECT channel{};
    SendMessageW(bar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    MapWindowPoints(bar, nullptr, reinterpret_cast<POINT*>(&channel), 2);
    const std::uint32_t highlight = rgb_of(GetSysColor(COLOR_HIGHLIGHT));
    // One row through the middle of the channel stands for the whole height of the stretch.
    const LONG row = (channel.top + channel.bottom) / 2;
    auto highlighted = [&](const Shot& shot, LONG from, LONG to) {
        int count = 0;
        for (LONG x = from; x < to; ++x) count += shot.at(x, row) == highlight;
        return count;
    };
    const Shot shown = shoot(screen_rect(bar));
    // One pixel at each end is left out: a stretch from 100 to 200 is counted from 101 to 198,
    // which makes 98.
    const LONG inside = stretch.right - stretch.left - 2;
    // Without a lower limit, an empty or tiny stretch could satisfy the comparison below.
    EXPECT_GT(inside, 50);
    EXPECT_EQ(highlighted(shown, stretch.left + 1, stretch.right - 1), inside) << "the stretch from 300 to 800";
    EXPECT_EQ(highlighted(shown, stretch.right + 1, channel.right), 0) << "beyond 800";

    // Back in value mode nothing of it is left.
    drag_to(10, 0);
    pump(0);
    EXPECT_FALSE(GetWindowLongW(bar, GWL_STYLE) & TBS_ENABLESELRANGE);
    repaint_all();
    const Shot plain = shoot(screen_rect(bar));
    EXPECT_EQ(highlighted(plain, plain.area.left, plain.area.right), 0);
}

// Compares the screen right after a drag with the same place after a full repaint; a difference
// means the label's updates left something behind.
TEST_F(SettingsWindowControls, AValueLabelAfterADragShowsWhatAFreshPaintShows) {
    struct Case {
        int bar, label;
        std::vector<int> steps;
        const wchar_t* shown;
    };
    style.speed_change_chance = 0.5f;  // Bar(17) and Par(16) enabled
    style.speed = 990;
    // The cases share one dialog and build on each other: the second starts where the first
    // stopped, at 1000, and goes down to a shorter text. In the third, position 30 reads as 0.3.
    const Case cases[] = {
        {0, 0, {991, 992, 993, 994, 995, 996, 997, 998, 999, 1000}, L"1000"},
        {0, 0, {999, 998, 997, 996}, L"996"},
        {17, 16, {35, 33, 31, 30}, L"0.3"},
    };
    open();
    drag_to(15, 0);  // the speed back in value mode, so that Bar(0) sets it
    pump(0);
    for (const Case& k : cases) {
        SCOPED_TRACE(utf8_from_wide(k.shown));
        for (int value : k.steps) {
            drag_to(k.bar, value);
            // Gives each intermediate text time to reach the screen, since one that was never
            // painted could leave no fragments.
            pump(30);
        }
        ASSERT_EQ(window_text(c("Par", k.label)), k.shown);
        RECT around = screen_rect(c("Par", k.label));
        // The margin takes in what a wider earlier text may have left beside the label.
        InflateRect(&around, 24, 2);
        // Has to be taken before repaint_all, which would wipe the fragments away.
        const Shot after_drag = shoot(around);
        repaint_all();
        EXPECT_TRUE(after_drag.pixels == shoot(around).pixels) << "fragments of an earlier text";
    }
}

// The first and last columns of `shot` from `from` on that hold anything but `face`.
std::pair<LONG, LONG> ink_span(const Shot& shot, LONG from, std::uint32_t face) {
    // Both stay -1 when nothing but face is found. Otherwise they are inclusive: ink in columns 5
    // to 9 gives {5, 9}.
    LONG first = -1, last = -1;
    for (LONG x = std::max(from, shot.area.left); x < shot.area.right; ++x)
        for (LONG y = shot.area.top; y < shot.area.bottom; ++y)
            if (shot.at(x, y) != face) {
                if (first < 0) first = x;
                last = x;
                // One differing pixel settles the column.
                break;
            }
    return {first, last};
}

// A memory picture of `width` x `height` on the dialog's face colour, drawn by `draw`.
template <typename Draw>
Shot drawn(int width, int height, Draw draw) {
    Shot shot{{0, 0, width, height}, {}};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old_bitmap = SelectObject(memory, bitmap);
    RECT all{0, 0, width, height};
    // ink_span takes whatever differs from the face colour for ink, so the background must be
    // filled before draw runs.
    FillRect(memory, &all, GetSysColorBrush(COLOR_BTNFACE));
    // draw has to put back what it selects, as the cleanup below restores just the bitmap.
    draw(memory);
    GdiFlush();
    const auto* p = static_cast<const std::uint32_t*>(bits);
    shot.pixels.assign(p, p + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::uint32_t& pixel : shot.pixels) pixel &= 0xFFFFFF;
    SelectObject(memory, old_bitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return shot;
}

// `text` in `font`, alone.
Shot text_alone(HFONT font, const std::wstring& text) {
    const SIZE extent = text_extent(font, text);
    // The text starts at (2, 2), which leaves 6 pixels on the right for glyphs that reach past
    // their measured width.
    return drawn(extent.cx + 8, extent.cy + 4, [&](HDC dc) {
        HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        TextOutW(dc, 2, 2, text.c_str(), static_cast<int>(text.size()));
        SelectObject(dc, old);
    });
}

// What control `w` paints of itself, without its neighbours.
Shot painted_alone(HWND w) {
    RECT client{};
    GetClientRect(w, &client);
    return drawn(client.right, client.bottom, [&](HDC dc) {
        // The control draws itself into the memory picture, so windows next to it or over it on
        // the screen have no part in the result.
        SendMessageW(w, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    });
}

TEST_F(SettingsWindowControls, EveryCaptionShowsItsTextWhole) {
    style.speed_change_chance = 0.5f;
    style.width_change_chance = 0.5f;
    open();
    const std::uint32_t face = rgb_of(GetSysColor(COLOR_BTNFACE));
    for (int tab = 1; tab <= 3; ++tab) {
        show_tab(tab);
        repaint_all();
        for (const ControlInfo& info : dialog_controls()) {
            if (info.kind != ControlKind::check_box && info.kind != ControlKind::option_button &&
                info.kind != ControlKind::title && info.kind != ControlKind::value_label)
                continue;
            HWND w = c(info.name, info.index);
            const std::wstring text = window_text(w);
            // The controls of the other tabs are hidden now; they get their turn when their tab is
            // shown.
            if (!IsWindowVisible(w) || text.empty()) continue;
            SCOPED_TRACE(std::string(info.name) + "(" + std::to_string(info.index) + ") " + utf8_from_wide(text));
            // The measure for the check: the columns the same text covers in the control's own
            // font with room to spare.
            const auto [a, b] =
                ink_span(text_alone(reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0)), text), 0, face);
            ASSERT_GE(a, 0);
            // Right of a box's or button's indicator, from the first glyph's
            // ink to the last glyph's, and nothing at the control's edge.
            const bool indicator = info.kind == ControlKind::check_box || info.kind == ControlKind::option_button;
            const Shot own = painted_alone(w);
            // Starts past the box or circle, whose own pixels would count as ink.
            const auto [first, last] = ink_span(own, indicator ? GetSystemMetrics(SM_CXMENUCHECK) + 1 : 0, face);
            ASSERT_GE(first, 0) << "no text shown";
            // At least one blank column must remain: in a control 100 wide, the last ink may be in
            // column 98.
            EXPECT_LT(last, own.width() - 1) << "the text runs to the edge";
            // b - a is one less than the columns the text covers alone, so one may be missing.
            // From 2 to 41 there are 40, and 39 are enough.
            EXPECT_GE(last - first + 1, b - a) << "the text is cut";
        }
    }
}

TEST_F(SettingsWindowControls, TheDesignedFontsWhereInstalledAtTheirSizesAndStandInsElsewhere) {
    // The test's prefix has both (scripts/wine-display).
    ASSERT_TRUE(has_font_family(wide_text(dialog_window.font.family)));
    ASSERT_TRUE(has_font_family(wide_text(dialog_window.small_font.family)));
    open();
    struct Font {
        HWND control;
        const FontInfo& designed;
        double stand_in_points;
    };
    for (const Font& f : {Font{c("btn", 0), dialog_window.font, 9.0},
                          Font{c("Option4", 0), dialog_window.small_font, 9.0 * 7.5 / 9.75}}) {
        SCOPED_TRACE(f.designed.family);
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(f.control, WM_GETFONT, 0, 0)), sizeof font, &font);
        const std::wstring designed = wide_text(f.designed.family);
        const bool installed = has_font_family(designed);
        EXPECT_EQ(std::wstring(font.lfFaceName), installed ? designed : ui_font_family());
        const double points = installed ? f.designed.points : f.stand_in_points;
        // A negative lfHeight gives the height of the characters without internal leading.
        // Hundredths of a point keep fractions through the integer arithmetic: 9 points at 96 dpi
        // are 900 * 96 / 7200 = 12, so -12.
        EXPECT_EQ(font.lfHeight, -MulDiv(static_cast<int>(points * 100 + 0.5), static_cast<int>(dialog->dpi()), 7200));
    }
    // Where the designed family is missing, a UI font the system has stands in.
    EXPECT_EQ(dialog_font_family(L"No Such Family"), ui_font_family());
    EXPECT_TRUE(has_font_family(ui_font_family()));
}

}  // namespace
}  // namespace mokemoke::win32

// The Win32 settings dialog driven by window messages, as a user's clicks
// and drags arrive: its controls against the table, its layout with the
// fonts installed, its events against the model, and what OK, キャンセル
// and the boxes write.
#include "windows/dialog/settings_window.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "core/dialog_model/control_table.h"
#include "core/dialog_model/parity_changes.h"
#include "core/dialog_model/preset_messages.h"
#include "core/settings/product.h"
#include "support/temp_folder.h"
#include "windows/dialog/dialog_layout.h"
#include "windows/saver/wide_text.h"
#include "windows/saver/window_text.h"

namespace mokemoke::win32 {
namespace {

// The zeroed buffer holds 63 characters and a terminator, so a failed call gives an empty string,
// which matches no class name.
std::wstring class_of(HWND w) {
    wchar_t name[64] = {};
    GetClassNameW(w, name, 64);
    return name;
}

// Empties the queue and returns without waiting for more. Posted messages and paints arrive only
// through a loop like this one; what SendMessageW sends is handled before that call returns.
void pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// A null source makes the points screen coordinates, and the RECT passes as two POINTs, hence the
// count of 2. A window at screen (110, 220) in an area whose client origin is (100, 200) comes out
// at left 10, top 20.
RECT rect_in(HWND w, HWND area) {
    RECT r{};
    GetWindowRect(w, &r);
    MapWindowPoints(nullptr, area, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// A negative index marks a control that stands alone: "Bar" with index 0 reads "Bar(0)", while
// "Combo1" with -1 stays "Combo1".
std::string name_of(const ControlInfo& info) {
    return std::string(info.name) + (info.index < 0 ? "" : "(" + std::to_string(info.index) + ")");
}

// The dialog edits the fixture's style in place, so tests compare style itself after driving the
// controls. Both style and path have to be set before open(), and style is declared ahead of
// dialog so that it outlives it.
class SettingsWindowTest : public ::testing::Test {
protected:
    // The dialog goes first, so that whatever its destruction leaves in the queue is dispatched
    // here and not in the next test.
    void TearDown() override {
        dialog.reset();
        pump();
    }

    // Builds the dialog from the present style and path, then swaps its message boxes for
    // recorders, since a real modal box would wait for a user. Tests that open a second dialog
    // reset the first beforehand.
    SettingsWindow& open(HWND owner = nullptr) {
        dialog = std::make_unique<SettingsWindow>(style, path, owner);
        dialog->show_message = [this](HWND owner_window, const std::wstring& text) {
            messages.push_back(text);
            message_owners.push_back(owner_window);
            // Sampled while the message is up: by the time the test looks, the dialog may be
            // enabled again.
            dialog_enabled_under_message.push_back(IsWindowEnabled(dialog->handle()) != 0);
        };
        // Reads answer_yes when the question comes, so a test can change its answer between
        // questions. Left alone, the answer is No.
        dialog->ask_question = [this](HWND, const std::wstring& text) {
            questions.push_back(text);
            return answer_yes;
        };
        pump();
        return *dialog;
    }

    HWND c(std::string_view name, int index = -1) const { return dialog->control(name, index); }

    // What a drag of the thumb sends: the thumb moves, the parent hears of it.
    void slide(int bar, int value) {
        // TBM_SETPOS moves the thumb without telling the parent, so the scroll message has to be
        // sent by hand. The position travels in the high word of wParam, which leaves it 16 bits.
        HWND w = c("Bar", bar);
        SendMessageW(w, TBM_SETPOS, TRUE, value);
        SendMessageW(GetParent(w), WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, value), reinterpret_cast<LPARAM>(w));
    }
    // Tells the parent of a click without touching the button, so a check mark changes here only
    // if the dialog sets it. The pump lets posted work, such as the closing of a box, finish
    // before the test looks.
    void click(HWND w) {
        SendMessageW(GetParent(w), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(w), BN_CLICKED), reinterpret_cast<LPARAM>(w));
        pump();
    }
    // CB_SETCURSEL raises no CBN_SELCHANGE, so without the second message the dialog would not
    // hear of the choice. Positions count from 0.
    void pick(HWND combo, int position) {
        SendMessageW(combo, CB_SETCURSEL, position, 0);
        SendMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo));
    }
    // Tabs count from 1 here and from 0 in the control: tab 3 selects item 2. TCM_SETCURSEL sends
    // no TCN_SELCHANGE, so the notice that makes the dialog switch pages follows by hand.
    void show_tab(int tab) {
        HWND strip = c("TabStrip1");
        SendMessageW(strip, TCM_SETCURSEL, static_cast<WPARAM>(tab - 1), 0);
        // The header can live on the stack because SendMessageW returns only after the parent has
        // handled it.
        NMHDR header{strip, static_cast<UINT_PTR>(GetDlgCtrlID(strip)), TCN_SELCHANGE};
        SendMessageW(GetParent(strip), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
        pump();
    }
    // A slide uses the index as the number of a "Bar" and ignores the name; a click ignores the
    // value.
    void make(const test::DialogChange& change) {
        switch (change.kind) {
        case test::ChangeKind::slide: slide(change.index, change.value); break;
        case test::ChangeKind::click: click(c(change.name, change.index)); break;
        case test::ChangeKind::pick: pick(c(change.name, change.index), change.value); break;
        }
    }

    test::TempFolder folder;
    // The fixture only names this file and does not create it, so a test that writes nothing
    // itself can take its existence as proof that the dialog saved.
    std::filesystem::path path = folder / u8"もけもけ光線.ini";
    RayStyle style;
    std::unique_ptr<SettingsWindow> dialog;
    std::vector<std::wstring> messages;
    std::vector<HWND> message_owners;
    std::vector<bool> dialog_enabled_under_message;
    std::vector<std::wstring> questions;
    bool answer_yes = false;
};

TEST_F(SettingsWindowTest, EveryControlOfTheTableIsACommonControlWithItsCaption) {
    open();
    EXPECT_EQ(window_text(dialog->handle()), wide_text(dialog_window.caption));
    const auto table = dialog_controls();
    int sliders = 0;
    for (std::size_t row = 0; row < table.size(); ++row) {
        const ControlInfo& info = table[row];
        SCOPED_TRACE(name_of(info));
        HWND w = c(info.name, info.index);
        ASSERT_TRUE(IsWindow(w));
        const LONG style_bits = GetWindowLongW(w, GWL_STYLE);
        switch (info.kind) {
        case ControlKind::slider:
            ++sliders;
            EXPECT_EQ(class_of(w), TRACKBAR_CLASSW);
            EXPECT_EQ(SendMessageW(w, TBM_GETRANGEMIN, 0, 0), info.minimum);
            EXPECT_EQ(SendMessageW(w, TBM_GETRANGEMAX, 0, 0), info.maximum);
            break;
        case ControlKind::check_box:
        case ControlKind::toggle_button:
        case ControlKind::option_button:
        case ControlKind::push_button:
        case ControlKind::group_frame:
            EXPECT_EQ(class_of(w), L"Button");
            EXPECT_EQ(window_text(w), wide_text(info.caption));
            // All five kinds share the class "Button", so the push-like bit is what tells a toggle
            // button from a plain check box, and no other kind may carry it.
            EXPECT_EQ((style_bits & BS_PUSHLIKE) != 0, info.kind == ControlKind::toggle_button);
            break;
        case ControlKind::title:
            EXPECT_EQ(window_text(w), wide_text(info.caption));
            break;
        case ControlKind::drop_down:
            EXPECT_EQ(class_of(w), WC_COMBOBOXW);
            break;
        default:
            break;
        }
        // Checks the table, not the window: a tip on any other kind of control fails here.
        if (!info.tool_tip.empty()) {
            EXPECT_TRUE(info.kind == ControlKind::check_box || info.kind == ControlKind::title);
        }
    }
    // The loop above would pass just as well over a table that had lost rows; the fixed count
    // catches a missing slider.
    EXPECT_EQ(sliders, 19);
    HWND strip = c("TabStrip1");
    ASSERT_EQ(SendMessageW(strip, TCM_GETITEMCOUNT, 0, 0), 3);
    for (int t = 0; t < 3; ++t) {
        wchar_t caption[32] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption;
        item.cchTextMax = 32;
        SendMessageW(strip, TCM_GETITEMW, t, reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(std::wstring(caption), wide_text(tab_captions[static_cast<std::size_t>(t)]));
    }
    HWND combo2 = c("Combo2");
    EXPECT_EQ(SendMessageW(combo2, CB_GETCOUNT, 0, 0), 16);
    // The font is one of the Japanese UI fonts Windows has.
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(c("btn", 0), WM_GETFONT, 0, 0)),
               sizeof font, &font);
    const std::wstring face = font.lfFaceName;
    EXPECT_TRUE(face == L"Yu Gothic UI" || face == L"Meiryo UI" || face == L"MS UI Gothic") << utf8_from_wide(face);
}

// Closed, the draw-mode list is as wide as designed, clear of the colour
// controls right of it; open, its list is as wide as its longest entry.
TEST_F(SettingsWindowTest, TheDrawModeListIsNarrowClosedAndItsListAsWideAsItsLongestEntry) {
    open();
    show_tab(1);
    HWND combo2 = c("Combo2");
    RECT closed{};
    GetWindowRect(combo2, &closed);
    // A twip is 1/1440 inch, so 1695 of them are 113 pixels at 96 dpi.
    EXPECT_EQ(closed.right - closed.left, twips_to_pixels(1695, dialog->dpi()));
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(combo2, WM_GETFONT, 0, 0));
    HDC dc = GetDC(combo2);
    // A fresh DC measures with the system font, so the combo's own font has to be selected or the
    // widths would belong to other letters.
    HGDIOBJ old = SelectObject(dc, font);
    int widest = 0;
    for (int i = 0; i < SendMessageW(combo2, CB_GETCOUNT, 0, 0); ++i) {
        // CB_GETLBTEXT writes a terminator that CB_GETLBTEXTLEN does not count. For an entry of 3
        // characters the buffer has 4, and the resize by the returned length brings the string
        // back to 3.
        std::wstring entry(static_cast<std::size_t>(SendMessageW(combo2, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
        entry.resize(static_cast<std::size_t>(SendMessageW(combo2, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(entry.data()))));
        SIZE size{};
        GetTextExtentPoint32W(dc, entry.c_str(), static_cast<int>(entry.size()), &size);
        widest = std::max<int>(widest, size.cx);
    }
    SelectObject(dc, old);
    ReleaseDC(combo2, dc);
    SendMessageW(combo2, CB_SHOWDROPDOWN, TRUE, 0);
    pump();
    // The drop-down list is a window of its own, not a child found by control id; GetComboBoxInfo
    // gives its handle, and fails unless cbSize is filled in first.
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof parts;
    ASSERT_TRUE(GetComboBoxInfo(combo2, &parts));
    RECT list{}, list_client{};
    GetWindowRect(parts.hwndList, &list);
    GetClientRect(parts.hwndList, &list_client);
    EXPECT_TRUE(IsWindowVisible(parts.hwndList));
    EXPECT_EQ(list.left, closed.left);
    // Room for the longest entry beside the list's scroll bar.
    EXPECT_GE(list_client.right, widest) << "the longest entry is cut";
    EXPECT_GT(list.right - list.left, closed.right - closed.left);
    SendMessageW(combo2, CB_SHOWDROPDOWN, FALSE, 0);
    pump();
}

TEST_F(SettingsWindowTest, OpensOwnedByTheGivenWindowOrCentredWithoutOne) {
    HWND host = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(host);
    open(host);
    EXPECT_EQ(GetWindow(dialog->handle(), GW_OWNER), host);
    // GW_OWNER and the missing WS_CHILD together show a top-level window owned by the host and not
    // one placed inside it.
    EXPECT_FALSE(GetWindowLongW(dialog->handle(), GWL_STYLE) & WS_CHILD);
    // The dialog has to go before its owner: destroying an owner also destroys the windows it
    // owns, which would leave the SettingsWindow with a dead handle.
    dialog.reset();
    DestroyWindow(host);

    open();
    EXPECT_EQ(GetWindow(dialog->handle(), GW_OWNER), nullptr);
    RECT frame{};
    GetWindowRect(dialog->handle(), &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(dialog->handle(), MONITOR_DEFAULTTOPRIMARY), &monitor);
    // Each sum is twice a centre, so a tolerance of 2 allows the centre one pixel. A frame from
    // 700 to 1221 on a work area from 0 to 1920 gives 1921 against 1920 and passes.
    EXPECT_NEAR(frame.left + frame.right, monitor.rcWork.left + monitor.rcWork.right, 2);
    EXPECT_NEAR(frame.top + frame.bottom, monitor.rcWork.top + monitor.rcWork.bottom, 2);
    RECT client{};
    GetClientRect(dialog->handle(), &client);
    EXPECT_EQ(client.right, twips_to_pixels(dialog_window.client_width, dialog->dpi()));
    EXPECT_EQ(client.bottom, twips_to_pixels(dialog_window.client_height, dialog->dpi()));
}

TEST_F(SettingsWindowTest, NoTextIsClippedOrCoveredAndEveryControlStaysInItsFrame) {
    // Range mode shows the minimum labels too, with wide numbers.
    style.speed_change_chance = 0.5f;
    style.width_change_chance = 0.5f;
    style.speed_min = 1000;
    style.width_min = 1000;
    style.width_max = 1023;
    style.trail_length = 10000;
    open();
    const auto table = dialog_controls();
    for (int tab = 1; tab <= 3; ++tab) {
        show_tab(tab);
        // Controls sit either on the tab's page or directly on the dialog. Each parent gets its
        // own pass, so every rectangle compared shares one origin, and the dialog's own controls
        // are checked again under each tab.
        for (HWND area : {dialog->page(tab - 1), dialog->handle()}) {
            std::vector<std::size_t> rows;
            for (std::size_t row = 0; row < table.size(); ++row) {
                HWND w = dialog->control(table[row].name, table[row].index);
                // Hidden controls are left out, since one that is not shown covers nothing.
                if (GetParent(w) != area || !IsWindowVisible(w)) continue;
                rows.push_back(row);
            }
            for (std::size_t row : rows) {
                const ControlInfo& info = table[row];
                HWND w = c(info.name, info.index);
                const RECT r = rect_in(w, area);
                RECT parent{};
                GetClientRect(area, &parent);
                // The right and bottom edges of a RECT are exclusive, so a control may end exactly
                // where its parent does.
                EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= parent.right && r.bottom <= parent.bottom)
                    << name_of(info) << " leaves its page";
                if (!info.frame.empty()) {
                    const RECT f = rect_in(c(info.frame), area);
                    EXPECT_TRUE(r.left >= f.left && r.top >= f.top && r.right <= f.right && r.bottom <= f.bottom)
                        << name_of(info) << " leaves " << info.frame;
                }
                // The text comes from the live window and not the table, because value labels show
                // numbers that depend on the style set above.
                const std::wstring text = window_text(w);
                const bool has_caption = info.kind == ControlKind::title || info.kind == ControlKind::value_label ||
                                         info.kind == ControlKind::check_box || info.kind == ControlKind::option_button;
                if (has_caption && !text.empty()) {
                    const SIZE extent = text_extent(reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0)), text);
                    int room = r.right - r.left;
                    // The box or circle takes part of the width. With an indicator of 20 pixels, a
                    // check box 120 wide has room for 100 pixels of text.
                    if (info.kind == ControlKind::check_box || info.kind == ControlKind::option_button)
                        room -= indicator_width(dialog->dpi());
                    EXPECT_GE(room, extent.cx) << name_of(info) << " " << utf8_from_wide(text) << " is clipped";
                }
                // As the Qt view's check: among the controls that carry text.
                const auto carries_text = [](ControlKind kind) {
                    return kind == ControlKind::title || kind == ControlKind::value_label ||
                           kind == ControlKind::check_box || kind == ControlKind::option_button ||
                           kind == ControlKind::toggle_button || kind == ControlKind::push_button;
                };
                if (!carries_text(info.kind)) continue;
                for (std::size_t other_row : rows) {
                    const ControlInfo& other = table[other_row];
                    if (other_row == row || !carries_text(other.kind)) continue;
                    RECT overlap{};
                    const RECT q = rect_in(c(other.name, other.index), area);
                    // IntersectRect returns zero for rectangles that merely touch, so those are
                    // skipped. Of real overlaps, one of 1 by 14 pixels passes and one of 2 by 14
                    // fails.
                    if (!IntersectRect(&overlap, &r, &q)) continue;
                    // Neighbours designed edge to edge may share a pixel.
                    EXPECT_TRUE(overlap.right - overlap.left <= 1 || overlap.bottom - overlap.top <= 1)
                        << name_of(info) << " covers " << name_of(other);
                }
            }
        }
    }
}

// The cancelled run comes first, while no file exists, so that the mere existence of one would
// show a write.
TEST_F(SettingsWindowTest, OkWritesTheBytesTheLinuxDialogWritesAndCancelWritesNothing) {
    open();
    for (const test::DialogChange& change : test::parity_changes) make(change);
    click(c("btn", 1));
    EXPECT_TRUE(dialog->ended());
    EXPECT_FALSE(std::filesystem::exists(path)) << "キャンセル wrote the file";
    dialog.reset();

    // The cancelled dialog worked on this same style, so it is set back to defaults; otherwise the
    // second run might not start where the first did.
    style = RayStyle{};
    open();
    for (const test::DialogChange& change : test::parity_changes) make(change);
    click(c("btn", 0));
    EXPECT_TRUE(dialog->ended());
    EXPECT_TRUE(messages.empty());
    // Comparing raw bytes makes key order, line ends and encoding count, not just the values.
    EXPECT_EQ(test::read_bytes(path), test::read_bytes(MM_TEST_DATA_DIR "/core/dialog_model/parity_ok.ini"));
}

TEST_F(SettingsWindowTest, OkThatCannotSaveSaysSoAndStaysOpen) {
    // The folders in between do not exist, so the file cannot be created and the save has to fail.
    // The path is replaced before open(), which hands it to the dialog.
    path = folder / "missing" / "folder" / "x.ini";
    open();
    click(c("btn", 0));
    EXPECT_FALSE(dialog->ended());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(message_owners[0], dialog->handle());
    EXPECT_FALSE(dialog_enabled_under_message[0]) << "the dialog took input under its message";
    EXPECT_FALSE(dialog->model().inert());
    EXPECT_TRUE(IsWindowEnabled(dialog->handle()));
}

// About and save-as, each closed by its button, its close box and Escape:
// while open the dialog takes nothing and cannot be closed; after, it is
// enabled and active again.
TEST_F(SettingsWindowTest, EveryWayABoxClosesGivesTheDialogBack) {
    open();
    // The key is posted and not sent, because dialog_message has to see it on its way out of the
    // queue, as in a real message loop. What it takes must not be dispatched a second time.
    const auto escape = [this](HWND box) {
        // A real key goes to the window with the focus, so the box itself gets it only when none
        // of its children has the focus.
        HWND focus = GetFocus();
        PostMessageW(focus && IsChild(box, focus) ? focus : box, WM_KEYDOWN, VK_ESCAPE, 1);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            if (!dialog->dialog_message(message)) DispatchMessageW(&message);
    };
    const struct {
        const char* way;
        std::function<void(HWND)> close;
    } ways[] = {
        // About's OK; the save-as box's キャンセル.
        {"its button", [](HWND box) {
             HWND button = GetDlgItem(box, IDCANCEL);
             // BM_CLICK works the button itself, which then notifies the box, unlike the fixture's
             // click(), which sends just the notice.
             SendMessageW(button ? button : GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
         }},
        {"its close box", [](HWND box) { SendMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"Escape", escape},
    };
    // Two boxes and three ways make six rounds on one dialog, so each opening after the first also
    // relies on the previous box having given the dialog back.
    for (const char* opener : {"Command1", "Command2"}) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(opener) + ", " + way.way);
            click(c(opener));
            HWND box = dialog->open_box();
            ASSERT_TRUE(box);
            EXPECT_TRUE(dialog->model().inert());
            EXPECT_FALSE(IsWindowEnabled(dialog->handle()));
            // A disabled window gets no mouse or keyboard input, but a sent WM_CLOSE still reaches
            // it, so the dialog has to refuse it itself.
            SendMessageW(dialog->handle(), WM_CLOSE, 0, 0);
            EXPECT_FALSE(dialog->ended());
            way.close(box);
            pump();
            EXPECT_EQ(dialog->open_box(), nullptr);
            EXPECT_FALSE(IsWindow(box));
            EXPECT_FALSE(dialog->model().inert());
            EXPECT_TRUE(IsWindowEnabled(dialog->handle()));
            // If the dialog were still disabled when its box was destroyed, Windows would activate
            // some other window, so this depends on the order in which the box closes.
            EXPECT_EQ(GetActiveWindow(), dialog->handle());
        }
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(SettingsWindowTest, SaveAsBoxSavesThePresetBothSystemsReadAndKeepsTheDialogBehindIt) {
    open();
    for (const test::DialogChange& change : test::parity_changes) make(change);
    // A copy taken before saving, to compare with what the preset loads further down.
    const RayStyle changed = style;
    click(c("Command2"));
    HWND box = dialog->open_box();
    ASSERT_TRUE(box);
    EXPECT_EQ(GetWindow(box, GW_OWNER), dialog->handle());
    EXPECT_FALSE(IsWindowEnabled(dialog->handle()));
    HWND text1 = GetDlgItem(box, 101);
    ASSERT_TRUE(text1);

    // No name: the box asks for one and stays.
    SendMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], wide_text(ask_for_name_text));
    EXPECT_EQ(message_owners[0], box);
    EXPECT_EQ(dialog->open_box(), box);

    SetWindowTextW(text1, wide_text(test::parity_preset_name).c_str());
    SendMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
    pump();
    EXPECT_EQ(dialog->open_box(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(dialog->handle()));
    EXPECT_EQ(test::read_bytes(path), test::read_bytes(MM_TEST_DATA_DIR "/core/dialog_model/parity_preset.ini"));
    ASSERT_EQ(SendMessageW(c("Combo1"), CB_GETCOUNT, 0, 0), 1);
    // The saved preset is not just listed but also selected, at position 0 as the one entry.
    EXPECT_EQ(SendMessageW(c("Combo1"), CB_GETCURSEL, 0, 0), 0);
    dialog.reset();

    // The file the Linux build writes loads here.
    test::write_bytes(path, test::read_bytes(MM_TEST_DATA_DIR "/core/dialog_model/parity_preset.ini"));
    // Back to defaults, so the comparison after the pick can pass only if the preset brought the
    // changes in.
    style = RayStyle{};
    // The request for a name is still recorded from the first dialog; clearing it lets the last
    // check speak for the second one alone.
    messages.clear();
    open();
    pick(c("Combo1"), 0);
    EXPECT_EQ(style, changed);
    // Command3 removes the picked preset, taking the list from one entry to none.
    click(c("Command3"));
    EXPECT_EQ(SendMessageW(c("Combo1"), CB_GETCOUNT, 0, 0), 0);
    EXPECT_TRUE(messages.empty());
}

// A listed name, in any letter case, is saved over only when the user says
// Yes; No writes nothing and keeps the box open for another name.
TEST_F(SettingsWindowTest, SaveAsAsksBeforeItReplacesAListedPreset) {
    test::write_bytes(path, "[PRESET]\r\nINDEX=1\r\n0=calm\r\n[calm]\r\n速度=5\r\n");
    open();
    // Moves the current style away from defaults without touching the file, so a later save
    // changes the bytes and a loaded preset can be told apart.
    slide(0, 40);
    const std::string before = test::read_bytes(path);
    // No has to come first: it leaves the box open and the file as it was, and the Yes round goes
    // on in that same box. That is why Command2 is clicked only when no box is open.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        if (!dialog->open_box()) click(c("Command2"));
        HWND box = dialog->open_box();
        ASSERT_TRUE(box);
        SetWindowTextW(GetDlgItem(box, 101), L"CALM");
        answer_yes = yes;
        questions.clear();
        SendMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
        pump();
        ASSERT_EQ(questions.size(), 1u);
        // The question names the preset as it is listed, "calm", although "CALM" was typed.
        EXPECT_NE(questions[0].find(L"「calm」"), std::wstring::npos) << utf8_from_wide(questions[0]);
        // One line serves both answers: on No the box must still be open and the bytes equal to
        // before; on Yes, neither.
        EXPECT_EQ(dialog->open_box() != nullptr, !yes);
        EXPECT_EQ(test::read_bytes(path) == before, !yes);
    }
    // Saved over under its own spelling: still one entry.
    ASSERT_EQ(SendMessageW(c("Combo1"), CB_GETCOUNT, 0, 0), 1);
    // A separate list reads the file afresh, so this checks what was stored and not what the
    // dialog remembers.
    PresetList list(path);
    ASSERT_TRUE(list.fill_preset_list());
    EXPECT_EQ(list.names(), std::vector<std::string>{"calm"});
    RayStyle saved;
    ASSERT_EQ(list.load_preset(0, saved).outcome, PresetOutcome::done);
    EXPECT_EQ(saved, style);
    EXPECT_TRUE(messages.empty());
}

TEST_F(SettingsWindowTest, AboutBoxShowsTheAddressAndGivesTheDialogBack) {
    open();
    click(c("Command1"));
    HWND box = dialog->open_box();
    ASSERT_TRUE(box);
    EXPECT_EQ(GetWindow(box, GW_OWNER), dialog->handle());
    EXPECT_FALSE(IsWindowEnabled(dialog->handle()));
    // Every label shows its whole text on one line, the address with its blank.
    for (HWND label = GetWindow(box, GW_CHILD); label; label = GetWindow(label, GW_HWNDNEXT)) {
        if (class_of(label) != L"Static") continue;
        const std::wstring text = window_text(label);
        RECT r{};
        GetClientRect(label, &r);
        EXPECT_GE(r.right, text_extent(reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)), text).cx)
            << utf8_from_wide(text);
        EXPECT_TRUE(GetWindowLongW(label, GWL_STYLE) & SS_LEFTNOWORDWRAP) << utf8_from_wide(text);
        RECT client{};
        GetClientRect(box, &client);
        EXPECT_LE(rect_in(label, box).right, client.right) << utf8_from_wide(text) << " leaves the box";
    }
    // The build's address, with Windows' variables in it expanded.
    wchar_t address[1024] = {};
    // The expected text is expanded at run time, since the variables' values differ between
    // machines; a name that is not defined stays in the text as written.
    ExpandEnvironmentStringsW(wide_text(home_page).c_str(), address, 1024);
    EXPECT_EQ(window_text(GetDlgItem(box, 102)), std::wstring(address) + L" ");
    // While the box is open the dialog cannot be closed.
    SendMessageW(dialog->handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(dialog->ended());
    // Escape closes it, as its close box does.
    SendMessageW(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    pump();
    EXPECT_EQ(dialog->open_box(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(dialog->handle()));
    // The same message that was refused under the box now ends the dialog, which shows that the
    // box was the reason.
    SendMessageW(dialog->handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(dialog->ended());
}

TEST_F(SettingsWindowTest, ANewDpiScalesEveryControl) {
    open();
    HWND bar0 = c("Bar", 0);
    const RECT before = rect_in(bar0, dialog->page(0));
    RECT frame{};
    GetWindowRect(dialog->handle(), &frame);
    // The rectangle Windows would suggest is replaced by the present, unscaled frame, so the
    // client width checked at the end has to come from the dialog's own calculation at 192 dpi.
    SendMessageW(dialog->handle(), WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&frame));
    pump();
    EXPECT_EQ(dialog->dpi(), 192u);
    const RECT after = rect_in(bar0, dialog->page(0));
    // The factor 2 is 192 / 96, so the dialog has to have opened at 96 dpi. The one pixel allows
    // for rounding at each scale.
    EXPECT_NEAR(after.left, before.left * 2, 1);
    EXPECT_NEAR(after.right - after.left, (before.right - before.left) * 2, 1);
    RECT client{};
    GetClientRect(dialog->handle(), &client);
    EXPECT_EQ(client.right, twips_to_pixels(dialog_window.client_width, 192));
}

}  // namespace
}  // namespace mokemoke::win32

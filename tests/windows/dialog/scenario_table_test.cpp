// The table of dialog scenarios through the Win32 dialog's real controls:
// mouse clicks and drags where the controls are on the screen, keys through
// the dialog's message loop, the real saver session and its window behind
// the dialog as the preview. After every step each control must show what
// the model says, and the dialog must take input exactly when no box is open.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <optional>
#include <string>

#include "core/dialog_model/box_tables.h"
#include "core/dialog_model/preview_life.h"
#include "scenarios/dialog_scenarios.h"
#include "support/temp_folder.h"
#include "windows/dialog/settings_window.h"
#include "windows/saver/desktop_services.h"
#include "windows/saver/saver_session.h"
#include "windows/saver/wide_text.h"
#include "windows/saver/window_text.h"

namespace mokemoke::win32 {
namespace {

// One scenario's dialog, on its own settings file, with the saver session
// and the preview's life behind it as the .scr's dialog mode has them.
class TableRun {
public:
    explicit TableRun(const RayStyle& record)
        : style(record), session(style, 5), life(session) {
        session.on_closed([this] { life.window_closed(); });
        if (!life.open()) return;
        dialog = std::make_unique<SettingsWindow>(style, folder / "x.ini", nullptr, &life, &session.ray().shared());
        dialog->show_message = [this](HWND, const std::wstring& text) { messages.push_back(text); };
        session.set_dialog(dialog->handle());
        SetWindowPos(dialog->handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetForegroundWindow(dialog->handle());
        pump(200);
    }
    ~TableRun() {
        release_buttons();
        dialog.reset();
        pump(0);
    }

    // The messages as the .scr's dialog loop passes them.
    void pump(DWORD milliseconds) {
        const DWORD end = GetTickCount() + milliseconds;
        do {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (dialog && dialog->dialog_message(message)) continue;
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            if (milliseconds) Sleep(10);
        } while (GetTickCount() < end);
    }

    void move_to(POINT at) {
        SetCursorPos(at.x, at.y);
        pump(30);
    }
    void button(bool down) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
        SendInput(1, &input, sizeof input);
        held_ = down;
        pump(60);
    }
    void click_at(POINT at) {
        move_to(at);
        button(true);
        button(false);
    }
    void release_buttons() {
        if (held_) button(false);
    }

    // A point of `w` (client coordinates `r`) that no other window covers,
    // as a user would find one; none when the control cannot be seen.
    std::optional<POINT> visible_point(HWND w, RECT r) {
        if (!IsWindowVisible(w)) return std::nullopt;
        MapWindowPoints(w, nullptr, reinterpret_cast<POINT*>(&r), 2);
        const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                const POINT at = x == 0 && y == 0 ? centre
                                                  : POINT{r.left + 1 + (r.right - r.left - 2) * x / 4,
                                                          r.top + 1 + (r.bottom - r.top - 2) * (y + 1) / 4};
                HWND hit = WindowFromPoint(at);
                if (hit == w || GetParent(hit) == w) return at;
            }
        return std::nullopt;
    }
    std::optional<POINT> visible_point(HWND w) {
        RECT r{};
        GetClientRect(w, &r);
        return visible_point(w, r);
    }

    HWND control(std::size_t row) const {
        const ControlInfo& info = dialog_controls()[row];
        return dialog->control(info.name, info.index);
    }

    // The page of `row` brought to the front with a click on its tab, as a
    // user must before using a control on it.
    void reach(std::size_t row) {
        const ControlInfo& info = dialog_controls()[row];
        if (info.page == Page::dialog) return;
        const int tab = static_cast<int>(info.page) + 1;
        if (dialog->model().at("TabStrip1").value == tab) return;
        pick_tab(tab);
    }
    void pick_tab(int tab) {
        HWND strip = dialog->control("TabStrip1");
        RECT item{};
        SendMessageW(strip, TCM_GETITEMRECT, static_cast<WPARAM>(tab - 1), reinterpret_cast<LPARAM>(&item));
        if (const auto at = visible_point(strip, item)) click_at(*at);
    }

    void click(std::size_t row) {
        reach(row);
        if (const auto at = visible_point(control(row))) click_at(*at);
    }

    void pick(std::size_t row, int position) {
        if (dialog_controls()[row].kind == ControlKind::tab_strip) {
            pick_tab(position);
            return;
        }
        reach(row);
        HWND combo = control(row);
        const auto at = visible_point(combo);
        if (!at) return;
        click_at(*at);  // the list opens
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        if (!GetComboBoxInfo(combo, &info) || !IsWindowVisible(info.hwndList)) return;  // it cannot open
        // The list scrolled to the entry, as the wheel would, then the entry clicked.
        RECT list{};
        GetClientRect(info.hwndList, &list);
        RECT item{};
        SendMessageW(info.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(&item));
        if (item.top < 0 || item.bottom > list.bottom) {
            SendMessageW(info.hwndList, LB_SETTOPINDEX, static_cast<WPARAM>(position), 0);
            SendMessageW(info.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(&item));
        }
        POINT entry{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
        ClientToScreen(info.hwndList, &entry);
        click_at(entry);
    }

    // An arrow key where the keyboard's focus is: on the control, put there
    // as Tab would, unless a box has the dialog (then the focus is the box's).
    void key(std::size_t row, int direction) {
        reach(row);
        HWND target = GetFocus();
        if (IsWindowEnabled(dialog->handle())) {
            target = control(row);
            SetFocus(target);
        }
        const WPARAM vk = direction > 0 ? VK_RIGHT : VK_LEFT;
        PostMessageW(target, WM_KEYDOWN, vk, 1);
        PostMessageW(target, WM_KEYUP, vk, 0xC0000001);
        pump(30);
    }

    // Where the thumb of `slider` stands at `value`, on the screen.
    POINT thumb_at(HWND slider, int value) {
        RECT channel{}, thumb{};
        SendMessageW(slider, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
        SendMessageW(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
        const LONG minimum = static_cast<LONG>(SendMessageW(slider, TBM_GETRANGEMIN, 0, 0));
        const LONG maximum = static_cast<LONG>(SendMessageW(slider, TBM_GETRANGEMAX, 0, 0));
        const LONG half = (thumb.right - thumb.left) / 2;
        const LONG travel = channel.right - channel.left - 2 * half;
        POINT at{channel.left + half + (maximum > minimum ? MulDiv(travel, value - minimum, maximum - minimum) : 0),
                 (thumb.top + thumb.bottom) / 2};
        ClientToScreen(slider, &at);
        return at;
    }
    int position(HWND slider) { return static_cast<int>(SendMessageW(slider, TBM_GETPOS, 0, 0)); }

    // The held thumb moved, a pixel at a time from where `value` should be,
    // to the nearest pixel that shows it, or the last before it.
    void drag_to(HWND slider, int value) {
        POINT at = thumb_at(slider, value);
        move_to(at);
        const int way = position(slider) < value ? 1 : -1;
        for (int pixels = 0; pixels < 30 && position(slider) != value; ++pixels) {
            const int before = position(slider);
            at.x += way;
            move_to(at);
            if ((position(slider) - value) * way > 0) {  // past it: one back
                at.x -= way;
                move_to(at);
                break;
            }
            if (position(slider) == before && pixels > 10) break;  // the pointer left the channel
        }
    }

    // The thumb dragged to `value` (the button pressed on the thumb first
    // unless it is held), as near as the pixels allow, then the arrow keys
    // for the last steps; a greyed slider or one under a box takes none of it.
    void scroll(std::size_t row, int value) {
        reach(row);
        HWND slider = control(row);
        const bool begun_here = !held_;
        if (begun_here) {
            RECT thumb{};
            SendMessageW(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
            const auto at = visible_point(slider, thumb);
            if (!at) return;
            move_to(*at);
            button(true);
        }
        drag_to(slider, value);
        for (int steps = 0; steps < 40 && GetFocus() == slider && position(slider) != value; ++steps) {
            const WPARAM vk = position(slider) < value ? VK_RIGHT : VK_LEFT;
            PostMessageW(slider, WM_KEYDOWN, vk, 1);
            PostMessageW(slider, WM_KEYUP, vk, 0xC0000001);
            pump(0);
        }
        if (begun_here) button(false);
        pump(30);
    }

    // The thumb brought to `value` with the keys, then pressed with the mouse.
    void press(std::size_t row, int value) {
        reach(row);
        HWND slider = control(row);
        if (IsWindowEnabled(dialog->handle()) && IsWindowEnabled(slider)) SetFocus(slider);
        for (int steps = 0; steps < 1000 && GetFocus() == slider && position(slider) != value; ++steps) {
            const WPARAM vk = position(slider) < value ? VK_RIGHT : VK_LEFT;
            PostMessageW(slider, WM_KEYDOWN, vk, 1);
            PostMessageW(slider, WM_KEYUP, vk, 0xC0000001);
            pump(0);
        }
        RECT thumb{};
        SendMessageW(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
        if (const auto at = visible_point(slider, thumb)) {
            move_to(*at);
            button(true);
        }
    }

    // A click on the running preview, away from the dialog.
    void input() {
        RECT frame{};
        GetWindowRect(dialog->handle(), &frame);
        click_at(POINT{frame.left > 20 ? 5 : frame.right + 5, 5});
    }

    // The open box closed with Escape, as its close box or OK would.
    void close_box() {
        HWND box = dialog->open_box();
        if (!box) return;
        HWND focus = GetFocus();
        HWND target = focus && (focus == box || IsChild(box, focus)) ? focus : box;
        PostMessageW(target, WM_KEYDOWN, VK_ESCAPE, 1);
        PostMessageW(target, WM_KEYUP, VK_ESCAPE, 0xC0000001);
        pump(100);
    }

    // What each control shows against the model's state; empty when they agree.
    std::string view_differs() const {
        const DialogModel& model = dialog->model();
        std::string differs;
        const auto table = dialog_controls();
        for (std::size_t row = 0; row < table.size(); ++row) {
            const ControlInfo& info = table[row];
            const ControlState& s = model.state()[row];
            HWND w = control(row);
            std::string name(info.name);
            if (info.index >= 0) name.append("(").append(std::to_string(info.index)).append(")");
            if (info.kind != ControlKind::page && (IsWindowEnabled(w) != 0) != s.enabled) differs += name + " enabled; ";
            switch (info.kind) {
            case ControlKind::slider:
                if (SendMessageW(w, TBM_GETPOS, 0, 0) != s.value) differs += name + " thumb; ";
                if (s.selection_shown && (SendMessageW(w, TBM_GETSELSTART, 0, 0) != s.selection_start ||
                                          SendMessageW(w, TBM_GETSELEND, 0, 0) != s.selection_start + s.selection_length))
                    differs += name + " selection; ";
                break;
            case ControlKind::check_box:
            case ControlKind::toggle_button:
            case ControlKind::option_button:
                if (SendMessageW(w, BM_GETCHECK, 0, 0) != button_check(s.tick)) differs += name + " tick; ";
                break;
            case ControlKind::value_label:
                if (utf8_from_wide(window_text(w)) != s.text) differs += name + " text; ";
                break;
            case ControlKind::drop_down:
                if (SendMessageW(w, CB_GETCURSEL, 0, 0) != s.value) differs += name + " pick; ";
                break;
            case ControlKind::tab_strip:
                if (SendMessageW(w, TCM_GETCURSEL, 0, 0) + 1 != s.value) differs += name + " tab; ";
                break;
            case ControlKind::page:
                if ((IsWindowVisible(w) != 0) != s.visible) differs += name + " shown; ";
                break;
            default:
                break;
            }
        }
        if ((IsWindowEnabled(dialog->handle()) != 0) == model.inert()) differs += "the dialog takes input while a box has it; ";
        return differs;
    }

    bool shown(std::string_view caption) const {
        HWND box = dialog->open_box();
        return box && IsWindowVisible(box) && window_text(box) == wide_text(caption);
    }

    test::TempFolder folder;
    RayStyle style;
    SaverSession session;
    PreviewLife life;
    std::unique_ptr<SettingsWindow> dialog;
    std::vector<std::wstring> messages;

private:
    bool held_ = false;
};

class ScenarioTable : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ScenarioTable, OnTheWin32Dialog) {
    const test::Scenario& scenario = test::dialog_scenarios()[GetParam()];
    TableRun run(scenario.record);
    ASSERT_TRUE(run.dialog && run.dialog->handle());
    const DialogModel& model = run.dialog->model();
    std::uint64_t ticks_seen = 0;
    int loads_seen = run.life.status().loads;
    for (const test::ScenarioStep& step : scenario.steps) {
        SCOPED_TRACE(step.where());
        const std::string& verb = step.verb;
        if (verb == "click") {
            run.click(step.row());
        } else if (verb == "scroll") {
            // A drag begun here ends here; one begun by `press` waits for `release`.
            run.scroll(step.row(), step.number(1));
        } else if (verb == "press") {
            run.press(step.row(), step.number(1));
        } else if (verb == "release") {
            run.scroll(step.row(), step.number(1));
            run.release_buttons();
        } else if (verb == "pick") {
            run.pick(step.row(), step.number(1));
        } else if (verb == "key") {
            run.key(step.row(), test::key_direction(step));
        } else if (verb == "input") {
            HWND saver = run.session.current() ? run.session.current()->handle() : nullptr;
            ASSERT_TRUE(saver && IsWindowVisible(saver)) << "input on a preview that is not shown";
            run.input();
            EXPECT_FALSE(IsWindow(saver)) << "the click left the saver window";
            EXPECT_TRUE(saver_window_exists()) << "nothing marks the instance";
        } else if (verb == "close-box") {
            ASSERT_TRUE(run.dialog->open_box()) << "no box is open";
            run.close_box();
            EXPECT_EQ(run.dialog->open_box(), nullptr);
        } else if (test::checks_the_model(step)) {
            EXPECT_EQ(test::check_model(step, model), "");
        } else if (verb == "command") {
            const std::string& name = step.words[0];
            if (name == "about") EXPECT_TRUE(run.shown(about_box.caption));
            else if (name == "save_as") EXPECT_TRUE(run.shown(save_as_box.caption));
            else if (name == "ok") {
                EXPECT_TRUE(run.dialog->ended());
                EXPECT_TRUE(std::filesystem::exists(run.folder / "x.ini")) << "OK saved nothing";
            } else if (name == "cancel") {
                EXPECT_TRUE(run.dialog->ended());
                EXPECT_FALSE(std::filesystem::exists(run.folder / "x.ini")) << "キャンセル wrote the file";
            } else {
                ADD_FAILURE() << "no such command";
            }
        } else if (verb == "preview") {
            const std::string& expected = step.words[0];
            const PreviewStatus& status = run.life.status();
            SaverWindow* window = run.session.current();
            if (expected == "running") {
                ASSERT_TRUE(status.shown && window && IsWindowVisible(window->handle()));
                if (status.loads == loads_seen) {
                    EXPECT_GE(run.session.ray().ticks_finished(), ticks_seen) << "the same ray goes on";
                } else {
                    ticks_seen = 0;  // a new load counts from nothing
                }
                run.pump(300);
                EXPECT_GT(run.session.ray().ticks_finished(), ticks_seen) << "its timer does not run";
                EXPECT_TRUE(IsWindowVisible(run.dialog->handle()));
                ticks_seen = run.session.ray().ticks_finished();
                loads_seen = status.loads;
            } else if (expected == "hidden") {
                ASSERT_TRUE(status.loaded && window);
                EXPECT_FALSE(IsWindowVisible(window->handle()));
                const auto ticks = run.session.ray().ticks_finished();
                run.pump(200);
                EXPECT_EQ(run.session.ray().ticks_finished(), ticks) << "its timer runs";
                if (status.loads == loads_seen) {
                    EXPECT_GE(ticks, ticks_seen) << "kept";
                }
            } else {
                EXPECT_EQ(expected, "closed");
                EXPECT_FALSE(status.loaded || window);
                EXPECT_TRUE(saver_window_exists()) << "nothing marks the instance";
            }
        } else if (verb == "loads") {
            EXPECT_EQ(run.life.status().loads, step.number(0));
        } else if (verb == "draw-mode") {
            EXPECT_EQ(run.session.ray().draw_mode(), step.number(0));
        } else if (verb == "rings") {
            EXPECT_GE(run.session.ray().walker().trail_x.size(), static_cast<std::size_t>(step.number(0)));
        } else {
            FAIL() << "no such step";
        }
        if (!run.dialog->ended()) {
            EXPECT_EQ(run.view_differs(), "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Dialog, ScenarioTable, test::scenario_indexes(), test::scenario_test_name);

}  // namespace
}  // namespace mokemoke::win32

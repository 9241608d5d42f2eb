/*
 * Builds the settings dialog from the control table and keeps its Win32 controls a mirror of
 * model_. A row number is the common key: the same index serves dialog_controls(), controls_ and
 * the model's state. Input arrives as window messages, becomes a ControlEvent for react, and goes
 * to the model; show_state then writes the new state to the controls before host requests,
 * messages and commands are carried out. While showing_ is set, notifications caused by that
 * writing are ignored. A box makes the model inert, which disables the window until close_box.
 */
#include "windows/dialog/settings_window.h"

#include <commctrl.h>

#include <algorithm>

#include "core/dialog_model/dialog_commands.h"
#include "core/settings/product.h"
#include "windows/dialog/about_box.h"
#include "windows/dialog/dialog_layout.h"
#include "windows/dialog/range_slider.h"
#include "windows/dialog/save_as_box.h"
#include "windows/saver/wide_text.h"
#include "windows/saver/window_text.h"

namespace mokemoke::win32 {

namespace {

constexpr wchar_t dialog_class[] = L"mokemoke-settings";
constexpr wchar_t page_class[] = L"mokemoke-page";
constexpr wchar_t swatch_class[] = L"mokemoke-swatch";
// Ids are this plus the row, so they stay clear of IDOK (1) and IDCANCEL (2): row 3 has id 103,
// and handle_message takes the 100 off again.
constexpr int first_control_id = 100;
// Posted when a box has closed, so that it is deleted outside its own calls.
constexpr UINT box_closed_message = WM_APP + 1;

constexpr double ui_points = 9.0;

// The three classes are registered once per process from one structure, changed between the calls;
// the procedures given to the first call are the ones that stay.
void register_classes(WNDPROC dialog, WNDPROC page, WNDPROC swatch) {
    static const bool registered = [&] {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
        WNDCLASSEXW c{};
        c.cbSize = sizeof c;
        c.hInstance = GetModuleHandleW(nullptr);
        c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        c.lpfnWndProc = dialog;
        c.lpszClassName = dialog_class;
        RegisterClassExW(&c);
        c.lpfnWndProc = page;
        c.lpszClassName = page_class;
        RegisterClassExW(&c);
        c.lpfnWndProc = swatch;
        c.lpszClassName = swatch_class;
        // No background brush: the swatch paints its whole area itself, so erasing first would
        // only flicker.
        c.hbrBackground = nullptr;
        RegisterClassExW(&c);
        return true;
    }();
    (void)registered;
}

std::wstring caption_of(const ControlInfo& info) { return wide_text(info.caption); }

}  // namespace

int button_check(Tick tick) {
    return tick == Tick::on ? BST_CHECKED : tick == Tick::mixed ? BST_INDETERMINATE : BST_UNCHECKED;
}

namespace {

// The user's decimal separator and minus sign, for the value labels.
NumberFormat user_number_format() {
    NumberFormat format;
    wchar_t sign[8] = {};
    // The count returned includes the closing null, so more than 1 means a real sign; on failure
    // or an empty setting the default of NumberFormat stays.
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, sign, 8) > 1) format.decimal_point = utf8_from_wide(sign);
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SNEGATIVESIGN, sign, 8) > 1)
        format.minus_sign = utf8_from_wide(sign);
    return format;
}

// Room beyond a caption's advance, where a glyph's ink may reach past it.
int caption_slack(UINT dpi) { return MulDiv(2, static_cast<int>(dpi), 96); }

}  // namespace

// Makes the whole dialog and shows it. If the window cannot be made, the constructor stops early
// and window_ stays null, which the caller has to check for. presets_ is built from the member
// settings_path_, not the parameter, which has been moved from by then; the member must therefore
// be declared before it.
SettingsWindow::SettingsWindow(RayStyle& style, std::filesystem::path settings_path, HWND owner, PreviewHost* host,
                               SharedRayState* shared)
    : settings_path_(std::move(settings_path)),
      host_(host),
      model_(style, user_number_format(), shared),
      presets_(settings_path_) {
    show_message = [](HWND owner_window, const std::wstring& text) {
        MessageBoxW(owner_window, text.c_str(), wide_text(saver_title).c_str(), MB_OK);
    };
    // No is the default: Enter pressed twice replaces nothing.
    ask_question = [](HWND owner_window, const std::wstring& text) {
        return MessageBoxW(owner_window, text.c_str(), wide_text(saver_title).c_str(),
                           MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
    };
    register_classes(&SettingsWindow::procedure, &SettingsWindow::page_procedure, &SettingsWindow::swatch_procedure);
    build(owner);
    if (!window_) return;
    if (host_) host_->on_preview_closed([this] { preview_closed(); });
    // The load step: the preset list, then the record into the controls.
    model_.set_presets(presets_);
    carry_out(model_.set_par());
    show_state();
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
}

SettingsWindow::~SettingsWindow() {
    // The callback holds this, so the host gives it up first. The box goes next, while the dialog
    // that owns it still exists, and the fonts last, once no control uses them.
    if (host_ && window_) host_->on_preview_closed({});
    box_.reset();
    if (window_) {
        // Messages sent by DestroyWindow now find no object and go to DefWindowProcW.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    if (font_) DeleteObject(font_);
    if (small_font_) DeleteObject(small_font_);
}

HWND SettingsWindow::control(std::string_view name, int index) const {
    const auto row = find_control(name, index);
    return row ? controls_[*row] : nullptr;
}

HWND SettingsWindow::open_box() const { return box_ ? box_->handle() : nullptr; }

void SettingsWindow::make_fonts() {
    // Controls that exist already keep the deleted handles until they get WM_SETFONT, so lay_out
    // has to follow directly, as it does on WM_DPICHANGED.
    if (font_) DeleteObject(font_);
    if (small_font_) DeleteObject(small_font_);
    // The designed fonts where Windows has them. The UI fonts of today set
    // wider, so in their place Windows' own dialog size (9 pt) keeps the
    // captions within their designed places; the small font keeps its ratio.
    font_ = make_dialog_font(dialog_window.font, ui_points, dpi_);
    small_font_ = make_dialog_font(dialog_window.small_font,
                                   ui_points * dialog_window.small_font.points / dialog_window.font.points, dpi_);
}

void SettingsWindow::build(HWND owner) {
    const DWORD style = WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN;
    const DWORD ex_style = WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT;
    // The 100 by 100 is only a start; lay_out sets the real size. Passing this lets procedure
    // store the object at WM_NCCREATE, before CreateWindowExW returns.
    window_ = CreateWindowExW(ex_style, dialog_class, wide_text(dialog_window.caption).c_str(), style, 0, 0, 100,
                              100, owner, nullptr, GetModuleHandleW(nullptr), this);
    if (!window_) return;
    dpi_ = window_dpi(window_);
    make_fonts();

    const auto table = dialog_controls();
    // Full length from the start: messages sent while controls are being made may already search
    // this list, and rows not yet made are null in it.
    controls_.assign(table.size(), nullptr);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    bool group_start = true;
    std::string_view last_group;
    for (std::size_t row = 0; row < table.size(); ++row) {
        const ControlInfo& info = table[row];
        // pages_ is filled as the page rows are reached, so in the table a page has to stand
        // before the controls on it.
        HWND parent = info.page == Page::dialog ? window_ : pages_[static_cast<std::size_t>(info.page)];
        const wchar_t* cls = L"STATIC";
        DWORD s = WS_CHILD | WS_VISIBLE;
        DWORD ex = 0;
        std::wstring caption = caption_of(info);
        switch (info.kind) {
        case ControlKind::tab_strip:
            cls = WC_TABCONTROLW;
            s |= WS_CLIPSIBLINGS | WS_TABSTOP;
            break;
        case ControlKind::page:
            cls = page_class;
            // Replaces the common styles, leaving out WS_VISIBLE: a page stays hidden until
            // show_state finds its row visible.
            s = WS_CHILD | WS_CLIPSIBLINGS;
            ex = WS_EX_CONTROLPARENT;
            break;
        case ControlKind::group_frame:
            cls = L"BUTTON";
            s |= BS_GROUPBOX;
            break;
        case ControlKind::title:
            // SS_NOPREFIX shows an ampersand as it is. SS_NOTIFY makes the text answer to the
            // mouse; without it a static control lets the mouse through and its tool tip would not
            // appear.
            s |= SS_NOPREFIX | SS_NOTIFY |
                 (info.align == Align::right ? SS_RIGHT : info.align == Align::centre ? SS_CENTER : SS_LEFT);
            break;
        case ControlKind::value_label:
            s |= SS_NOPREFIX | SS_CENTER;
            break;
        case ControlKind::slider:
            cls = TRACKBAR_CLASSW;
            s |= WS_TABSTOP | TBS_HORZ | TBS_NOTICKS;
            break;
        case ControlKind::check_box:
            cls = L"BUTTON";
            // Not the automatic kind: a click only notifies, and the tick changes when show_state
            // sets it. The same holds for BS_CHECKBOX and BS_RADIOBUTTON below.
            s |= WS_TABSTOP | BS_3STATE;
            break;
        case ControlKind::toggle_button:
            cls = L"BUTTON";
            s |= WS_TABSTOP | BS_CHECKBOX | BS_PUSHLIKE;
            break;
        case ControlKind::option_button:
            // Ticked as the model says; the arrow keys go to the model too
            // (dialog_message).
            cls = L"BUTTON";
            s |= BS_RADIOBUTTON;
            // Buttons of one group share a name and follow each other in the table. Only the first
            // differs from last_group, so only it gets WS_TABSTOP and WS_GROUP, and Tab stops once
            // per group. For rows named A, A, B the starts are the first and the third.
            group_start = info.name != last_group;
            last_group = info.name;
            if (group_start) s |= WS_TABSTOP;
            break;
        case ControlKind::drop_down:
            cls = WC_COMBOBOXW;
            s |= WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
            break;
        case ControlKind::swatch:
            cls = swatch_class;
            break;
        case ControlKind::push_button:
            cls = L"BUTTON";
            s |= WS_TABSTOP | BS_PUSHBUTTON;
            break;
        }
        if (info.kind != ControlKind::option_button) {
            last_group = {};
            group_start = true;
        }
        // Each control but the next button of an option group starts a group
        // of its own, so that the arrow keys stay within an option group.
        if (group_start && info.kind != ControlKind::page) s |= WS_GROUP;
        HWND w = CreateWindowExW(ex, cls, caption.c_str(), s, 0, 0, 10, 10, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(first_control_id + row)), instance,
                                 nullptr);
        controls_[row] = w;
        if (info.kind == ControlKind::page) pages_[static_cast<std::size_t>(info.index)] = w;
        SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(info.small_font ? small_font_ : font_), FALSE);
        switch (info.kind) {
        case ControlKind::tab_strip:
            for (std::size_t t = 0; t < tab_captions.size(); ++t) {
                std::wstring tab = wide_text(tab_captions[t]);
                TCITEMW item{};
                item.mask = TCIF_TEXT;
                item.pszText = tab.data();
                SendMessageW(w, TCM_INSERTITEMW, t, reinterpret_cast<LPARAM>(&item));
            }
            break;
        case ControlKind::slider:
            SendMessageW(w, TBM_SETRANGEMIN, FALSE, info.minimum);
            SendMessageW(w, TBM_SETRANGEMAX, TRUE, info.maximum);
            SendMessageW(w, TBM_SETLINESIZE, 0, 1);
            SendMessageW(w, TBM_SETPAGESIZE, 0, 1);
            // Only range sliders need the moment of press and release, which a trackbar's own
            // notifications do not give for the right and middle buttons.
            if (range_slider_info(info.index)) SetWindowSubclass(w, &SettingsWindow::range_procedure, 1,
                                                                 reinterpret_cast<DWORD_PTR>(this));
            break;
        case ControlKind::drop_down:
            for (std::string_view entry : info.entries)
                SendMessageW(w, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide_text(entry).c_str()));
            break;
        default:
            break;
        }
    }
    // The pages over the tab control that frames them.
    for (HWND page : pages_) SetWindowPos(page, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    tool_tips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                                 instance, nullptr);
    // Without a maximum width a tip is one long line; setting one makes it wrap.
    SendMessageW(tool_tips_, TTM_SETMAXTIPWIDTH, 0, twips_to_pixels(4500, dpi_));
    for (std::size_t row = 0; row < table.size(); ++row) {
        if (table[row].tool_tip.empty()) continue;
        std::wstring tip = wide_text(table[row].tool_tip);
        TOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = GetParent(controls_[row]);
        tool.uId = reinterpret_cast<UINT_PTR>(controls_[row]);
        tool.lpszText = tip.data();
        SendMessageW(tool_tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }

    lay_out();

    // Centred on the owner's monitor, or the primary one.
    RECT frame{};
    GetWindowRect(window_, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(owner ? owner : window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& area = monitor.rcWork;
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    SetWindowPos(window_, nullptr, area.left + (area.right - area.left - width) / 2,
                 area.top + (area.bottom - area.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The row's place in pixels, relative to its parent window. A control in a group frame is placed
// relative to that frame in the table but is not its child, so the frame's position is added.
// Width and height are converted on their own, so a size does not vary by a pixel with the
// position.
RECT SettingsWindow::designed_rect(std::size_t row) const {
    const ControlInfo& info = dialog_controls()[row];
    Twips p = info.place;
    if (!info.frame.empty()) {
        const Twips& frame = dialog_controls()[*find_control(info.frame)].place;
        p.x += frame.x;
        p.y += frame.y;
    }
    const int left = twips_to_pixels(p.x, dpi_), top = twips_to_pixels(p.y, dpi_);
    return {left, top, left + twips_to_pixels(p.width, dpi_), top + twips_to_pixels(p.height, dpi_)};
}

// Gives the window and each control its size and place at dpi_, and is run again after a DPI
// change. It starts from designed_rect, enlarges what the text needs, moves it back inside the
// parent and only then sets it. Here too a page has to come before its controls, since they are
// fitted to the client area it has by then.
void SettingsWindow::lay_out() {
    RECT frame{0, 0, twips_to_pixels(dialog_window.client_width, dpi_),
               twips_to_pixels(dialog_window.client_height, dpi_)};
    AdjustWindowRectEx(&frame, GetWindowLongW(window_, GWL_STYLE), FALSE, GetWindowLongW(window_, GWL_EXSTYLE));
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const auto table = dialog_controls();
    const auto& state = model_.state();
    for (std::size_t row = 0; row < table.size(); ++row) {
        const ControlInfo& info = table[row];
        HWND w = controls_[row];
        HFONT font = info.small_font ? small_font_ : font_;
        SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        RECT r = designed_rect(row);
        const SIZE text = text_extent(font, caption_of(info));
        switch (info.kind) {
        case ControlKind::title:
            // A stand-in font a little wider than the designed one never clips.
            if (text.cx + caption_slack(dpi_) > r.right - r.left) {
                // Growth goes away from the aligned side: a right-aligned title keeps its right
                // edge, the others, centred ones included, keep their left.
                if (info.align == Align::right) r.left = r.right - text.cx - caption_slack(dpi_);
                else r.right = r.left + text.cx + caption_slack(dpi_);
            }
            r.bottom = std::max<LONG>(r.bottom, r.top + text.cy);
            break;
        case ControlKind::check_box:
        case ControlKind::option_button:
            // Indicator, caption and slack: with 17, 50 and 2 pixels the button needs 69, and a
            // designed width of 60 is widened to that.
            r.right = std::max<LONG>(r.right, r.left + indicator_width(dpi_) + text.cx + caption_slack(dpi_));
            r.bottom = std::max<LONG>(r.bottom, r.top + text.cy);
            break;
        case ControlKind::slider:
            if (state[row].height > 0) r.bottom = r.top + twips_to_pixels(state[row].height, dpi_);
            break;
        case ControlKind::drop_down: {
            // The closed box keeps its designed width; the list opens
            // below it as wide as its longest entry.
            const int count = static_cast<int>(SendMessageW(w, CB_GETCOUNT, 0, 0));
            int widest = 0;
            for (int i = 0; i < count; ++i) {
                // CB_GETLBTEXT also writes a closing null, hence the extra character; the length
                // it returns then trims it off.
                std::wstring entry(static_cast<std::size_t>(SendMessageW(w, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
                entry.resize(static_cast<std::size_t>(
                    SendMessageW(w, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(entry.data()))));
                widest = std::max<int>(widest, text_extent(font, entry).cx);
            }
            const int room = widest + GetSystemMetrics(SM_CXVSCROLL) * static_cast<int>(dpi_) / 96 +
                             MulDiv(10, static_cast<int>(dpi_), 96);
            SendMessageW(w, CB_SETDROPPEDWIDTH, std::max<int>(room, r.right - r.left), 0);
            // A combo box's height covers its opened list as well: a box 20 pixels high gets 180
            // for both.
            r.bottom = r.top + twips_to_pixels(info.place.height, dpi_) * 9;
            break;
        }
        default:
            break;
        }
        // A control grown past its page's or the dialog's edge moves back inside.
        RECT parent{};
        GetClientRect(GetParent(w), &parent);
        if (info.kind != ControlKind::page && r.right > parent.right) {
            // In a parent 200 wide, a control from 150 to 220 moves left by 20, to 130 and 200.
            // The shift stops at the left edge, so a control wider than its parent still begins
            // inside it.
            const LONG over = std::min<LONG>(r.right - parent.right, r.left);
            r.left -= over;
            r.right -= over;
        }
        if (info.kind != ControlKind::page && r.left < 0) {
            r.right -= r.left;  // a right-aligned title grown past the left edge
            r.left = 0;
        }
        SetWindowPos(w, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        // The label shows the model's text, not the table's caption measured above, so it is
        // placed once more by what it shows.
        if (info.kind == ControlKind::value_label) place_value_label(row);
    }
    InvalidateRect(window_, nullptr, TRUE);
}

void SettingsWindow::place_value_label(std::size_t row) {
    // Sized to its text and centred on its designed place.
    HWND w = controls_[row];
    // For a place from 100 to 140 and a text 26 wide, the width is 26 + 2 * 2 = 30 at 96 DPI and
    // the label starts at 120 - 15 = 105.
    const RECT designed = designed_rect(row);
    const SIZE text = text_extent(font_, window_text(w));
    const int width = text.cx + 2 * caption_slack(dpi_);
    const int centre = (designed.left + designed.right) / 2;
    // The old text must not be carried along: a narrower or wider text moves
    // the label, and copied bits would keep fragments of the old glyphs.
    SetWindowPos(w, nullptr, centre - width / 2, designed.top, width,
                 std::max<int>(designed.bottom - designed.top, text.cy),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    InvalidateRect(w, nullptr, TRUE);
}

// Writes the model's whole state to the controls. Apart from the selected tab, a property is
// compared first and set only where it differs, so calling this after an event costs little,
// avoids flicker and leaves a thumb being dragged alone.
void SettingsWindow::show_state() {
    showing_ = true;
    const auto table = dialog_controls();
    const auto& state = model_.state();
    for (std::size_t row = 0; row < table.size(); ++row) {
        const ControlInfo& info = table[row];
        const ControlState& s = state[row];
        HWND w = controls_[row];
        switch (info.kind) {
        case ControlKind::tab_strip:
            // The model counts tabs from 1, the tab control from 0.
            SendMessageW(w, TCM_SETCURSEL, static_cast<WPARAM>(s.value - 1), 0);
            break;
        case ControlKind::value_label: {
            const std::wstring text = wide_text(s.text);
            if (window_text(w) != text) {
                SetWindowTextW(w, text.c_str());
                place_value_label(row);
            }
            break;
        }
        case ControlKind::slider: {
            if (SendMessageW(w, TBM_GETPOS, 0, 0) != s.value) SendMessageW(w, TBM_SETPOS, TRUE, s.value);
            RECT r{};
            GetWindowRect(w, &r);
            const int height = twips_to_pixels(s.height, dpi_);
            if (s.height > 0 && r.bottom - r.top != height)
                SetWindowPos(w, nullptr, 0, 0, r.right - r.left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            // Only a slider in range mode shows a selection, and only then has
            // the style that gives it room in the channel.
            const LONG bits = GetWindowLongW(w, GWL_STYLE);
            const bool styled = (bits & TBS_ENABLESELRANGE) != 0;
            if (styled != s.selection_shown) {
                SetWindowLongW(w, GWL_STYLE, s.selection_shown ? bits | TBS_ENABLESELRANGE : bits & ~TBS_ENABLESELRANGE);
                InvalidateRect(w, nullptr, TRUE);
            }
            if (s.selection_shown) {
                // The model keeps a start and a length, the trackbar a start and an end: 3 and 4
                // become 3 to 7.
                if (SendMessageW(w, TBM_GETSELSTART, 0, 0) != s.selection_start ||
                    SendMessageW(w, TBM_GETSELEND, 0, 0) != s.selection_start + s.selection_length) {
                    SendMessageW(w, TBM_SETSELSTART, FALSE, s.selection_start);
                    SendMessageW(w, TBM_SETSELEND, TRUE, s.selection_start + s.selection_length);
                    InvalidateRect(w, nullptr, TRUE);  // the stretch is drawn by draw_range_selection
                }
            } else if (SendMessageW(w, TBM_GETSELEND, 0, 0) != SendMessageW(w, TBM_GETSELSTART, 0, 0)) {
                SendMessageW(w, TBM_CLEARSEL, TRUE, 0);
            }
            break;
        }
        case ControlKind::check_box:
        case ControlKind::toggle_button:
        case ControlKind::option_button:
            if (SendMessageW(w, BM_GETCHECK, 0, 0) != button_check(s.tick))
                SendMessageW(w, BM_SETCHECK, static_cast<WPARAM>(button_check(s.tick)), 0);
            break;
        case ControlKind::drop_down: {
            if (info.command == Command::pick_preset) {
                const auto& names = model_.preset_names();
                // The list is filled anew only when an entry differs, because CB_RESETCONTENT also
                // drops the selection. That is why the selection is compared after this, not
                // before.
                bool same = SendMessageW(w, CB_GETCOUNT, 0, 0) == static_cast<LRESULT>(names.size());
                for (std::size_t i = 0; same && i < names.size(); ++i) {
                    std::wstring entry(static_cast<std::size_t>(SendMessageW(w, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
                    entry.resize(static_cast<std::size_t>(
                        SendMessageW(w, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(entry.data()))));
                    same = entry == wide_text(names[i]);
                }
                if (!same) {
                    SendMessageW(w, CB_RESETCONTENT, 0, 0);
                    for (const std::string& name : names)
                        SendMessageW(w, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide_text(name).c_str()));
                }
            }
            if (SendMessageW(w, CB_GETCURSEL, 0, 0) != s.value) SendMessageW(w, CB_SETCURSEL, s.value, 0);
            break;
        }
        case ControlKind::swatch:
            // The swatch window's user data is its colour; swatch_procedure reads it from there
            // when it paints.
            if (static_cast<std::uint32_t>(GetWindowLongPtrW(w, GWLP_USERDATA)) != s.colour) {
                SetWindowLongPtrW(w, GWLP_USERDATA, static_cast<LONG_PTR>(s.colour));
                InvalidateRect(w, nullptr, TRUE);
            }
            break;
        default:
            break;
        }
        if (info.kind != ControlKind::page && static_cast<bool>(IsWindowEnabled(w)) != s.enabled)
            EnableWindow(w, s.enabled);
        // The style bit, not IsWindowVisible: that would also be false for a shown control on a
        // hidden page, which would then be shown again each time.
        const bool shown = (GetWindowLongW(w, GWL_STYLE) & WS_VISIBLE) != 0;
        if (shown != s.visible) ShowWindow(w, s.visible ? SW_SHOWNA : SW_HIDE);
    }
    // A box has the dialog: nothing of it takes the mouse or the keyboard.
    if (static_cast<bool>(IsWindowEnabled(window_)) == model_.inert()) EnableWindow(window_, !model_.inert());
    showing_ = false;
}

void SettingsWindow::carry_out(const HostRequests& requests) {
    if (host_) mokemoke::carry_out(requests, *host_);
}

void SettingsWindow::preview_closed() {
    model_.preview_closed();
    show_state();
}

// The row of a control's window, or -1 for a window that is not in the table, such as a tool tip
// or a combo box's list.
int SettingsWindow::row_of(HWND control) const {
    const auto found = std::find(controls_.begin(), controls_.end(), control);
    return found == controls_.end() ? -1 : static_cast<int>(found - controls_.begin());
}

void SettingsWindow::command(std::size_t row, int code) {
    const ControlInfo& info = dialog_controls()[row];
    HWND w = controls_[row];
    switch (info.kind) {
    case ControlKind::check_box:
    case ControlKind::toggle_button:
        // The box is ticked by show_state alone; what a click shows is the
        // other state, a mixed box stepping on to unticked (the model ticks it).
        if (code == BN_CLICKED) react(row, {EventKind::click, SendMessageW(w, BM_GETCHECK, 0, 0) == BST_UNCHECKED});
        break;
    case ControlKind::option_button:
        if (code == BN_CLICKED) react(row, {EventKind::click, 1});
        break;
    case ControlKind::push_button:
        if (code == BN_CLICKED) react(row, {EventKind::click, 0});
        break;
    case ControlKind::drop_down:
        if (code == CBN_SELCHANGE) react(row, {EventKind::pick, static_cast<int>(SendMessageW(w, CB_GETCURSEL, 0, 0))});
        break;
    default:
        break;
    }
}

// Takes an input through to its effects. The order matters: the model decides, the controls
// follow, the host acts, then come focus, message and command. A reply's message is shown and
// closed before its command runs.
void SettingsWindow::react(std::size_t row, ControlEvent event) {
    const DialogReply reply = model_.handle(row, event);
    // The controls first: the length slider is greyed before the preview starts.
    show_state();
    carry_out(reply.requests);
    // Showing the saver window may take the foreground from the dialog.
    if (reply.requests.preview) SetForegroundWindow(window_);
    if (reply.focus >= 0) SetFocus(controls_[static_cast<std::size_t>(reply.focus)]);
    if (!reply.message.empty()) show_box_message(wide_text(reply.message));
    switch (reply.command) {
    case Command::ok:
        if (const auto failure = ok_click(model_.style(), settings_path_)) {
            // The dialog stays open, everything as it was.
            model_.open_box();
            // The model is inert before the message appears, so the dialog is disabled under it;
            // show_box_message undoes this.
            show_state();
            show_box_message(wide_text(*failure));
        } else {
            end();
        }
        break;
    case Command::cancel:
        end();
        break;
    case Command::about:
        open_about();
        break;
    case Command::save_as:
        open_save_as();
        break;
    default:
        break;
    }
}

// The caller's model is in its open-box state already. show_message is expected to return once the
// user has answered, and close_box must follow or the dialog would stay disabled.
void SettingsWindow::show_box_message(const std::wstring& text) {
    // The model opened the box; it has the dialog until it is closed.
    show_message(window_, text);
    model_.close_box();
    show_state();
    // Messages are handled while the box is up, so the window may have been destroyed meanwhile.
    if (IsWindow(window_)) SetForegroundWindow(window_);
}

// Reports the end at most once, even if OK and a WM_CLOSE both come; the window itself stays until
// the destructor.
void SettingsWindow::end() {
    if (ended_) return;
    ended_ = true;
    if (on_end_) on_end_();
}

void SettingsWindow::open_save_as() {
    if (box_ && box_->handle()) return;
    box_.reset();  // one closed, not yet deleted
    box_ = std::make_unique<SaveAsBox>(
        window_, presets_, model_.style(), [this](HWND owner, const std::wstring& text) { show_message(owner, text); },
        [this](HWND owner, const std::wstring& text) { return ask_question(owner, text); },
        [this](const PresetResult& result) {
            // Runs before the save-as box closes; box_closed comes after it.
            const HostRequests requests = model_.preset_saved(presets_, result);
            show_state();
            carry_out(requests);
        },
        [this] { box_closed(); });
}

void SettingsWindow::open_about() {
    if (box_ && box_->handle()) return;
    box_.reset();
    // The README beside the program as it is now, else the build's home page.
    box_ = std::make_unique<AboutBox>(window_, about_link_address(wide_text(home_page)), [this] { box_closed(); });
}

void SettingsWindow::box_closed() {
    // However the box closed: the dialog takes input and the focus back.
    model_.close_box();
    show_state();
    // This is called from within the box, so deleting it here would destroy an object still in
    // use. The posted message deletes it once that call has returned.
    PostMessageW(window_, box_closed_message, 0, 0);
    SetForegroundWindow(window_);
}

bool SettingsWindow::dialog_message(MSG& message) {
    if (box_ && box_->handle() && IsDialogMessageW(box_->handle(), &message)) return true;
    if (!window_) return false;
    // An arrow key on an option button picks the next one of its group, as
    // the model says, before the dialog manager would move the focus.
    if (message.message == WM_KEYDOWN && !model_.inert()) {
        const int direction = message.wParam == VK_RIGHT || message.wParam == VK_DOWN  ? 1
                              : message.wParam == VK_LEFT || message.wParam == VK_UP ? -1
                                                                                       : 0;
        const int row = row_of(message.hwnd);
        if (direction != 0 && row >= 0 &&
            dialog_controls()[static_cast<std::size_t>(row)].kind == ControlKind::option_button) {
            // True tells the message loop that the key is used up, so it is not dispatched as
            // well.
            react(static_cast<std::size_t>(row), {EventKind::arrow, direction});
            return true;
        }
    }
    return IsDialogMessageW(window_, &message);
}

LRESULT CALLBACK SettingsWindow::procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    // Storing window_ this early matters: messages that follow during creation reach
    // handle_message, which passes window_ on to DefWindowProcW.
    if (message == WM_NCCREATE) {
        auto* self = static_cast<SettingsWindow*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->window_ = window;
    }
    auto* self = reinterpret_cast<SettingsWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // No object yet, before WM_NCCREATE, or no longer, after the destructor cleared it.
    if (!self) return DefWindowProcW(window, message, w, l);
    return self->handle_message(message, w, l);
}

LRESULT SettingsWindow::handle_message(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_COMMAND: {
        // IDOK and IDCANCEL are Enter and Escape: neither presses a button here.
        const int row = static_cast<int>(LOWORD(w)) - first_control_id;
        // l is the control's handle and is zero for a command without one, such as Enter with no
        // default button. A low id gives a negative row: IDCANCEL is 2 - 100 = -98.
        if (!showing_ && l && row >= 0 && row < static_cast<int>(controls_.size()))
            command(static_cast<std::size_t>(row), HIWORD(w));
        return 0;
    }
    case WM_HSCROLL: {
        const int row = row_of(reinterpret_cast<HWND>(l));
        if (showing_ || row < 0) break;
        const ControlInfo& info = dialog_controls()[static_cast<std::size_t>(row)];
        if (info.kind != ControlKind::slider) break;
        const int value = static_cast<int>(SendMessageW(reinterpret_cast<HWND>(l), TBM_GETPOS, 0, 0));
        // A drag can report the same position more than once, and its end comes as one more
        // WM_HSCROLL; only a new position is an event.
        if (value != model_.state()[static_cast<std::size_t>(row)].value)
            react(static_cast<std::size_t>(row), {EventKind::scroll, value});
        return 0;
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(l);
        const int row = row_of(header->hwndFrom);
        // Drawing is answered even while showing_ is set, and its result has to be returned: it
        // tells the trackbar which stages to report.
        if (header->code == NM_CUSTOMDRAW && row >= 0 &&
            dialog_controls()[static_cast<std::size_t>(row)].kind == ControlKind::slider)
            return draw_range_selection(*reinterpret_cast<const NMCUSTOMDRAW*>(l));
        if (!showing_ && row >= 0 && dialog_controls()[static_cast<std::size_t>(row)].kind == ControlKind::tab_strip &&
            header->code == TCN_SELCHANGE) {
            react(static_cast<std::size_t>(row),
                  {EventKind::pick, static_cast<int>(SendMessageW(header->hwndFrom, TCM_GETCURSEL, 0, 0)) + 1});
        }
        return 0;
    }
    case WM_DPICHANGED: {
        dpi_ = HIWORD(w);
        make_fonts();
        const auto* suggested = reinterpret_cast<const RECT*>(l);
        // The new fonts and DPI have to be in place first. lay_out sizes the window from the
        // table, so only the position of the suggested rectangle is used.
        lay_out();
        SetWindowPos(window_, nullptr, suggested->left, suggested->top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    // WM_CLOSE does not go on to DefWindowProcW, which would destroy the window; end only reports
    // it.
    case WM_CLOSE:
        // While a box has the dialog, the dialog cannot be closed.
        if (!model_.inert()) end();
        return 0;
    case box_closed_message:
        // A new box may have been opened since this was posted; it has a handle and is kept.
        if (box_ && !box_->handle()) box_.reset();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window_, message, w, l);
}

// Controls send their notifications to their parent, which on a page is the page window. The page
// hands these on and returns the answer, without which the sliders' custom drawing would not work
// there.
LRESULT CALLBACK SettingsWindow::page_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_NOTIFY:
        return SendMessageW(GetParent(window), message, w, l);
    default:
        return DefWindowProcW(window, message, w, l);
    }
}

LRESULT CALLBACK SettingsWindow::swatch_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message != WM_PAINT) return DefWindowProcW(window, message, w, l);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT r{};
    GetClientRect(window, &r);
    // The corners outside the oval get the dialog's colour, as the class has no background brush
    // to do it.
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    // An oval without border, filled solid.
    HBRUSH fill = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtrW(window, GWLP_USERDATA)));
    HGDIOBJ old_brush = SelectObject(dc, fill);
    HGDIOBJ old_pen = SelectObject(dc, GetStockObject(NULL_PEN));
    // Without a pen an ellipse comes out one pixel short at the right and bottom, which the + 1
    // makes up for.
    Ellipse(dc, r.left, r.top, r.right + 1, r.bottom + 1);
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    DeleteObject(fill);
    EndPaint(window, &paint);
    return 0;
}

// Sits before the range sliders' own procedure and reports button presses and releases to the
// model with the thumb's position, around the trackbar's own handling: the press before it, the
// release after it.
LRESULT CALLBACK SettingsWindow::range_procedure(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                                 DWORD_PTR data) {
    auto* self = reinterpret_cast<SettingsWindow*>(data);
    const bool down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
    const bool up = message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP;
    if (!down && !up) return DefSubclassProc(window, message, w, l);
    const int row = self->row_of(window);
    if (row < 0) return DefSubclassProc(window, message, w, l);
    const auto position = [window] { return static_cast<int>(SendMessageW(window, TBM_GETPOS, 0, 0)); };
    if (down) {
        // Where the thumb is as the button goes down, before a click in the
        // channel steps it; any button, as the trackbar itself takes only the left.
        self->react(static_cast<std::size_t>(row), {EventKind::press, position()});
        const LRESULT result = DefSubclassProc(window, message, w, l);
        if (message != WM_LBUTTONDOWN) {
            SetFocus(window);
            SetCapture(window);  // its release comes here wherever the pointer goes
        }
        return result;
    }
    const LRESULT result = DefSubclassProc(window, message, w, l);
    // The left button's capture is the trackbar's own affair; for the others it is given back only
    // if this window still has it.
    if (message != WM_LBUTTONUP && GetCapture() == window) ReleaseCapture();
    self->react(static_cast<std::size_t>(row), {EventKind::release, position()});
    return result;
}

}  // namespace mokemoke::win32

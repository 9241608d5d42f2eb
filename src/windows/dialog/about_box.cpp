#include "windows/dialog/about_box.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <vector>

#include "windows/dialog/dialog_layout.h"

namespace mokemoke::win32 {
namespace {

constexpr UINT_PTR link_subclass = 1;
constexpr WPARAM any_button = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_XBUTTON1 | MK_XBUTTON2;

std::wstring expanded(const std::wstring& text) {
    std::vector<wchar_t> out(32768);
    const DWORD n = ExpandEnvironmentStringsW(text.c_str(), out.data(), static_cast<DWORD>(out.size()));
    if (n == 0 || n > out.size()) return text;
    return std::wstring(out.data());
}

}  // namespace

std::wstring about_link_address(const std::wstring& home_page) {
    std::vector<wchar_t> path(32768);
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0 || n >= path.size()) return home_page;
    std::wstring readme(path.data(), n);
    const std::size_t slash = readme.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return home_page;
    readme.resize(slash + 1);
    readme += L"README.txt";
    const DWORD attributes = GetFileAttributesW(readme.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return home_page;
    return readme;
}

AboutBox::AboutBox(HWND dialog, std::wstring address, std::function<void()> closed, Opener open)
    : BoxWindow(mokemoke::about_box, about_box_controls, dialog, std::move(closed)),
      address_(expanded(address)),
      open_(std::move(open)) {
    if (!open_) {
        // Where nothing opens this kind of address, ShellExecuteW only fails.
        open_ = [](HWND owner, const std::wstring& to) {
            ShellExecuteW(owner, L"open", to.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        };
    }
    HWND label1 = control("Label1");
    if (!label1) return;
    // The address with one blank after it, as the box always showed it.
    const std::wstring shown = address_ + L" ";
    SetWindowTextW(label1, shown.c_str());
    link_font_ = make_ui_font(about_link_font.points, window_dpi(handle()), true);
    SendMessageW(label1, WM_SETFONT, reinterpret_cast<WPARAM>(link_font_), TRUE);
    SetWindowSubclass(label1, &AboutBox::link_procedure, link_subclass, reinterpret_cast<DWORD_PTR>(this));
    RECT r{};
    GetWindowRect(label1, &r);
    MapWindowPoints(nullptr, handle(), reinterpret_cast<POINT*>(&r), 2);
    const SIZE extent = text_extent(link_font_, shown);
    if (extent.cx > r.right - r.left)
        SetWindowPos(label1, nullptr, 0, 0, extent.cx, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
    // A long address widens the box rather than being cut.
    RECT client{};
    GetClientRect(handle(), &client);
    const LONG wanted = r.left + extent.cx + r.left / 4;
    if (wanted > client.right) {
        RECT frame{};
        GetWindowRect(handle(), &frame);
        const LONG grow = wanted - client.right;
        SetWindowPos(handle(), nullptr, frame.left - grow / 2, frame.top, frame.right - frame.left + grow,
                     frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

AboutBox::~AboutBox() {
    if (HWND label1 = control("Label1")) RemoveWindowSubclass(label1, &AboutBox::link_procedure, link_subclass);
    if (link_font_) DeleteObject(link_font_);
}

void AboutBox::command(int id, int code) {
    if ((id == IDOK || id == IDCANCEL) && code == BN_CLICKED) close();
}

HBRUSH AboutBox::static_colour(HWND control, HDC dc) {
    if (control != this->control("Label1")) return nullptr;
    SetTextColor(dc, pressed_ ? link_pressed_colour : link_colour);
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return GetSysColorBrush(COLOR_BTNFACE);
}

void AboutBox::set_pressed(bool pressed) {
    if (pressed == pressed_) return;
    pressed_ = pressed;
    HWND label1 = control("Label1");
    InvalidateRect(label1, nullptr, TRUE);
    UpdateWindow(label1);
}

// The link's own mouse handling: any button turns it red and its release
// blue again; the left button pressed and let go on it is a click, which
// opens the address once the link is blue. The static control's own
// STN_CLICKED comes on the press, so the presses stop here.
LRESULT CALLBACK AboutBox::link_procedure(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                          DWORD_PTR data) {
    auto* self = reinterpret_cast<AboutBox*>(data);
    switch (message) {
    case WM_SETCURSOR:
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        self->left_pressed_ = true;
        [[fallthrough]];
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDOWN:
    case WM_XBUTTONDBLCLK:
        // Held, the release comes here even off the link.
        SetCapture(window);
        self->set_pressed(true);
        return message == WM_XBUTTONDOWN || message == WM_XBUTTONDBLCLK ? TRUE : 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_XBUTTONUP: {
        RECT client{};
        GetClientRect(window, &client);
        const POINT at{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        const bool click = message == WM_LBUTTONUP && self->left_pressed_ && PtInRect(&client, at);
        if (message == WM_LBUTTONUP) self->left_pressed_ = false;
        self->set_pressed(false);
        if (!(GET_KEYSTATE_WPARAM(w) & any_button) && GetCapture() == window) ReleaseCapture();
        if (click) self->open_(self->handle(), self->address_);
        return message == WM_XBUTTONUP ? TRUE : 0;
    }
    case WM_CAPTURECHANGED:
        // Taken away (another window, a box) while held: no click follows.
        if (reinterpret_cast<HWND>(l) != window) {
            self->left_pressed_ = false;
            self->set_pressed(false);
        }
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, w, l);
}

}  // namespace mokemoke::win32

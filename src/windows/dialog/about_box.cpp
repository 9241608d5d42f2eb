#include "windows/dialog/about_box.h"

#include <shellapi.h>

#include "windows/dialog/dialog_layout.h"

namespace mokemoke::win32 {

AboutBox::AboutBox(HWND dialog, std::wstring address, std::function<void()> closed)
    : BoxWindow(mokemoke::about_box, about_box_controls, dialog, std::move(closed)), address_(std::move(address)) {
    HWND label1 = control("Label1");
    if (!label1) return;
    // The address with one blank after it, as the box always showed it.
    const std::wstring shown = address_ + L" ";
    SetWindowTextW(label1, shown.c_str());
    link_font_ = make_ui_font(about_link_font.points, window_dpi(handle()), true);
    SendMessageW(label1, WM_SETFONT, reinterpret_cast<WPARAM>(link_font_), TRUE);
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
    if (link_font_) DeleteObject(link_font_);
}

void AboutBox::command(int id, int code) {
    if ((id == IDOK || id == IDCANCEL) && code == BN_CLICKED) {
        close();
        return;
    }
    if (GetDlgItem(handle(), id) == control("Label1") && code == STN_CLICKED) {
        // Where nothing opens this kind of address, ShellExecuteW only fails.
        ShellExecuteW(handle(), L"open", address_.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    }
}

HBRUSH AboutBox::static_colour(HWND control, HDC dc) {
    if (control != this->control("Label1")) return nullptr;
    SetTextColor(dc, link_colour);
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return GetSysColorBrush(COLOR_BTNFACE);
}

}  // namespace mokemoke::win32

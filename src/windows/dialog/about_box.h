// The About box (Form3) on Win32: the saver's name and version and a link
// label that opens the home-page address: red while a mouse button is held
// on it, blue again on release, a pointing hand over it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "windows/dialog/box_window.h"

namespace mokemoke::win32 {

// The address the link opens: the README.txt beside the program when there
// is one (the zip's, wherever it was unpacked), else `home_page`.
std::wstring about_link_address(const std::wstring& home_page);

class AboutBox final : public BoxWindow {
public:
    using Opener = std::function<void(HWND owner, const std::wstring& address)>;
    // `address` may hold Windows' %VARIABLES%, expanded here; `open` hands
    // the expanded address to the desktop (ShellExecuteW when empty).
    AboutBox(HWND dialog, std::wstring address, std::function<void()> closed, Opener open = {});
    ~AboutBox() override;

    // The address as shown and opened.
    const std::wstring& address() const { return address_; }

private:
    void command(int id, int code) override;
    HBRUSH static_colour(HWND control, HDC dc) override;
    static LRESULT CALLBACK link_procedure(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR id,
                                           DWORD_PTR self);
    void set_pressed(bool pressed);

    std::wstring address_;
    Opener open_;
    HFONT link_font_ = nullptr;
    bool pressed_ = false;       // a button is held on the link: drawn red
    bool left_pressed_ = false;  // the left button went down on it: its release there is a click
};

}  // namespace mokemoke::win32

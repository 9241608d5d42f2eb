// The About box (Form3) on Win32: the saver's name and version and a link
// label that opens the home-page address.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "windows/dialog/box_window.h"

namespace mokemoke::win32 {

class AboutBox final : public BoxWindow {
public:
    AboutBox(HWND dialog, std::wstring address, std::function<void()> closed);
    ~AboutBox() override;

private:
    void command(int id, int code) override;
    HBRUSH static_colour(HWND control, HDC dc) override;

    std::wstring address_;
    HFONT link_font_ = nullptr;
};

}  // namespace mokemoke::win32

// A small box on Win32 built from its table: owned by the settings dialog,
// which it disables while open, so it stays in front of it.
#pragma once

#include <windows.h>

#include <functional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "core/dialog_model/box_tables.h"

namespace mokemoke::win32 {

class BoxWindow {
public:
    // Shows the box centred over `dialog` and disables the dialog;
    // `closed` runs once the box has gone and the dialog is enabled again.
    BoxWindow(const BoxInfo& info, std::span<const BoxControl> controls, HWND dialog, std::function<void()> closed);
    virtual ~BoxWindow();
    BoxWindow(const BoxWindow&) = delete;
    BoxWindow& operator=(const BoxWindow&) = delete;

    HWND handle() const { return window_; }
    HWND control(std::string_view name) const;
    void close();

protected:
    // A control's command; `id` IDOK and IDCANCEL also come from Enter and Escape.
    virtual void command(int id, int code) = 0;
    virtual HBRUSH static_colour(HWND, HDC) { return nullptr; }
    HFONT font() const { return font_; }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);

    HWND dialog_;
    HWND window_ = nullptr;
    HFONT font_ = nullptr;
    std::vector<std::pair<std::string_view, HWND>> controls_;
    std::function<void()> closed_;
};

}  // namespace mokemoke::win32

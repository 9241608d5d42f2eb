// The save-as box (Form4) and the About box (Form3) on Win32, built from
// their tables: owned by the settings dialog, which they disable while
// open, so they stay in front of it.
#pragma once

#include <windows.h>

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/dialog_model/box_tables.h"
#include "core/dialog_model/preset_list.h"
#include "core/settings/ray_style.h"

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

class SaveAsBox final : public BoxWindow {
public:
    using Message = std::function<void(HWND owner, const std::wstring& text)>;
    // OK saves `style` under the typed name; a name that cannot be saved, or
    // a write that fails, shows a message and keeps the box open.
    SaveAsBox(HWND dialog, PresetList& list, const RayStyle& style, Message message,
              std::function<void(const PresetResult&)> saved, std::function<void()> closed);

private:
    void command(int id, int code) override;

    PresetList& list_;
    const RayStyle& style_;
    Message message_;
    std::function<void(const PresetResult&)> saved_;
};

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

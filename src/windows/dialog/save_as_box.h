// The save-as box (Form4) on Win32: asks for a name and saves the current
// parameters as a preset under it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "core/dialog_model/preset_list.h"
#include "core/settings/ray_style.h"
#include "windows/dialog/box_window.h"

namespace mokemoke::win32 {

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

}  // namespace mokemoke::win32

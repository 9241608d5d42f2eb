// The settings run of mokemoke.scr: the dialog on the loaded record, its
// messages until OK saved or the dialog was closed.
#pragma once

#include <windows.h>

#include <filesystem>

#include "core/settings/ray_style.h"

namespace mokemoke::win32 {

// Shows the dialog, owned by `owner` (may be null), and runs it, its live
// preview at `ticks_per_second`; the exit status.
int run_settings_dialog(RayStyle& style, double ticks_per_second, const std::filesystem::path& settings_path,
                        HWND owner);

}  // namespace mokemoke::win32

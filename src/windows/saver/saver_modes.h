// The modes of the .scr after its command line is read: the core's start-up
// with Windows' answers (another saver window, the registry's password flag)
// and its lines on standard error, then the full-screen saver, the preview,
// the password change, the settings, or the end.
#pragma once

#include <windows.h>

#include <filesystem>

#include "core/options/command_line.h"
#include "core/settings/ray_style.h"

namespace mokemoke::win32 {

// Runs the start-up and the mode; the process's exit status.
// A request for a mode Windows has no counterpart of (the xscreensaver
// hack, --window) is refused with a message and status 2.
// `dialog` runs the settings dialog (owner null for none) with the pace of
// its live preview; the dialog's library sits above this one, so the
// program's entry passes it in.
using DialogRun = int (*)(RayStyle& style, double ticks_per_second, const std::filesystem::path& settings_path,
                          HWND owner);
int run_saver_mode(const LaunchRequest& launch, DialogRun dialog);

}  // namespace mokemoke::win32

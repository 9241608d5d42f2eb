// The modes of the .scr after its command line is read: the start-up before
// the dispatch (single instance, first run, the password flag, the saved
// parameters, a preset, the seed), then the full-screen saver, the preview,
// the password change, the settings, or the end.
#pragma once

#include "options/command_line.h"

namespace mokemoke {

// Runs the start-up and the mode; the process's exit status.
// A request for a mode Windows has no counterpart of (the xscreensaver
// hack, --window) is refused with a message and status 2.
int run_scr_mode(const LaunchRequest& launch);

}  // namespace mokemoke

// The dispatch after the start-up: the full-screen saver, the saver in an
// ordinary window, the preview inside a host window, the settings dialog
// with the hidden saver window behind it, the password change, and the
// xscreensaver hack.
#pragma once

#include "core/options/command_line.h"
#include "linux/app/startup.h"

namespace mokemoke::qt {

// Runs the mode of `request` until the program ends; the exit status.
// `program_name` is argv[0], for Qt.
int run_saver_mode(const LaunchRequest& request, StartupState& state, char* program_name);

}  // namespace mokemoke::qt

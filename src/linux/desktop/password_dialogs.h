// Our stand-ins for the desktop's screen-saver password facility: the prompt
// that an exit request shows when the password is on, and the dialog that
// changes the password. Both keep the password only as a hash in the
// per-user desktop settings.
#pragma once

#include <cstdint>

#include "linux/desktop/desktop_settings.h"

class QWidget;

namespace mokemoke::qt {

// A modal prompt over `parent`; true when the user gives the right password,
// false when it is refused or the prompt is cancelled. Timers of the program
// keep running while it is open.
bool verify_screensaver_password(QWidget* parent, const DesktopSettingsFile& file);

// The password-change dialog, owned by the X11 window `owner` (0: the active
// window). Returns when the user is done.
void change_screensaver_password(std::uint64_t owner, const DesktopSettingsFile& file);

}  // namespace mokemoke::qt

// What a saver window is for. Every front end picks one role per mode, and
// the window, its exit logic and its session read from it what they do:
// which title the window carries, whether input ends it, whether it marks
// the single instance, and where the ray starts.
#pragma once

#include "core/engine/ray_session.h"

namespace mokemoke {

enum class SaverRole {
    full_screen,  // "/s": over every monitor; any input ends it, the password guards it
    windowed,     // "--window": an ordinary window on a desktop; keys, clicks and closing end it
    preview,      // "/p": inside a host window, under the preview's title; input does nothing
    dialog,       // behind the settings dialog: hidden and maximised, shown as the live preview
    hack,         // inside xscreensaver's window; input is xscreensaver's
};

// Input may raise the exit request (keys, buttons, closing the window).
constexpr bool input_ends(SaverRole role) {
    return role == SaverRole::full_screen || role == SaverRole::windowed || role == SaverRole::dialog;
}

// A pointer move beyond the tolerance raises it too. Not on a desktop, which
// the pointer crosses on its way elsewhere.
constexpr bool pointer_moves_end(SaverRole role) {
    return role == SaverRole::full_screen || role == SaverRole::dialog;
}

// The window carries the designed title and, while it exists, holds the
// single-instance marker: another start of the saver or of its settings
// then ends at once. A preview and a hack run beside whatever else runs.
constexpr bool marks_instance(SaverRole role) {
    return role == SaverRole::full_screen || role == SaverRole::windowed || role == SaverRole::dialog;
}

// The preview's own title instead of the designed one.
constexpr bool preview_titled(SaverRole role) { return role == SaverRole::preview; }

// Where the start puts the head: the dialog's preview continues the ray of
// the process (whose start-up placed no head), every other start is at the
// centre.
constexpr RaySession::Head start_head(SaverRole role) {
    return role == SaverRole::dialog ? RaySession::Head::kept : RaySession::Head::centre;
}

}  // namespace mokemoke

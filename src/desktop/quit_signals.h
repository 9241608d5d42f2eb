// SIGTERM, SIGINT and SIGHUP end the Qt event loop cleanly (xscreensaver
// stops its hacks with SIGTERM), so that windows, locks and the pointer are
// released as on any other end.
#pragma once

namespace mokemoke {

// Installs the handlers; call once, after the QApplication exists.
void quit_event_loop_on_signals();

}  // namespace mokemoke

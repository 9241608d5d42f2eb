// SIGTERM, SIGINT and SIGHUP end the Qt event loop cleanly (xscreensaver
// stops its hacks with SIGTERM), so that windows, locks and the pointer are
// released as on any other end.
#pragma once

namespace mokemoke::qt {

// Installs the handlers; call once, after the QApplication exists.
void quit_event_loop_on_signals();

// The signal that ended the event loop, 0 when none did.
int received_quit_signal();

// Ends the process by `sig` itself, with its default action, as a program
// without a handler would end: for a host that reads how its child ended
// (xscreensaver logs a hack that exits on SIGTERM as an abnormal end). Call
// after everything has been cleaned up; returns only if `sig` is 0.
void end_by_signal(int sig);

}  // namespace mokemoke::qt

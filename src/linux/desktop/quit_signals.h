// SIGTERM, SIGINT and SIGHUP end the Qt event loop cleanly (xscreensaver
// stops its hacks with SIGTERM), so that windows, locks and the pointer are
// released as on any other end.
#pragma once

namespace mokemoke::qt {

// Installs the handlers; call once, after the QApplication exists. Where
// the event loop does not answer a signal within two seconds (its thread
// is stuck), the signal ends the process by its default action.
void quit_event_loop_on_signals();

// A start that cannot get what it needs (a thread the toolkit waits for,
// which never comes) must not hang: unless start_deadline_met() is called
// within `seconds`, `message` (one line, kept by the caller for as long as
// the program runs) is written to standard error and the process ends
// with status 1.
void arm_start_deadline(unsigned seconds, const char* message);
void start_deadline_met();

// For a loop of its own (the hack's): the descriptor that becomes readable
// when one of the signals came, and the reading of it, which answers the
// signal as the event loop would (true when one came).
int quit_signal_descriptor();
bool take_quit_signal();

// The signal that ended the event loop, 0 when none did.
int received_quit_signal();

// Ends the process by `sig` itself, with its default action, as a program
// without a handler would end: for a host that reads how its child ended
// (xscreensaver logs a hack that exits on SIGTERM as an abnormal end). Call
// after everything has been cleaned up; returns only if `sig` is 0.
void end_by_signal(int sig);

}  // namespace mokemoke::qt

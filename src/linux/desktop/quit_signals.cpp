#include "linux/desktop/quit_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace mokemoke::qt {
namespace {

// The handler may only write a byte, the signal's number; the event loop reads it.
int signal_pipe[2] = {-1, -1};
int quit_signal = 0;

// Written by the handlers only, read by the alarm's.
volatile std::sig_atomic_t pending_signal = 0;
const char* volatile start_message = nullptr;

// Restores `sig`'s default action and raises it, unblocked; safe in a
// signal handler.
void raise_by_default_action(int sig) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(sig, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(sig);
}

// The one alarm: the start's deadline, or the event loop's time to answer
// a quit signal.
extern "C" void on_alarm(int) {
    if (const int sig = pending_signal) {
        raise_by_default_action(sig);
        ::_exit(128 + sig);
    }
    if (const char* message = start_message) {
        std::size_t length = 0;
        while (message[length] != '\0') ++length;
        [[maybe_unused]] const auto written = ::write(STDERR_FILENO, message, length);
        ::_exit(1);
    }
}

void install_alarm() {
    struct sigaction action {};
    action.sa_handler = on_alarm;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGALRM, &action, nullptr);
}

extern "C" void on_quit_signal(int sig) {
    const char byte = static_cast<char>(sig);
    [[maybe_unused]] const auto written = ::write(signal_pipe[1], &byte, 1);
    if (pending_signal == 0) {
        pending_signal = sig;
        ::alarm(2);
    }
}

}  // namespace

void quit_event_loop_on_signals() {
    if (signal_pipe[0] >= 0) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signal_pipe) != 0) return;
    auto* notifier = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        // exit(), not quit(): a saver window refuses to be closed.
        if (take_quit_signal()) QCoreApplication::exit(0);
    });
    struct sigaction action {};
    action.sa_handler = on_quit_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int s : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(s, &action, nullptr);
    install_alarm();
}

void arm_start_deadline(unsigned seconds, const char* message) {
    start_message = message;
    install_alarm();
    ::alarm(seconds);
}

void start_deadline_met() {
    if (start_message == nullptr) return;
    start_message = nullptr;
    if (pending_signal == 0) ::alarm(0);
}

int quit_signal_descriptor() { return signal_pipe[0]; }

bool take_quit_signal() {
    bool came = false;
    char byte = 0;
    while (::read(signal_pipe[0], &byte, 1) > 0) {
        came = true;
        if (quit_signal == 0) quit_signal = static_cast<unsigned char>(byte);
    }
    // Answered: the clean end needs no alarm.
    if (came) ::alarm(0);
    return came;
}

int received_quit_signal() { return quit_signal; }

void end_by_signal(int sig) {
    if (sig == 0) return;
    std::fflush(nullptr);
    raise_by_default_action(sig);
    // A signal whose default is to be ignored would come back here.
    std::_Exit(128 + sig);
}

}  // namespace mokemoke::qt

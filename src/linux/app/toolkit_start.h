// Starts the toolkit's application object. Where Qt cannot reach the window
// system after all (the display refuses Qt's own connection, a platform
// plugin is missing or fails), Qt aborts with a hint to reinstall; here the
// user gets one line that says what failed, and status 1.
#pragma once

#include <QApplication>

#include <functional>
#include <memory>
#include <string>

namespace mokemoke::qt {

// `report` writes that line; it gets what Qt said before it gave up, one
// message a line, the last one last (such as "could not connect to
// display"). What Qt says while it starts normally is passed on as usual
// once it has started.
std::unique_ptr<QApplication> start_toolkit(int& argc, char** argv,
                                            std::function<void(const std::string& qt_said)> report);

// Whether the process can start the threads the toolkit starts (its X11
// reader, its D-Bus connection for accessibility): Qt waits for ever for a
// thread that could not be made. False, with `why` saying why, when the
// process limit (ulimit -u) or the address space (ulimit -v) allows none.
bool toolkit_threads_available(std::string& why);

}  // namespace mokemoke::qt

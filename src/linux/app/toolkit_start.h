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

// `report` writes that line; it gets the last thing Qt said before it gave
// up (such as "could not connect to display"). What Qt says while it starts
// normally is passed on as usual once it has started.
std::unique_ptr<QApplication> start_toolkit(int& argc, char** argv,
                                            std::function<void(const std::string& qt_said)> report);

}  // namespace mokemoke::qt

// A private Weston on its headless backend for the Wayland tests: its own
// runtime folder and socket, the desktop shell with its panel, the pixman
// renderer so that its output can be photographed (weston-screenshooter,
// allowed by --debug). Killed when its holder goes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "../x11/x_harness.h"

namespace mokemoke::qt::xtest {

class Weston {
public:
    Weston(int width, int height);
    ~Weston();
    Weston(const Weston&) = delete;
    Weston& operator=(const Weston&) = delete;

    // True once the shell has drawn its desktop.
    bool started() const { return started_; }
    // WAYLAND_DISPLAY for its clients: the socket's full path.
    std::string socket() const;
    // The output as it is shown now; nullopt when the shot failed.
    std::optional<Image> screenshot() const;

private:
    TempFolder runtime_;
    TempFolder shots_;
    Process process_;
    bool started_ = false;
};

}  // namespace mokemoke::qt::xtest

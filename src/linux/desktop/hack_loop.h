// The hack's run in xscreensaver's window: the ray drawn straight into the
// window it was given, as xscreensaver's own hacks draw, by a loop of its
// own. The hack takes no input and shows no window of its own, so it needs
// nothing of the toolkit once it runs, and 30 times a second the toolkit's
// event loop cost more than the ray's ticks. It waits in one poll for the
// next frame, the server's notices of its window and the quit signals.
#pragma once

#include <cstdint>
#include <memory>

#include "core/engine/ray_session.h"
#include "core/raster/framebuffer_surface.h"
#include "linux/desktop/x11_display.h"
#include "linux/desktop/x11_shared_image.h"

namespace mokemoke::qt {

class HackLoop {
public:
    // The loop for `window`, or nullptr when the window cannot show our
    // shared image (another depth or screen, a server without MIT-SHM), so
    // that the caller runs the toolkit's window instead.
    static std::unique_ptr<HackLoop> open(X11Display& display, std::uint32_t window);

    struct Run {
        RaySession& ray;
        StartPicture picture;
        RaySession::Head head = RaySession::Head::centre;
        RaySession::Nanos frame_period{};  // the screen's frame: the walker's share is of it
        RaySession::Nanos wake_period{};   // how often the loop wakes
        int quit_descriptor = -1;          // readable when a quit signal came
    };
    // Loads and starts the ray on a surface of the window's size and draws
    // until the window goes (0), a quit signal came (0) or the server went
    // (1, said on standard error).
    int run(const Run& run);

private:
    HackLoop(X11Display& display, std::uint32_t window, std::unique_ptr<X11SharedImage> image, X11Size size);
    // A fresh surface of `size`, keeping what was drawn at the top left.
    bool resize(X11Size size, RaySession& ray);
    void show(const std::vector<PixelRect>& rects);

    X11Display& display_;
    std::uint32_t window_;
    std::unique_ptr<X11SharedImage> image_;
    X11Size size_;
    std::unique_ptr<FramebufferSurface> surface_;
};

}  // namespace mokemoke::qt

/*
 * Runs a ray session directly in an existing X window, through an image shared with the server.
 * open() yields a loop only when that image fits the window; run() then makes the surface, loads
 * and starts the ray, and repeats one cycle: queued window notices, then a due frame, otherwise a
 * wait in ppoll. The ray draws into surface_, and show() puts the changed rectangles from image_
 * into the window. The surface's memory comes from image_, so resize() replaces both together, and
 * its callers must show the whole window afterwards.
 */
#include "linux/desktop/hack_loop.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "core/engine/frame_counts.h"
#include "linux/desktop/quit_signals.h"

namespace mokemoke::qt {
namespace {

void say_no_shared_memory(X11Size size) {
    std::fprintf(stderr, "mokemoke: no memory shared with the X server could be had for a %dx%d window\n",
                 static_cast<int>(size.width), static_cast<int>(size.height));
}

}  // namespace

std::unique_ptr<HackLoop> HackLoop::open(X11Display& display, std::uint32_t window) {
    auto image = X11SharedImage::open(display.connection());
    if (!image || !image->fits(window)) return nullptr;
    const auto size = display.window_size(window);
    if (!size) return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<HackLoop>(new HackLoop(display, window, std::move(image), *size));
}

HackLoop::HackLoop(X11Display& display, std::uint32_t window, std::unique_ptr<X11SharedImage> image, X11Size size)
    : display_(display), window_(window), image_(std::move(image)), size_(size) {}

bool HackLoop::resize(X11Size size, RaySession& ray) {
    // A side of 0 becomes 1, so a 0x600 window still gets a 1x600 surface.
    const std::int32_t width = std::max(size.width, 1), height = std::max(size.height, 1);
    auto memory = image_->allocate(width, height);
    if (!memory) return false;
    auto fresh = std::make_unique<FramebufferSurface>(width, height, std::move(memory));
    fresh->fill(0);
    if (surface_) {
        fresh->copy_from(surface_->pixels(), surface_->width(), surface_->height(),
                         static_cast<std::size_t>(surface_->width()));
        // Skipped on the first call, when there is no old surface: run() sets the mode itself once
        // the ray is loaded.
        fresh->set_raster_mode(ray.draw_mode());
    }
    // Drops the areas marked by the fill and the copy, so that the next frame sends only what the
    // ray draws.
    fresh->take_dirty();
    surface_ = std::move(fresh);
    size_ = {width, height};
    return true;
}

void HackLoop::show(const std::vector<PixelRect>& rects) { image_->put(window_, rects); }

int HackLoop::run(const Run& run) {
    std::optional<FrameCountsFile> measure;
    if (const char* file = std::getenv("MOKEMOKE_MEASURE_FILE"); file && *file) measure.emplace(file);
    const auto write_counts = [&] {
        if (measure) measure->write(run.ray.counts());
    };
    if (!resize(size_, run.ray)) {
        say_no_shared_memory(size_);
        return 1;
    }
    run.ray.load(*surface_);
    surface_->set_raster_mode(run.ray.draw_mode());
    run.ray.start(*surface_, run.picture, run.head, steady_now());
    // Told of the window's size, end and damage; the first expose, or this,
    // shows the picture the ray starts from.
    if (!display_.watch(window_, true)) {
        if (display_.connection_lost()) {
            X11Display::say_connection_lost();
            return 1;
        }
        // With the connection still up, a failed watch counts as the window having gone, which is
        // a normal end.
        return 0;
    }
    show({{0, 0, size_.width, size_.height}});

    RaySession::Nanos next_frame = steady_now() + run.wake_period;
    bool notices_queued = true;  // replies may have brought some along
    for (;;) {
        if (notices_queued) {
            // Cleared before the notices are handled, because a resize below sets it again.
            notices_queued = false;
            for (const X11WindowChange& change : display_.take_changes()) {
                if (change.window != window_) continue;
                switch (change.kind) {
                case X11WindowChange::Kind::destroyed:
                    write_counts();
                    return 0;
                case X11WindowChange::Kind::resized:
                    if (change.size == size_) break;
                    if (!resize(change.size, run.ray)) {
                        write_counts();
                        if (display_.connection_lost()) X11Display::say_connection_lost();
                        else say_no_shared_memory(change.size);
                        return 1;
                    }
                    run.ray.resize(size_.width, size_.height);
                    show({{0, 0, size_.width, size_.height}});
                    // Replies read while resizing may have queued more notices, which the
                    // descriptor would not signal again.
                    notices_queued = true;
                    break;
                case X11WindowChange::Kind::exposed:
                    // A notice carries a corner and a size, a PixelRect its edges: 30x20 at (10,
                    // 5) becomes {10, 5, 40, 25}.
                    show({{change.left, change.top, change.left + change.size.width, change.top + change.size.height}});
                    break;
                }
            }
            if (display_.connection_lost()) {
                write_counts();
                X11Display::say_connection_lost();
                return 1;
            }
        }
        const RaySession::Nanos now = steady_now();
        if (now >= next_frame) {
            const FrameCounts& counts = run.ray.frame(*surface_, run.frame_period, &steady_now, [this] {
                const std::vector<PixelRect> drawn = surface_->take_dirty_rects();
                if (drawn.empty()) return false;
                show(drawn);
                return true;
            });
            if (measure) measure->after_wake(counts);
            // A connection that broke while sending has no descriptor left
            // to wake us.
            if (display_.connection_lost()) notices_queued = true;
            next_frame = next_wake(next_frame, now, run.wake_period);
            continue;
        }
        // Positive here, since a due frame has already continued the loop; 1.5 s splits into 1 s
        // and 500,000,000 ns.
        const auto wait = next_frame - now;
        const timespec timeout{static_cast<time_t>(wait.count() / 1'000'000'000),
                               static_cast<long>(wait.count() % 1'000'000'000)};
        pollfd watched[2] = {{display_.descriptor(), POLLIN, 0}, {run.quit_descriptor, POLLIN, 0}};
        // A timeout and an interrupted wait both go round again, where the clock decides whether a
        // frame is due. Without a quit descriptor only the first entry is polled, and the second
        // keeps its revents of 0.
        if (::ppoll(watched, run.quit_descriptor >= 0 ? 2 : 1, &timeout, nullptr) <= 0) continue;
        if (watched[1].revents != 0 && take_quit_signal()) {
            write_counts();
            return 0;
        }
        // Errors and hang-ups count too, so that a lost connection is noticed at the top of the
        // loop.
        if (watched[0].revents != 0) notices_queued = true;
    }
}

}  // namespace mokemoke::qt

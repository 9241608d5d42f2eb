// A surface's pixels in memory the X server reads directly (the MIT-SHM
// extension): showing a frame is one request per changed rectangle, with no
// copy on our side and none through the socket. Used on the connection the
// toolkit draws its windows with, so that our requests stay in order with its.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/raster/framebuffer_surface.h"

struct xcb_connection_t;

namespace mokemoke::qt {

class X11SharedImage {
public:
    // nullptr where the server cannot read our memory (no MIT-SHM, another
    // machine's display) or its screen is not 24-bit colour stored as
    // 0x00RRGGBB in 32-bit pixels, the surface's own layout.
    static std::unique_ptr<X11SharedImage> open(xcb_connection_t* connection);
    ~X11SharedImage();

    X11SharedImage(const X11SharedImage&) = delete;
    X11SharedImage& operator=(const X11SharedImage&) = delete;

    // Memory for a width x height surface in a fresh segment the server has
    // attached, on huge pages where the system keeps some for us; the
    // segment shown before is let go once the requests already sent are
    // done. nullptr when no segment can be had.
    std::unique_ptr<PixelMemory> allocate(std::int32_t width, std::int32_t height);

    // Whether `window` can show the image: 24 bits deep, on our screen.
    bool fits(std::uint32_t window);

    // Sends rectangles `rects` of the current segment to the same places of
    // `window` and flushes: one request for all of them, clipped to them,
    // so that the server wakes once and copies only their pixels.
    void put(std::uint32_t window, const std::vector<PixelRect>& rects);

private:
    X11SharedImage(xcb_connection_t* connection, std::uint32_t root);
    void release_segment();
    // A segment in a huge-page file the server maps, or nullptr.
    std::unique_ptr<PixelMemory> allocate_huge(std::size_t bytes, std::int32_t width, std::int32_t height);
    // Makes `segment` the current one, letting the one before go.
    void adopt(std::uint32_t segment, std::int32_t width, std::int32_t height);

    xcb_connection_t* connection_;
    std::uint32_t root_;
    std::uint32_t gc_ = 0;
    bool takes_files_ = false;   // the server maps files we pass (MIT-SHM 1.2)
    std::uint32_t segment_ = 0;  // the server's name of the current segment
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::uint32_t checked_window_ = 0;
    bool window_fits_ = false;
};

}  // namespace mokemoke::qt

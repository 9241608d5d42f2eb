// The canvas's copy of a framebuffer: bytes R, G, B, A as ImageData holds
// them, brought up to date one rectangle at a time, so that a frame copies
// only the tiles the ray drew.
#pragma once

#include <cstdint>
#include <vector>

#include "core/raster/framebuffer_surface.h"

namespace mokemoke::web {

class CanvasPixels {
public:
    void resize(std::int32_t width, std::int32_t height);
    // The rectangle of `surface` (of this size) copied in.
    void copy(const FramebufferSurface& surface, const PixelRect& rect);
    void copy_all(const FramebufferSurface& surface);

    std::uint8_t* data() { return bytes_.data(); }
    std::size_t size() const { return bytes_.size(); }

private:
    std::int32_t width_ = 0;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace mokemoke::web

/*
 * Turns framebuffer words into opaque R, G, B, A bytes, one rectangle at a time, in a buffer that
 * resize() must first have given the surface's size, since one width serves as the row length of
 * both.
 */
#include "web/session/canvas_pixels.h"

namespace mokemoke::web {

void CanvasPixels::resize(std::int32_t width, std::int32_t height) {
    width_ = width;
    bytes_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
}

void CanvasPixels::copy(const FramebufferSurface& surface, const PixelRect& rect) {
    const std::uint32_t* pixels = surface.pixels();
    for (std::int32_t y = rect.top; y < rect.bottom; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
        std::uint8_t* out = bytes_.data() + (row + static_cast<std::size_t>(rect.left)) * 4;
        // `right` and `bottom` are exclusive. The word 0x00123456 becomes the bytes 12 34 56 FF,
        // its top byte being dropped.
        for (std::int32_t x = rect.left; x < rect.right; ++x) {
            const std::uint32_t p = pixels[row + static_cast<std::size_t>(x)];
            *out++ = static_cast<std::uint8_t>(p >> 16);
            *out++ = static_cast<std::uint8_t>(p >> 8);
            *out++ = static_cast<std::uint8_t>(p);
            *out++ = 0xFF;
        }
    }
}

void CanvasPixels::copy_all(const FramebufferSurface& surface) {
    copy(surface, {0, 0, surface.width(), surface.height()});
}

}  // namespace mokemoke::web

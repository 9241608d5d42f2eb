// A 32-bit top-down DIB section selected into a memory DC: pixels that our
// rasterizer writes directly (as a FramebufferSurface's memory) and that GDI
// can draw on, read and copy to a window.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

#include "core/raster/framebuffer_surface.h"

namespace mokemoke::win32 {

class DibSection final : public PixelMemory {
public:
    // Nullptr when GDI cannot make one of this size (sides of at least 1).
    static std::unique_ptr<DibSection> create(std::int32_t width, std::int32_t height);
    ~DibSection() override;
    DibSection(const DibSection&) = delete;
    DibSection& operator=(const DibSection&) = delete;

    // Rows of width() pixels, top row first, each 0x??RRGGBB: the layout
    // FramebufferSurface keeps.
    std::uint32_t* data() override { return bits_; }
    HDC dc() const { return dc_; }
    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }

private:
    DibSection(HDC dc, HBITMAP bitmap, HGDIOBJ previous, std::uint32_t* bits, std::int32_t width,
               std::int32_t height)
        : dc_(dc), bitmap_(bitmap), previous_(previous), bits_(bits), width_(width), height_(height) {}

    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
    std::uint32_t* bits_;
    std::int32_t width_, height_;
};

}  // namespace mokemoke::win32

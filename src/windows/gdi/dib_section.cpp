/*
 * Creates a memory DC and a 32-bit bitmap as a pair, releasing what it has made if a step fails;
 * the destructor undoes the steps in reverse.
 */
#include "windows/gdi/dib_section.h"

namespace mokemoke::win32 {

std::unique_ptr<DibSection> DibSection::create(std::int32_t width, std::int32_t height) {
    // A height of at least 1 also keeps -height below negative, without overflow.
    if (width < 1 || height < 1) return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down: row 0 first in memory
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return nullptr;
    void* bits = nullptr;
    // The bitmap owns the memory at bits, so DeleteObject frees both.
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) {
        if (bitmap) DeleteObject(bitmap);
        DeleteDC(dc);
        return nullptr;
    }
    HGDIOBJ previous = SelectObject(dc, bitmap);
    return std::unique_ptr<DibSection>(
        new DibSection(dc, bitmap, previous, static_cast<std::uint32_t*>(bits), width, height));
}

DibSection::~DibSection() {
    // GDI may still be drawing into the bitmap in a batch: finish that first.
    GdiFlush();
    // DeleteObject fails on a bitmap still selected into a DC.
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

}  // namespace mokemoke::win32

/*
 * Packs 32-bit pixels into the bytes of a 24-bit BMP, and has GDI turn a BMP file into 32-bit
 * pixels. The writing half only builds a string in memory, so putting it on disk is left to the
 * caller. The reading half answers each failure with nullopt and a line in `message`, and frees
 * its GDI handles on the way out.
 */
#include "windows/saver/bmp_file.h"

#include <windows.h>

#include "core/files/atomic_file.h"
#include "core/files/utf8_path.h"
#include "core/options/argument_text.h"

namespace mokemoke::win32 {
namespace {

// Low byte first, as BMP fields are stored; put32 relies on it for both halves, so 0x12345678
// comes out as 78 56 34 12.
void put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

}  // namespace

std::string bmp_bytes(const std::uint32_t* pixels, std::int32_t width, std::int32_t height, std::size_t stride) {
    // Width 5 takes 15 bytes, and (15 + 3) & ~3 makes that 16, one byte of padding; width 4 takes
    // 12 and gets none.
    const std::uint32_t row = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;  // rows padded to 4 bytes
    const std::uint32_t image = row * static_cast<std::uint32_t>(height);
    constexpr std::uint32_t headers = 14 + 40;
    std::string out;
    out.reserve(headers + image);
    out += "BM";
    put32(out, headers + image);
    put32(out, 0);
    put32(out, headers);
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(width));
    put32(out, static_cast<std::uint32_t>(height));  // positive: bottom-up
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);  // BI_RGB
    put32(out, image);
    put32(out, 2835);  // 72 dots an inch
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    // The last row goes out first, to match the positive height in the header. Each pixel is
    // stored blue, green, red, and its top byte is dropped.
    for (std::int32_t y = height - 1; y >= 0; --y) {
        const std::uint32_t* p = pixels + static_cast<std::size_t>(y) * stride;
        for (std::int32_t x = 0; x < width; ++x) {
            out += static_cast<char>(p[x] & 0xFF);
            out += static_cast<char>((p[x] >> 8) & 0xFF);
            out += static_cast<char>((p[x] >> 16) & 0xFF);
        }
        out.append(row - static_cast<std::uint32_t>(width) * 3, '\0');
    }
    return out;
}

std::optional<Background> read_bmp(const std::filesystem::path& path, std::string& message) {
    const std::string shown = in_single_quotes(utf8_text(path));
    // Looked at first, so that Windows is never handed a pipe or a device.
    std::string why;
    // Only the outcome of this read counts: the bytes are not used, since LoadImageW opens the
    // path itself.
    const auto contents = read_file(path, &why);
    if (!contents || !contents->exists) {
        message = "--background: cannot read " + shown + " (" + (contents ? "it is not there" : why) + ")";
        return std::nullopt;
    }
    const auto unusable = [&] {
        message = "--background: cannot read the image " + shown;
        return std::nullopt;
    };
    // LR_CREATEDIBSECTION keeps the file's own colours instead of converting them to the screen's
    // format. From here on the bitmap is ours, and every way out has to delete it.
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (!bitmap) return unusable();
    BITMAP shape{};
    GetObjectW(bitmap, sizeof shape, &shape);
    // As large as the render's surface may be.
    constexpr long long largest = 1LL << 28;
    // Tested before the pixels are allocated, and multiplied in 64 bits: 65536 x 65536 would wrap
    // to 0 in 32. A picture of 16384 x 16384 is exactly the limit and passes.
    if (shape.bmWidth <= 0 || shape.bmHeight <= 0 ||
        static_cast<long long>(shape.bmWidth) * shape.bmHeight > largest) {
        DeleteObject(bitmap);
        return unusable();
    }
    Background background;
    background.width = shape.bmWidth;
    background.height = shape.bmHeight;
    background.pixels.resize(static_cast<std::size_t>(shape.bmWidth) * static_cast<std::size_t>(shape.bmHeight));
    BITMAPINFO want{};
    want.bmiHeader.biSize = sizeof want.bmiHeader;
    want.bmiHeader.biWidth = shape.bmWidth;
    want.bmiHeader.biHeight = -shape.bmHeight;  // top row first
    want.bmiHeader.biPlanes = 1;
    want.bmiHeader.biBitCount = 32;
    want.bmiHeader.biCompression = BI_RGB;
    HDC dc = CreateCompatibleDC(nullptr);
    const int rows = GetDIBits(dc, bitmap, 0, static_cast<UINT>(shape.bmHeight), background.pixels.data(), &want,
                               DIB_RGB_COLORS);
    DeleteDC(dc);
    DeleteObject(bitmap);
    // GetDIBits returns the number of rows it copied, 0 on failure, so a picture read in part is
    // refused too.
    if (rows != shape.bmHeight) return unusable();
    return background;
}

}  // namespace mokemoke::win32

#include "windows/saver/bmp_file.h"

namespace mokemoke::win32 {
namespace {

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

}  // namespace mokemoke::win32

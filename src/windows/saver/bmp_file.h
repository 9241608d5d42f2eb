// The render's picture as a Windows bitmap file: 24 bits a pixel, rows
// bottom-up, as every viewer reads them.
#pragma once

#include <cstdint>
#include <string>

namespace mokemoke::win32 {

// The bytes of a BMP of width x height pixels from 0x??RRGGBB rows, top row
// first, `stride` pixels apart.
std::string bmp_bytes(const std::uint32_t* pixels, std::int32_t width, std::int32_t height, std::size_t stride);

}  // namespace mokemoke::win32

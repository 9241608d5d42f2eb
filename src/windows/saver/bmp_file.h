// The render's pictures as Windows bitmap files: the picture written with
// 24 bits a pixel, rows bottom-up, as every viewer reads them; a background
// read by Windows itself, in any form of BMP it reads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/render/render.h"

namespace mokemoke::win32 {

// The bytes of a BMP of width x height pixels from 0x??RRGGBB rows, top row
// first, `stride` pixels apart.
std::string bmp_bytes(const std::uint32_t* pixels, std::int32_t width, std::int32_t height, std::size_t stride);

// The BMP file at `path` as the render's background; nullopt, with the line
// to say in `message`, when it is no regular file, cannot be read or is no
// picture Windows reads.
std::optional<Background> read_bmp(const std::filesystem::path& path, std::string& message);

}  // namespace mokemoke::win32

// The headless render in the page: `ticks` whole ticks from `seed` on a
// black surface of the size, with the stored settings, as the Linux
// program's --render makes them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/render/render.h"

namespace mokemoke::web {

// The picture's bytes, R, G, B, A, row by row; or, when the stored settings
// file cannot be read, the line saying so. `background`: the picture to
// draw over, as --background gives it (none: black).
std::variant<std::vector<std::uint8_t>, std::string> render(std::uint64_t seed, std::int64_t ticks,
                                                             std::int32_t width, std::int32_t height,
                                                             std::optional<Background> background = std::nullopt);

}  // namespace mokemoke::web

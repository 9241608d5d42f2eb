#include "core/engine/preview_scale.h"


#include "core/numeric/numeric.h"

namespace mokemoke {

void scale_for_preview(RayStyle& style) {
    const std::int32_t width = style.pen_width;
    // Floor, not truncation, for a negative width from a hand-edited file.
    const std::int32_t tenth = width / 10 - ((width % 10 != 0 && width < 0) ? 1 : 0);
    style.pen_width = tenth + 1;
    style.speed = to_single(static_cast<double>(style.speed) / 10.0 + 1.0);
}

bool preview_sized(std::int64_t width, std::int64_t height, std::int64_t monitor_width,
                   std::int64_t monitor_height) {
    if (width <= 0 || height <= 0 || monitor_width <= 0 || monitor_height <= 0) return false;
    // Sides are X11's 16 bits, so the products stay far inside 64 bits.
    return width * height * 4 < monitor_width * monitor_height;
}

}  // namespace mokemoke

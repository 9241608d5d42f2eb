#include "engine/preview_scale.h"


#include "settings/numeric.h"

namespace mokemoke {

void scale_for_preview(RayStyle& style) {
    const std::int32_t width = style.pen_width;
    // Floor, not truncation, for a negative width from a hand-edited file.
    const std::int32_t tenth = width / 10 - ((width % 10 != 0 && width < 0) ? 1 : 0);
    style.pen_width = tenth + 1;
    style.speed = to_single(static_cast<double>(style.speed) / 10.0 + 1.0);
}

}  // namespace mokemoke

// The headless render of the Qt program: the core's render, with a
// background in any format Qt reads and the picture in any format it writes.
#pragma once

#include "core/options/render_options.h"

namespace mokemoke::qt {

// Runs the render; 0 on success, 2 for a bad argument found late (an
// output whose extension names no format Qt writes, preset, settings file,
// background, trace), 1 when the output could not be written (then no
// picture is left at the output's name; an older one stays as it was).
int run_render(const RenderOptions& options);

}  // namespace mokemoke::qt

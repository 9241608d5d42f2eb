// The headless render of the .scr: the core's render, the picture written
// as a BMP file.
#pragma once

#include "core/options/render_options.h"

namespace mokemoke::win32 {

// 0 on success, 2 for an argument found unusable late (the picture format,
// the settings file, a preset, --background, the trace's file), 1 when the
// picture or the trace could not be written (then no picture is left at its
// name; an older file stays as it was).
int run_render(const RenderOptions& options);

}  // namespace mokemoke::win32

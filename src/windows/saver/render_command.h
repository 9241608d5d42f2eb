// The headless render of the .scr: the same options and the same ray as the
// Linux program's --render, the picture written as a BMP file.
#pragma once

#include "core/options/render_options.h"

namespace mokemoke::win32 {

// 0 on success, 2 for an argument found unusable late (the picture format,
// the settings file, a preset), 1 when the picture could not be written
// (then nothing is left at its name; an older file stays as it was).
int run_render(const RenderOptions& options);

}  // namespace mokemoke::win32

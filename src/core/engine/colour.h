// The colour fade, the nine colour schemes that choose its targets, and the
// pen colour of each step.
#pragma once

#include <cstdint>

#include "core/engine/ray_state.h"

namespace mokemoke {

struct Rgb {
    double red = 0.0, green = 0.0, blue = 0.0;
};

// The hue wheel 0..1535 in six segments of 256; low is the value of a
// channel that is off, and no channel ends below it. Returns false and
// leaves out alone for a hue outside the wheel.
bool hue_to_rgb(std::int32_t hue, double low, Rgb& out);

// Pales one channel toward white: p 0 leaves it, p 255 gives 255.
double pale(double v, double p);

// 0x00BBGGRR from three channels, each rounded to even and capped to
// 0..255 (below 0 counts as 0).
Colour rgb(double red, double green, double blue);

// Walker step 5: the fade, and every so often a new target.
void update_color(Ray& ray);

// Walker step 9: the step's pen colour from the fade and, for the schemes
// that use it, the sample taken ahead (in walker.pen_color).
void set_pen_color(Ray& ray);

}  // namespace mokemoke

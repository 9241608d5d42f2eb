// The ray's state, split by lifetime. SharedRayState lives as long as the
// process: the drawing area, the head, the turn rate and the colour fade
// carry over when a saver window is made afresh. WalkerState belongs to one
// saver window: its load step makes it, and it dies with the window.
#pragma once

#include <cstdint>
#include <vector>

#include "core/raster/draw_surface.h"
#include "core/engine/random_source.h"
#include "core/settings/ray_style.h"

namespace mokemoke {

struct SharedRayState {
    // Drawing area in pixels; left and top stay 0.
    float area_left = 0.0f;
    float area_top = 0.0f;
    float area_width = 0.0f;
    float area_height = 0.0f;

    // The ray's head, pixels.
    float head_x = 0.0f;
    float head_y = 0.0f;

    // Heading change of each fired turn step; not reset by a new window.
    float turn_rate = 0.0f;

    // Colour fade: current colour, target and per-step increment, 0..255.
    double fade_red = 0.0, fade_green = 0.0, fade_blue = 0.0;
    double target_red = 0.0, target_green = 0.0, target_blue = 0.0;
    double fade_step_red = 0.0, fade_step_green = 0.0, fade_step_blue = 0.0;

    // Hue velocity of the wandering scheme; the fixed-hue scheme keeps its
    // random paleness here too.
    float hue_velocity = 0.0f;
};

struct WalkerState {
    float heading = 0.0f;        // radians, 0 right, clockwise on screen
    float current_speed = 0.0f;  // pixels per step
    float speed_delta = 0.0f;
    float width_delta = 0.0f;
    Colour pen_color = 0;  // the sample ahead, then the step's pen colour
    PenSpec pen_spec{};
    PenHandle pen = 0;

    // Trail rings, all the same size, never resized while the window lives.
    std::vector<std::int32_t> trail_x, trail_y, trail_width;
    std::int32_t trail_slot = 0;
    std::int32_t next_slot = 0;
    std::int32_t linked = 0;
    float bead_progress = 0.0f;

    // Colour state that every new window starts afresh.
    float rainbow_hue = 0.0f;
    float wander_hue = 0.0f;
    double color_interval = 0.0;
    std::int32_t color_counter = 1;
};

// Everything one step works on. The style is the live parameter record: the
// dialog may change it between ticks, and the width walk writes pen_width.
struct Ray {
    RayStyle& style;
    SharedRayState& shared;
    WalkerState& walker;
    DrawSurface& surface;
    RandomSource& random;
};

}  // namespace mokemoke

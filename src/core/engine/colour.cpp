#include "core/engine/colour.h"

#include <cmath>
#include <cstdlib>

#include "core/numeric/numeric.h"

namespace mokemoke {
namespace {

constexpr double full = 255.0;

std::int32_t channel_byte(double v) {
    const std::int32_t c = round_to_long(v);
    if (c < 0) return 0;  // only values outside the dialog's ranges get here
    if (c > 255) return 255;
    return c;
}

void pale_target(SharedRayState& shared, double p) {
    shared.target_red = pale(shared.target_red, p);
    shared.target_green = pale(shared.target_green, p);
    shared.target_blue = pale(shared.target_blue, p);
}

// A hue that has no row leaves the target as it was.
void hue_target(SharedRayState& shared, std::int32_t hue, double low) {
    Rgb c;
    if (!hue_to_rgb(hue, low, c)) return;
    shared.target_red = c.red;
    shared.target_green = c.green;
    shared.target_blue = c.blue;
}

double random_channel(Ray& ray) {
    const double pastel = ray.style.pastel;
    return ray.random.random() * (full - pastel) + pastel;
}

void random_target(Ray& ray) {
    // Three draws, red first.
    ray.shared.target_red = random_channel(ray);
    ray.shared.target_green = random_channel(ray);
    ray.shared.target_blue = random_channel(ray);
}

void rainbow_target(Ray& ray) {
    WalkerState& w = ray.walker;
    w.rainbow_hue = to_single(w.rainbow_hue + ray.style.rainbow_speed / 100.0);
    if (w.rainbow_hue > 1535.0f) w.rainbow_hue = 0.0f;
    hue_target(ray.shared, round_to_long(std::floor(w.rainbow_hue)), 0.0);
    pale_target(ray.shared, ray.style.pastel);
}

void fixed_hue_target(Ray& ray) {
    SharedRayState& s = ray.shared;
    hue_target(s, round_to_long(ray.walker.wander_hue), 1.0);
    pale_target(s, ray.style.pastel);
    s.hue_velocity = to_single(ray.random.random() * 256.0);
    pale_target(s, s.hue_velocity);
}

void flashing_target(Ray& ray) {
    SharedRayState& s = ray.shared;
    if (s.target_red != 1.0) {
        s.target_red = s.target_green = s.target_blue = 1.0;
    } else {
        random_target(ray);
    }
}

void wandering_target(Ray& ray) {
    SharedRayState& s = ray.shared;
    WalkerState& w = ray.walker;
    if (ray.random.random() < 0.6) {
        s.hue_velocity = to_single(s.hue_velocity + (ray.random.random() - 0.5) / 10.0);
        if (s.hue_velocity < -1.0f) s.hue_velocity = -1.0f;
        if (s.hue_velocity > 1.0f) s.hue_velocity = 1.0f;
        w.wander_hue = to_single(w.wander_hue + static_cast<double>(s.hue_velocity));
    }
    // C++'s remainder takes the dividend's sign; abs then reflects below 0.
    const std::int32_t hue = std::abs(round_to_long(w.wander_hue) % 1536);
    w.wander_hue = static_cast<float>(hue);
    hue_target(s, hue, 0.0);
    pale_target(s, ray.style.pastel);
}

void palette_target(Ray& ray) {
    static constexpr Rgb palette[4] = {
        {8.0, 91.0, 1.0}, {77.0, 48.0, 19.0}, {139.0, 122.0, 76.0}, {10.0, 10.0, 10.0}};
    const int k = static_cast<int>(std::floor(ray.random.random() * 4.0));
    const Rgb& c = palette[k];
    ray.shared.target_red = c.red;
    ray.shared.target_green = c.green;
    ray.shared.target_blue = c.blue;
}

void new_target(Ray& ray) {
    switch (ray.style.color_scheme) {
    case 0: rainbow_target(ray); break;
    case 1: random_target(ray); break;
    case 2: {
        const double v = random_channel(ray);
        ray.shared.target_red = ray.shared.target_green = ray.shared.target_blue = v;
        break;
    }
    case 3: fixed_hue_target(ray); break;
    case 4: flashing_target(ray); break;
    case 5: wandering_target(ray); break;
    case 6: break;  // the pen takes the sampled colour instead
    case 7: rainbow_target(ray); break;
    case 8: palette_target(ray); break;
    default: break;
    }
}

}  // namespace

bool hue_to_rgb(std::int32_t hue, double low, Rgb& out) {
    if (hue < 0 || hue > 1535) return false;
    const double f = hue % 256;
    switch (hue / 256) {
    case 0: out = {full, f, low}; break;
    case 1: out = {full - f, full, low}; break;
    case 2: out = {low, full, f}; break;
    case 3: out = {low, full - f, full}; break;
    case 4: out = {f, low, full}; break;
    default: out = {full, low, full - f}; break;
    }
    // low is the floor of every channel: at the hue where a rising or
    // falling channel is at 0 it is off too (scheme 3's hue 0 is (255, 1, 1)).
    if (out.red < low) out.red = low;
    if (out.green < low) out.green = low;
    if (out.blue < low) out.blue = low;
    return true;
}

double pale(double v, double p) { return v + (full - v) * p / full; }

Colour rgb(double red, double green, double blue) {
    return static_cast<Colour>(channel_byte(red)) +
           256u * static_cast<Colour>(channel_byte(green)) +
           65536u * static_cast<Colour>(channel_byte(blue));
}

void update_color(Ray& ray) {
    SharedRayState& s = ray.shared;
    WalkerState& w = ray.walker;
    if (w.color_interval < w.color_counter) {
        w.color_counter = 1;
        w.color_interval =
            ray.random.random() * static_cast<double>(ray.style.color_slowness) +
            static_cast<double>(ray.style.color_random);
        new_target(ray);
        // An interval below 1 (a colour_random below 1 from a hand-edited
        // file) reaches the target in this step: no division by zero, and
        // no fade that runs away from its target.
        const double steps = w.color_interval >= 1.0 ? w.color_interval : 1.0;
        s.fade_step_red = (s.target_red - s.fade_red) / steps;
        s.fade_step_green = (s.target_green - s.fade_green) / steps;
        s.fade_step_blue = (s.target_blue - s.fade_blue) / steps;
    }
    s.fade_red += s.fade_step_red;
    s.fade_green += s.fade_step_green;
    s.fade_blue += s.fade_step_blue;
    // A huge interval from a hand-edited file must not overflow the count.
    if (w.color_counter < 0x7FFFFFFF) w.color_counter += 1;
}

void set_pen_color(Ray& ray) {
    const SharedRayState& s = ray.shared;
    const Colour sample = ray.walker.pen_color;
    switch (ray.style.color_scheme) {
    case 6:
        // An inside sample is a colour already; one from outside the
        // surface (all bits set) keeps only its colour bits and draws white.
        ray.walker.pen_color = sample & 0x00FFFFFFu;
        break;
    case 7: {
        const double sr = sample & 255u;
        const double sg = (sample >> 8) & 255u;
        const double sb = (sample >> 16) & 255u;
        ray.walker.pen_color = rgb(round_to_long((s.fade_red + sr) / 2.0),
                                   round_to_long((s.fade_green + sg) / 2.0),
                                   round_to_long((s.fade_blue + sb) / 2.0));
        break;
    }
    default:
        ray.walker.pen_color = rgb(s.fade_red, s.fade_green, s.fade_blue);
        break;
    }
}

}  // namespace mokemoke

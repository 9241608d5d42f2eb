#include "core/engine/ray_walker.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/engine/colour.h"
#include "core/engine/edge.h"
#include "core/numeric/numeric.h"
#include "core/engine/trail.h"
#include "core/engine/trail_rings.h"

namespace mokemoke {
namespace {

// The program's full turn; the heading wraps by this, not by 2 pi.
constexpr double full_turn = 6.283;
// The same constant compared against a Single.
constexpr float full_turn_single = static_cast<float>(full_turn);
// The initial heading is drawn over this range.
constexpr double initial_turn = 6.28;

// The most steps one tick runs, 64 times the dialog's top value, so that a
// hostile steps_per_tick cannot freeze the window for minutes.
constexpr std::int32_t max_steps_per_tick = 65'536;

// Every walked Single goes through here: a value that would become NaN or
// infinite (a zero divisor, an overflowing sum from a hostile record) is not
// stored, and the Single keeps what it had. Within the dialog's ranges every
// value is finite, so this never changes a sane run.
void store_finite(float& target, double value) {
    const float v = to_single(value);
    if (std::isfinite(v)) target = v;
}

// delta += (random() - 0.5) / divisor, bounded to +-limit. The draw is made
// even when the divisor is 0, so that the order of draws does not depend on
// the record; the delta then stays as it was.
void walk_delta(float& delta, float draw, float divisor, float limit) {
    if (divisor != 0.0f) store_finite(delta, delta + (static_cast<double>(draw) - 0.5) / divisor);
    if (delta < -limit) delta = -limit;
    if (delta > limit) delta = limit;
}

void speed_walk(Ray& ray) {
    const RayStyle& s = ray.style;
    WalkerState& w = ray.walker;
    if (!(ray.random.random() < s.speed_change_chance)) return;
    walk_delta(w.speed_delta, ray.random.random(), s.speed_change_divisor, s.speed_change_max);
    store_finite(w.current_speed, static_cast<double>(w.current_speed) + w.speed_delta);
    const double low = s.speed_min / 32.0;
    const double high = s.speed_max / 32.0;
    if (w.current_speed < low) {
        w.current_speed = to_single(low);
        w.speed_delta = 0.0f;
    }
    if (w.current_speed > high) {
        w.current_speed = to_single(high);
        w.speed_delta = 0.0f;
    }
}

void turn_walk(Ray& ray) {
    const RayStyle& s = ray.style;
    WalkerState& w = ray.walker;
    float& rate = ray.shared.turn_rate;
    if (!(ray.random.random() < s.turn_chance)) return;
    const float draw = ray.random.random();
    if (s.turn_divisor != 0.0f)
        store_finite(rate, rate + (static_cast<double>(draw) - 0.5) / s.turn_divisor);
    if (rate < -s.max_turn) store_finite(rate, -static_cast<double>(s.max_turn) * s.keep_spinning);
    if (rate > s.max_turn) store_finite(rate, static_cast<double>(s.max_turn) * s.keep_spinning);
    if (s.crisp_turn == 1 && std::fabs(rate) < 1.0f) rate = to_single(rate * 2.0);
    store_finite(w.heading, static_cast<double>(w.heading) + rate);
    if (w.heading < 0.0f) store_finite(w.heading, w.heading + full_turn);
    if (w.heading > full_turn_single) store_finite(w.heading, w.heading - full_turn);
}

void width_walk(Ray& ray) {
    RayStyle& s = ray.style;
    WalkerState& w = ray.walker;
    if (ray.random.random() < s.width_change_chance) {
        walk_delta(w.width_delta, ray.random.random(), s.width_change_divisor, s.width_change_max);
        s.pen_width = round_to_long(static_cast<double>(s.pen_width) + w.width_delta);
        if (s.pen_width < s.width_min) {
            s.pen_width = s.width_min;
            w.width_delta = 0.5f;
        }
        if (s.pen_width > s.width_max) {
            s.pen_width = s.width_max;
            w.width_delta = -0.5f;
        }
    }
    // In every step, so that a width set from the dialog is drawn at once.
    w.pen_spec.width = s.pen_width;
}

// The heading's direction, worked out once for the sample and the move.
struct Direction {
    double cos, sin;
};

void sample_ahead(Ray& ray, Direction d) {
    const SharedRayState& sh = ray.shared;
    const double reach = static_cast<double>(ray.style.pen_width) + 1.0;
    ray.walker.pen_color = ray.surface.get_pixel(round_to_long(sh.head_x + d.cos * reach),
                                                 round_to_long(sh.head_y + d.sin * reach));
}

void move(Ray& ray, Direction d) {
    SharedRayState& sh = ray.shared;
    const double speed = ray.walker.current_speed;
    sh.head_x = to_single(sh.head_x + d.cos * speed);
    sh.head_y = to_single(sh.head_y + d.sin * speed);
}

// One pixel toward the centre. With the head exactly on the centre (d = 0)
// there is no direction to pull in, and the head stays where it is.
void gravity(Ray& ray) {
    SharedRayState& sh = ray.shared;
    const double cx = sh.area_width / 2.0;
    const double cy = sh.area_height / 2.0;
    const double dx = cx - sh.head_x;
    const double dy = cy - sh.head_y;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (!(d > 0.0) || !std::isfinite(d)) return;
    sh.head_x = to_single(sh.head_x + dx / d);
    sh.head_y = to_single(sh.head_y + dy / d);
}

// A head that is not finite after the move (a hostile speed, or an edge
// margin that overflowed) must not reach the rings or the rasterizer: it is
// put at the centre of the area and starts a new stroke, as when the edge
// recentres it.
void keep_head_finite(Ray& ray) {
    SharedRayState& sh = ray.shared;
    if (std::isfinite(sh.head_x) && std::isfinite(sh.head_y)) return;
    const float cx = to_single(sh.area_width / 2.0);
    const float cy = to_single(sh.area_height / 2.0);
    sh.head_x = std::isfinite(cx) ? cx : 0.0f;
    sh.head_y = std::isfinite(cy) ? cy : 0.0f;
    ray.walker.linked = 0;
}

void record(Ray& ray) {
    WalkerState& w = ray.walker;
    const auto slot = static_cast<std::size_t>(w.trail_slot);
    w.trail_x[slot] = round_to_long(ray.shared.head_x);
    w.trail_y[slot] = round_to_long(ray.shared.head_y);
    w.trail_width[slot] = w.linked == 1 ? ray.style.pen_width : 0;
    w.trail_slot = w.next_slot;
    w.linked = 1;
}

}  // namespace

WalkerState create_walker(const RayStyle& style, SharedRayState& /*shared*/, DrawSurface& surface,
                          RandomSource& random) {
    WalkerState w;
    surface.set_raster_mode(style.draw_mode);
    // A speed that is not a finite number leaves the ray standing.
    store_finite(w.current_speed, style.speed / 32.0);
    w.rainbow_hue = static_cast<float>(style.start_hue);
    w.wander_hue = static_cast<float>(style.start_hue);
    w.heading = to_single(random.random() * initial_turn);
    w.color_counter = 1;
    w.color_interval = 0.0;
    make_rings(w, style.trail_length);
    w.pen_spec.width = style.pen_width;
    return w;
}

void ray_step(Ray& ray, std::int32_t i) {
    WalkerState& w = ray.walker;
    const std::int32_t n = ring_length(ray);
    // Rings that were never made (a walker not made by create_walker).
    if (n < 1) return;
    // The dialog may have shortened trail_length since the last step.
    if (w.trail_slot < 0 || w.trail_slot >= n) w.trail_slot = ((w.trail_slot % n) + n) % n;

    speed_walk(ray);                                        // 1
    turn_walk(ray);                                         // 2
    width_walk(ray);                                        // 3
    apply_edge(ray);                                        // 4
    update_color(ray);                                      // 5
    const double h = w.heading;
    const Direction ahead{std::cos(h), std::sin(h)};
    sample_ahead(ray, ahead);                               // 6
    move(ray, ahead);                                       // 7
    if (ray.style.gravity == 1) gravity(ray);               // 8
    keep_head_finite(ray);
    set_pen_color(ray);                                     // 9

    w.pen_spec.colour = w.pen_color;                        // 10
    w.pen = ray.surface.create_pen(w.pen_spec);
    ray.surface.select_pen(w.pen);

    // 11: 1000 times the step length in pen widths. A zero width or speed
    // gives no finite figure, and the progress then stays as it was.
    store_finite(w.bead_progress,
                 w.bead_progress + 1000.0 / (static_cast<double>(ray.style.pen_width) /
                                             static_cast<double>(w.current_speed)));

    draw_join(ray, i);                                      // 12
    w.next_slot = (w.trail_slot + 1) % n;                   // 13
    if (ray.style.leave_painted == 0) erase_oldest(ray);    // 14
    ray.surface.delete_pen(w.pen);                          // 15
    w.pen = 0;
    record(ray);                                            // 16
}

std::int32_t tick_steps(const RayStyle& style) {
    return std::min(style.steps_per_tick, max_steps_per_tick);
}

}  // namespace mokemoke

#include "core/engine/edge.h"

#include "core/numeric/numeric.h"

namespace mokemoke {
namespace {

// 3 pi and 2 pi as the program writes them: subtracting the heading from
// them mirrors the horizontal and the vertical direction of travel.
constexpr double mirror_horizontal = 9.424;
constexpr double mirror_vertical = 6.283;

enum class Side { left, top, right, bottom };

// The four strict tests with margin m, in the order left, top, right,
// bottom. Each test sees what the earlier ones did to the head, so a head
// beyond a corner is handled by both of its tests. m stays in double: each
// edge plus or minus m is one expression, rounded once to a Single.
template <typename Act>
void each_side_beyond(Ray& ray, double m, Act act) {
    SharedRayState& sh = ray.shared;
    if (to_single(static_cast<double>(sh.area_left) - m) > sh.head_x) act(Side::left);
    if (to_single(static_cast<double>(sh.area_top) - m) > sh.head_y) act(Side::top);
    if (sh.head_x > to_single(static_cast<double>(sh.area_width) + m)) act(Side::right);
    if (sh.head_y > to_single(static_cast<double>(sh.area_height) + m)) act(Side::bottom);
}

}  // namespace

void apply_edge(Ray& ray) {
    SharedRayState& sh = ray.shared;
    WalkerState& w = ray.walker;
    const double m = static_cast<double>(w.current_speed) + static_cast<double>(ray.style.pen_width);

    switch (ray.style.edge_mode) {
    case 0:  // wrap: reappear just beyond the opposite edge
        each_side_beyond(ray, m, [&](Side side) {
            switch (side) {
            case Side::left: sh.head_x = to_single(static_cast<double>(sh.area_width) + m); break;
            case Side::top: sh.head_y = to_single(static_cast<double>(sh.area_height) + m); break;
            case Side::right: sh.head_x = to_single(static_cast<double>(sh.area_left) - m); break;
            case Side::bottom: sh.head_y = to_single(static_cast<double>(sh.area_top) - m); break;
            }
            w.linked = 0;
        });
        break;
    case 1:  // reflect at the edge itself; the stroke goes on
        if (sh.area_left > sh.head_x) {
            sh.head_x = sh.area_left;
            w.heading = to_single(mirror_horizontal - w.heading);
        }
        if (sh.area_top > sh.head_y) {
            sh.head_y = sh.area_top;
            w.heading = to_single(mirror_vertical - w.heading);
        }
        if (sh.head_x > sh.area_width) {
            sh.head_x = sh.area_width;
            w.heading = to_single(mirror_horizontal - w.heading);
        }
        if (sh.head_y > sh.area_height) {
            sh.head_y = sh.area_height;
            w.heading = to_single(mirror_vertical - w.heading);
        }
        break;
    case 2:  // back to the centre, heading kept
        each_side_beyond(ray, m, [&](Side) {
            sh.head_x = to_single(sh.area_width / 2.0);
            sh.head_y = to_single(sh.area_height / 2.0);
            w.linked = 0;
        });
        break;
    case 3:  // a random place, x drawn first
        each_side_beyond(ray, m, [&](Side) {
            sh.head_x = to_single(static_cast<double>(sh.area_width) * ray.random.random());
            sh.head_y = to_single(static_cast<double>(sh.area_height) * ray.random.random());
            w.linked = 0;
        });
        break;
    default:  // the ray may leave the area for good
        break;
    }
}

}  // namespace mokemoke

// The joins between trail points and the erasing of the oldest join, in the
// untransformed position and in up to three mirrored copies.
#include "core/engine/trail.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/engine/trail_rings.h"
#include "core/numeric/numeric.h"

namespace mokemoke {
namespace {

// A point of one copy in real pixels, before any rounding.
struct RealPoint {
    double x = 0.0;
    double y = 0.0;
};

// One symmetric copy: which axes it flips, and the flag that enables it.
struct Copy {
    std::int32_t RayStyle::*flag;
    bool flip_x;  // x becomes W - x
    bool flip_y;  // y becomes H - y
};

// The drawing order of the copies is part of the picture: with a raster mode
// such as exclusive-or, overlapping copies depend on it.
constexpr std::array<Copy, 4> copies{{
    {&RayStyle::draw_original, false, false},
    {&RayStyle::mirror_origin, true, true},
    {&RayStyle::mirror_x, false, true},
    {&RayStyle::mirror_y, true, false},
}};

RealPoint transform(const Ray& ray, const Copy& copy, double x, double y) {
    return {copy.flip_x ? static_cast<double>(ray.shared.area_width) - x : x,
            copy.flip_y ? static_cast<double>(ray.shared.area_height) - y : y};
}

// The ring length that is safe to index all three rings with. ring_length
// already keeps within the rings the walker was given; the minimum over the
// three sizes guards against rings that were set up unevenly. 0 means there
// is no ring to read.
std::int32_t safe_length(const Ray& ray) {
    const WalkerState& w = ray.walker;
    const std::size_t smallest =
        std::min({w.trail_x.size(), w.trail_y.size(), w.trail_width.size()});
    if (smallest == 0) return 0;
    const std::int64_t len = std::min<std::int64_t>(ring_length(ray), static_cast<std::int64_t>(smallest));
    return len < 1 ? 0 : static_cast<std::int32_t>(len);
}

// A slot index brought into 0..len-1. A stale slot (the length shrank since
// it was set) or a hostile one still lands inside the rings.
std::size_t wrap_slot(std::int64_t slot, std::int32_t len) {
    std::int64_t r = slot % len;
    if (r < 0) r += len;
    return static_cast<std::size_t>(r);
}

// The point recorded by the step before: (trail_slot + len - 1) mod len.
std::size_t previous_slot(const WalkerState& w, std::int32_t len) {
    return wrap_slot(static_cast<std::int64_t>(wrap_slot(w.trail_slot, len)) + len - 1, len);
}

RealPoint ring_point(const WalkerState& w, std::size_t slot) {
    return {static_cast<double>(w.trail_x[slot]), static_cast<double>(w.trail_y[slot])};
}

void move_to(DrawSurface& surface, RealPoint p) {
    surface.move_to(round_to_long(p.x), round_to_long(p.y));
}

void line_to(DrawSurface& surface, RealPoint p) {
    surface.line_to(round_to_long(p.x), round_to_long(p.y));
}

// A segment from a point to itself: a round dot of the pen's width.
void dot(DrawSurface& surface, RealPoint p) {
    const std::int32_t x = round_to_long(p.x);
    const std::int32_t y = round_to_long(p.y);
    surface.move_to(x, y);
    surface.line_to(x, y);
}

// Calls draw(copy) for every copy whose flag is exactly 1, in order.
template <typename Draw>
void for_each_copy(const Ray& ray, Draw draw) {
    for (const Copy& copy : copies)
        if (ray.style.*copy.flag == 1) draw(copy);
}

}  // namespace

void draw_join(Ray& ray, std::int32_t i) {
    WalkerState& w = ray.walker;
    DrawSurface& surface = ray.surface;
    const double head_x = ray.shared.head_x;
    const double head_y = ray.shared.head_y;

    switch (ray.style.join_style) {
    case 0: {  // line from the previous point to the head
        const std::int32_t len = safe_length(ray);
        if (w.linked != 1 || len == 0) return;
        const RealPoint from = ring_point(w, previous_slot(w, len));
        for_each_copy(ray, [&](const Copy& c) {
            move_to(surface, transform(ray, c, from.x, from.y));
            line_to(surface, transform(ray, c, head_x, head_y));
        });
        return;
    }
    case 1:  // polka dots on steps 1, 7, 13, ... of each tick
        if (i % 6 == 1) {
            if (w.linked == 1)
                for_each_copy(ray, [&](const Copy& c) { dot(surface, transform(ray, c, head_x, head_y)); });
        } else {
            w.linked = 0;
        }
        return;
    case 2:  // beads about one pen width apart
        if (w.bead_progress >= 1000.0f) {
            if (w.linked == 1)
                for_each_copy(ray, [&](const Copy& c) { dot(surface, transform(ray, c, head_x, head_y)); });
            w.bead_progress = 0.0f;
        } else {
            w.linked = 0;
        }
        return;
    case 3: {  // boxes spanned by the previous point and the head
        const std::int32_t len = safe_length(ray);
        if (w.linked != 1 || len == 0) return;
        const RealPoint from = ring_point(w, previous_slot(w, len));
        for_each_copy(ray, [&](const Copy& c) {
            const RealPoint a = transform(ray, c, head_x, head_y);
            const RealPoint b = transform(ray, c, from.x, from.y);
            surface.box(a.x, a.y, b.x, b.y, w.pen_color);
        });
        return;
    }
    default:
        return;
    }
}

void erase_oldest(Ray& ray) {
    WalkerState& w = ray.walker;
    DrawSurface& surface = ray.surface;
    const RayStyle& style = ray.style;

    // Black whatever the pen colour: the tail is blackened, not restored.
    surface.set_raster_mode(1);

    const std::int32_t len = safe_length(ray);
    if (len != 0) {
        const std::size_t oldest = wrap_slot(w.trail_slot, len);
        const std::size_t second = wrap_slot(w.next_slot, len);
        const std::int32_t width = w.trail_width[second];
        if (width != 0) {
            const RealPoint from = ring_point(w, second);
            const RealPoint to = ring_point(w, oldest);
            const std::int32_t join_style = style.join_style;
            if (join_style >= 0 && join_style <= 2) {
                // The join is erased with the width it was drawn with; the
                // walker releases whichever pen is current at the end.
                surface.delete_pen(w.pen);
                w.pen_spec.width = width;
                w.pen = surface.create_pen(w.pen_spec);
                surface.select_pen(w.pen);
                for_each_copy(ray, [&](const Copy& c) {
                    if (join_style == 0) {
                        move_to(surface, transform(ray, c, from.x, from.y));
                        line_to(surface, transform(ray, c, to.x, to.y));
                    } else {
                        dot(surface, transform(ray, c, from.x, from.y));
                    }
                });
            } else if (join_style == 3) {
                for_each_copy(ray, [&](const Copy& c) {
                    const RealPoint a = transform(ray, c, from.x, from.y);
                    const RealPoint b = transform(ray, c, to.x, to.y);
                    surface.box(a.x, a.y, b.x, b.y, 0);
                });
            }
        }
    }

    surface.set_raster_mode(style.draw_mode);
    w.pen_spec.width = style.pen_width;
}

}  // namespace mokemoke

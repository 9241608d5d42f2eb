#include "platform/wide_line.h"

#include <algorithm>
#include <cmath>

namespace mokemoke {
namespace {

__extension__ typedef __int128 Wide;

// Far beyond any surface, near enough that sums never overflow.
constexpr std::int64_t far_away = std::int64_t{1} << 40;

std::int64_t floor_div(std::int64_t n, std::int64_t d) {  // d > 0
    std::int64_t q = n / d;
    if (n % d < 0) --q;
    return q;
}

// Largest t with t * t <= n, n >= 0.
std::int64_t isqrt(std::int64_t n) {
    auto t = static_cast<std::int64_t>(std::sqrt(static_cast<double>(n)));
    while (t > 0 && t * t > n) --t;
    while ((t + 1) * (t + 1) <= n) ++t;
    return t;
}

// The pen geometry rounds halves away from zero (here: up, v >= 0), unlike
// the rest of the program.
std::int64_t round_half_up(double v) {
    const double f = std::floor(v);
    return static_cast<std::int64_t>(v - f >= 0.5 ? f + 1 : f);
}

// ceil(x) on the line through (px, py) with direction (ux, uy), uy != 0,
// row by row downward, exactly: x - px = q + ... kept as a quotient and a
// remainder so that each row costs two additions.
class EdgeWalk {
public:
    EdgeWalk() = default;
    EdgeWalk(std::int64_t px, std::int64_t py, std::int64_t ux, std::int64_t uy, std::int64_t y) {
        if (uy < 0) {
            ux = -ux;
            uy = -uy;
        }
        const Wide num = Wide{y - py} * ux;
        Wide q = num / uy;
        Wide rem = num % uy;  // num = q * uy + rem, rem in (-uy, uy)
        if (rem > 0) {
            q += 1;
            rem -= uy;
        }
        q_ = q + px;
        r_ = static_cast<std::int64_t>(-rem);  // ceil value * uy - num, in [0, uy)
        a_ = floor_div(ux, uy);
        b_ = ux - a_ * uy;
        uy_ = uy;
    }
    std::int64_t value() const {
        return static_cast<std::int64_t>(std::clamp<Wide>(q_, -far_away, far_away));
    }
    void next_row() {
        q_ += a_;
        r_ -= b_;
        if (r_ < 0) {
            r_ += uy_;
            q_ += 1;
        }
    }

private:
    Wide q_ = 0;
    std::int64_t r_ = 0, a_ = 0, b_ = 0, uy_ = 1;
};

struct Interval {
    std::int64_t l = 0, r = 0;  // l <= x < r
};

}  // namespace

std::int64_t round_cap_inset(std::int64_t w, std::int64_t j) {
    // In doubled coordinates about the box centre, pixel i of row j sits at
    // (u, v) = (2i + 1 - w, 2j + 1 - w); it is in when u^2 + v^2 < w^2. The
    // widest |u| of the right parity gives the row's columns.
    const std::int64_t v = 2 * j + 1 - w;
    const std::int64_t room = w * w - v * v;  // > 0 for every row of the box
    std::int64_t s = isqrt(room - 1);
    if ((s ^ (w - 1)) & 1) --s;
    return (w - 1 - s) / 2;
}

const std::int32_t* RoundCaps::table(std::int32_t w) {
    if (w < 1 || w > largest_kept) return nullptr;
    if (tables_.empty()) tables_.resize(largest_kept + 1);
    auto& t = tables_[static_cast<std::size_t>(w)];
    if (t.empty()) {
        t.resize(static_cast<std::size_t>(w));
        for (std::int32_t j = 0; j < w; ++j) t[static_cast<std::size_t>(j)] = static_cast<std::int32_t>(round_cap_inset(w, j));
    }
    return t.data();
}

void wide_line_spans(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                     std::int32_t pen_width, const std::int32_t* insets, std::int32_t width,
                     std::int32_t height, std::vector<Span>& out) {
    if (width <= 0 || height <= 0) return;
    const std::int64_t w = std::max<std::int32_t>(pen_width, 1);
    const std::int64_t half = w / 2;
    const std::int64_t ax = x0, ay = y0, bx = x1, by = y1;
    const std::int64_t dx = bx - ax, dy = by - ay;
    const bool dot = dx == 0 && dy == 0;

    enum class Body { none, rect, slanted };
    Body body = dot ? Body::none : Body::rect;
    std::int64_t body_top = 0, body_bottom = 0, body_left = 0, body_right = 0;
    EdgeWalk edges[4];
    std::int64_t slant_reach = 0;  // how far the slanted body reaches past the end points in x
    // Slanted-body geometry, set up below and started at the first drawn row.
    std::int64_t qx[2] = {0, 0}, qy[2] = {0, 0}, ex = 0, ey = 0, q3x = 0, q3y = 0;

    if (dy == 0 && !dot) {
        body_top = ay - half;
        body_bottom = body_top + w;
        body_left = std::min(ax, bx);
        body_right = std::max(ax, bx);
    } else if (dx == 0 && !dot) {
        body_left = ax - half;
        body_right = body_left + w;
        body_top = std::min(ay, by);
        body_bottom = std::max(ay, by);
    } else if (!dot) {
        body = Body::slanted;
        const double len = std::sqrt(static_cast<double>(dx) * static_cast<double>(dx) +
                                     static_cast<double>(dy) * static_cast<double>(dy));
        const double cx = static_cast<double>(w) * static_cast<double>(dy < 0 ? -dy : dy) / len;
        const double cy = static_cast<double>(w) * static_cast<double>(dx < 0 ? -dx : dx) / len;
        const std::int64_t narrow_x = round_half_up(cx / 2), wide_x = round_half_up((cx + 1) / 2);
        const std::int64_t narrow_y = round_half_up(cy / 2), wide_y = round_half_up((cy + 1) / 2);
        // The narrow halves go to the top and left, like the caps' lean.
        std::int64_t s1x, s1y, s2x, s2y;  // the upper side and the lower side
        if ((dx > 0) == (dy > 0)) {
            s1x = wide_x, s1y = -narrow_y, s2x = -narrow_x, s2y = wide_y;
        } else {
            s1x = -narrow_x, s1y = -narrow_y, s2x = wide_x, s2y = wide_y;
        }
        qx[0] = ax + s1x, qy[0] = ay + s1y;  // corners on the upper side
        qx[1] = bx + s1x, qy[1] = by + s1y;
        q3x = ax + s2x, q3y = ay + s2y;
        ex = s2x - s1x, ey = s2y - s1y;  // ey >= 1: wide_y is at least 1
        body_top = std::min(ay, by) - narrow_y;
        body_bottom = std::max(ay, by) + wide_y;
        slant_reach = std::max(narrow_x, wide_x);
    }

    // Rows and columns the region can reach at all.
    std::int64_t top = std::min(ay, by) - half, bottom = std::max(ay, by) - half + w;
    std::int64_t left = std::min(ax, bx) - half, right = std::max(ax, bx) - half + w;
    if (body != Body::none) {
        top = std::min(top, body_top);
        bottom = std::max(bottom, body_bottom);
    }
    left = std::min(left, std::min(ax, bx) - slant_reach);
    right = std::max(right, std::max(ax, bx) + slant_reach + 1);
    top = std::max<std::int64_t>(top, 0);
    bottom = std::min<std::int64_t>(bottom, height);
    if (top >= bottom || right <= 0 || left >= width) return;

    const std::int64_t slant_first = std::max(top, body_top);
    if (body == Body::slanted && slant_first < std::min(bottom, body_bottom)) {
        edges[0] = EdgeWalk(qx[0], qy[0], dx, dy, slant_first);
        edges[1] = EdgeWalk(q3x, q3y, dx, dy, slant_first);
        edges[2] = EdgeWalk(qx[0], qy[0], ex, ey, slant_first);
        edges[3] = EdgeWalk(qx[1], qy[1], ex, ey, slant_first);
    }

    const auto cap_row = [&](std::int64_t px, std::int64_t py, std::int64_t y, Interval& iv) {
        const std::int64_t j = y - (py - half);
        if (j < 0 || j >= w) return false;
        const std::int64_t inset = insets ? insets[j] : round_cap_inset(w, j);
        iv = {px - half + inset, px - half + w - inset};
        return true;
    };

    for (std::int64_t y = top; y < bottom; ++y) {
        Interval parts[3];
        int n = 0;
        if (cap_row(ax, ay, y, parts[n])) ++n;
        if (!dot && cap_row(bx, by, y, parts[n])) ++n;
        if (body != Body::none && y >= body_top && y < body_bottom) {
            if (body == Body::rect) {
                parts[n++] = {body_left, body_right};
            } else {
                const std::int64_t d0 = edges[0].value(), d1 = edges[1].value();
                const std::int64_t e0 = edges[2].value(), e1 = edges[3].value();
                const std::int64_t l = std::max(std::min(d0, d1), std::min(e0, e1));
                const std::int64_t r = std::min(std::max(d0, d1), std::max(e0, e1));
                if (l < r) parts[n++] = {l, r};
                for (auto& e : edges) e.next_row();
            }
        }
        if (n == 0) continue;
        // Union of up to three intervals, each pixel once.
        std::sort(parts, parts + n, [](const Interval& a, const Interval& b) { return a.l < b.l; });
        Interval cur = parts[0];
        const auto emit = [&](const Interval& iv) {
            const std::int64_t l = std::max<std::int64_t>(iv.l, 0);
            const std::int64_t r = std::min<std::int64_t>(iv.r, width);
            if (l < r)
                out.push_back({static_cast<std::int32_t>(y), static_cast<std::int32_t>(l),
                               static_cast<std::int32_t>(r)});
        };
        for (int i = 1; i < n; ++i) {
            if (parts[i].l <= cur.r) {
                cur.r = std::max(cur.r, parts[i].r);
            } else {
                emit(cur);
                cur = parts[i];
            }
        }
        emit(cur);
    }
}

}  // namespace mokemoke

#include "core/raster/wide_line.h"

#include <algorithm>
#include <bit>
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

// The pen geometry rounds halves away from zero (here: up, v >= 0), unlike
// the rest of the program.
std::int64_t round_half_up(double v) {
    const auto f = static_cast<std::int64_t>(v);  // floor, as v >= 0; v - f is exact
    return v - static_cast<double>(f) >= 0.5 ? f + 1 : f;
}

// ceil(x) along an edge of the body, row by row downward, exactly: the
// value is kept as a quotient and a remainder so that each row costs two
// additions. Int is std::int64_t when coordinates are moderate, Wide else.
template <class Int>
class EdgeWalk {
public:
    // The edge leaves (xt, yt) in direction (ux, uy), uy > 0, with
    // ux = a * uy + b, 0 <= b < uy; the walk starts at row y >= yt.
    void start(std::int64_t xt, std::int64_t yt, std::int64_t ux, std::int64_t uy, std::int64_t a,
               std::int64_t b, std::int64_t y) {
        a_ = a;
        b_ = b;
        uy_ = uy;
        if (y == yt) {
            q_ = xt;
            r_ = 0;
            return;
        }
        const Int num = Int(y - yt) * ux;
        Int q = num / uy;
        Int rem = num % uy;  // num = q * uy + rem, rem in (-uy, uy)
        if (rem > 0) {
            q += 1;
            rem -= uy;
        }
        q_ = q + xt;
        r_ = static_cast<std::int64_t>(-rem);  // ceil * uy - num, in [0, uy)
    }
    std::int64_t value() const {
        if constexpr (sizeof(Int) > sizeof(std::int64_t))
            return static_cast<std::int64_t>(std::clamp<Int>(q_, -far_away, far_away));
        else
            return q_;
    }
    void next_row() {
        // Branch-free: the carry pattern of a slanted edge is unpredictable.
        r_ -= b_;
        const std::int64_t carry = r_ >> 63;  // -1 when r_ went negative
        r_ += uy_ & carry;
        q_ += a_ - carry;
    }

private:
    Int q_ = 0;
    std::int64_t r_ = 0, a_ = 0, b_ = 0, uy_ = 1;
};

// The body's two boundary chains: each runs from the top corner down two
// edges to the bottom corner, turning at its middle corner.
struct Chain {
    std::int64_t first_x, first_y;  // the top corner
    std::int64_t turn_x, turn_y;    // the middle corner
    std::int64_t ux[2], uy[2], a[2], b[2];  // the two edges' directions and steps
};

// Everything the row loop needs, made once per call.
struct Region {
    std::int64_t w = 0, half = 0;
    std::int64_t ax = 0, ay = 0, bx = 0, by = 0;
    bool two_caps = false;
    const std::int32_t* insets = nullptr;
    enum class Body { none, rect, slanted } body = Body::none;
    std::int64_t body_top = 0, body_bottom = 0;  // rows
    std::int64_t body_left = 0, body_right = 0;  // columns of a rect body
    Chain left, right;                            // edges of a slanted body
    std::int64_t top = 0, bottom = 0;             // rows to scan, on the surface
};

// An edge direction (ux, uy), uy > 0, with its whole and fractional step
// per row: ux = a * uy + b, 0 <= b < uy.
struct Direction {
    std::int64_t ux, uy, a, b;
    Direction(std::int64_t x, std::int64_t y) : ux(x), uy(y), a(floor_div(x, y)), b(x - a * y) {}
};

void set_edge(Chain& c, int i, const Direction& d) {
    c.ux[i] = d.ux;
    c.uy[i] = d.uy;
    c.a[i] = d.a;
    c.b[i] = d.b;
}

template <class Int>
void start_chain(const Chain& c, std::int64_t y, EdgeWalk<Int>& walk) {
    if (y < c.turn_y)
        walk.start(c.first_x, c.first_y, c.ux[0], c.uy[0], c.a[0], c.b[0], y);
    else
        walk.start(c.turn_x, c.turn_y, c.ux[1], c.uy[1], c.a[1], c.b[1], y);
}

struct Interval {
    std::int64_t l, r;  // l <= x < r
};

template <class Int>
void scan(const Region& g, std::int32_t width, std::vector<Span>& out) {
    EdgeWalk<Int> left, right;
    const bool slanted = g.body == Region::Body::slanted;
    const std::int64_t slant_first = std::max(g.top, g.body_top);
    if (slanted && slant_first < g.body_bottom) {
        start_chain(g.left, slant_first, left);
        start_chain(g.right, slant_first, right);
    }
    const std::int64_t cap0_top = g.ay - g.half, cap1_top = g.by - g.half;
    const std::int64_t cap0_left = g.ax - g.half, cap1_left = g.bx - g.half;
    const auto cap_rows = static_cast<std::uint64_t>(g.w);
    const std::uint64_t cap1_rows = g.two_caps ? cap_rows : 0;

    for (std::int64_t y = g.top; y < g.bottom; ++y) {
        Interval parts[3];
        int n = 0;
        // One unsigned comparison each for "row of this cap's box".
        if (const std::int64_t j = y - cap0_top; static_cast<std::uint64_t>(j) < cap_rows) {
            const std::int64_t inset = g.insets ? g.insets[j] : round_cap_inset(g.w, j);
            parts[n++] = {cap0_left + inset, cap0_left + g.w - inset};
        }
        if (const std::int64_t j = y - cap1_top; static_cast<std::uint64_t>(j) < cap1_rows) {
            const std::int64_t inset = g.insets ? g.insets[j] : round_cap_inset(g.w, j);
            parts[n++] = {cap1_left + inset, cap1_left + g.w - inset};
        }
        if (y >= g.body_top && y < g.body_bottom) {
            if (g.body == Region::Body::rect) {
                parts[n++] = {g.body_left, g.body_right};
            } else if (slanted) {
                if (y == g.left.turn_y) start_chain(g.left, y, left);
                if (y == g.right.turn_y) start_chain(g.right, y, right);
                const std::int64_t l = left.value(), r = right.value();
                if (l < r) parts[n++] = {l, r};
                left.next_row();
                right.next_row();
            }
        }
        if (n == 0) continue;
        const auto emit = [&](std::int64_t l, std::int64_t r) {
            l = std::max<std::int64_t>(l, 0);
            r = std::min<std::int64_t>(r, width);
            if (l < r)
                out.push_back({static_cast<std::int32_t>(y), static_cast<std::int32_t>(l),
                               static_cast<std::int32_t>(r)});
        };
        const auto meet = [](const Interval& a, const Interval& b) {
            return std::max(a.l, b.l) <= std::min(a.r, b.r);
        };
        // Nearly always the parts form one run: the body (added last) meets
        // both caps, or two parts meet.
        if (n == 1 || (n == 2 && meet(parts[0], parts[1])) ||
            (n == 3 && meet(parts[0], parts[2]) && meet(parts[1], parts[2]))) {
            std::int64_t l = parts[0].l, r = parts[0].r;
            for (int i = 1; i < n; ++i) {
                l = std::min(l, parts[i].l);
                r = std::max(r, parts[i].r);
            }
            emit(l, r);
            continue;
        }
        // Otherwise sort by left end and join those that overlap or touch.
        if (parts[1].l < parts[0].l) std::swap(parts[0], parts[1]);
        if (n == 3) {
            if (parts[2].l < parts[1].l) std::swap(parts[1], parts[2]);
            if (parts[1].l < parts[0].l) std::swap(parts[0], parts[1]);
        }
        std::int64_t l = parts[0].l, r = parts[0].r;
        for (int i = 1; i < n; ++i) {
            if (parts[i].l <= r) {
                r = std::max(r, parts[i].r);
            } else {
                emit(l, r);
                l = parts[i].l;
                r = parts[i].r;
            }
        }
        emit(l, r);
    }
}

}  // namespace

std::vector<std::int32_t> round_cap_rows(std::int32_t w) {
    std::vector<std::int32_t> rows(static_cast<std::size_t>(std::max(w, 1)));
    if (w < 2) return rows;
    // The integer ellipse tracer in its diameter form, a = b = w - 1: from
    // the middle row down, one pixel inward, one row down, or both, by the
    // sign of the error. Every row below the middle is reached before the
    // tracer passes the box's centre. With a = b every error term carries a
    // factor a^2, divided out here so that no width overflows.
    const std::int64_t a = w - 1, odd = a & 1, half = w / 2;
    constexpr std::int64_t sq = 8;
    std::int64_t dx = 4 * (1 - a), dy = 4 * (1 + odd);
    std::int64_t err = dx + dy + odd;
    std::int64_t x = 0, y = half;
    while (x <= half) {
        const std::int64_t e2 = 2 * err;
        if (e2 >= dx) {
            ++x;
            dx += sq;
            err += dx;
        }
        if (e2 <= dy) {
            ++y;
            dy += sq;
            err += dy;
            if (y < w) rows[static_cast<std::size_t>(y)] = static_cast<std::int32_t>(x);
        }
    }
    for (std::int64_t i = 0; i < half; ++i)
        rows[static_cast<std::size_t>(i)] = rows[static_cast<std::size_t>(w - 1 - i)];
    return rows;
}

std::int64_t round_cap_inset(std::int64_t w, std::int64_t j) {
    if (w < 2 || j < 0 || j >= w) return 0;
    const std::int64_t half = w / 2;
    if (j < half) j = w - 1 - j;
    if (j == half) return 0;
    // The tracer's error after x steps inward and k rows down is
    // G = 4 ((x + 1) (x + 1 - a) + (k + 1) (k + 1 + odd)) + odd, whatever
    // the order of the steps. It enters row k + 1 from the first x at which
    // a row step is due, 8 (x + 1) (x + 1 - a) <= d below, stepping inward
    // in the same move when an x step is due too.
    const Wide a = w - 1, odd = static_cast<Wide>((w - 1) & 1), k = j - half - 1;
    const Wide c = 4 * (k + 1) * (k + 1 + odd) + odd;
    const Wide d = 4 * (1 + odd + 2 * k) - 2 * c;
    const auto due = [&](Wide u) { return 8 * u * (u - a) <= d; };  // u = x + 1
    // u = (a - sqrt(a^2 + d / 2)) / 2 solves it; the square root in double
    // is off by far less than one, so a step or two settles it exactly.
    const double root = std::sqrt(std::max(0.0, static_cast<double>(2 * a * a + d) / 2.0));
    Wide u = std::max<Wide>(1, static_cast<Wide>((static_cast<double>(a) - root) / 2.0) - 1);
    while (!due(u)) ++u;
    while (u > 1 && due(u - 1)) --u;
    const Wide x = u - 1;
    const Wide g = 4 * ((x + 1) * (x + 1 - a)) + c;
    const bool inward = 2 * g >= 4 * (1 - a + 2 * x);
    return static_cast<std::int64_t>(x) + (inward ? 1 : 0);
}

const std::int32_t* RoundCaps::table(std::int32_t w) {
    if (w < 1 || w > largest_kept) return nullptr;
    if (tables_.empty()) tables_.resize(largest_kept + 1);
    auto& t = tables_[static_cast<std::size_t>(w)];
    if (t.empty()) t = round_cap_rows(w);
    return t.data();
}

void wide_line_spans(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                     std::int32_t pen_width, const std::int32_t* insets, std::int32_t width,
                     std::int32_t height, std::vector<Span>& out) {
    if (width <= 0 || height <= 0) return;
    Region g;
    g.w = std::max<std::int32_t>(pen_width, 1);
    g.half = g.w / 2;
    g.ax = x0, g.ay = y0, g.bx = x1, g.by = y1;
    g.insets = insets;
    const std::int64_t dx = g.bx - g.ax, dy = g.by - g.ay;
    g.two_caps = dx != 0 || dy != 0;
    std::int64_t slant_reach = 0;  // how far a slanted body reaches past the end points in x

    if (!g.two_caps) {
        g.body = Region::Body::none;
    } else if (dy == 0) {
        g.body = Region::Body::rect;
        g.body_top = g.ay - g.half;
        g.body_bottom = g.body_top + g.w;
        g.body_left = std::min(g.ax, g.bx);
        g.body_right = std::max(g.ax, g.bx);
    } else if (dx == 0) {
        g.body = Region::Body::rect;
        g.body_left = g.ax - g.half;
        g.body_right = g.body_left + g.w;
        g.body_top = std::min(g.ay, g.by);
        g.body_bottom = std::max(g.ay, g.by);
    } else {
        g.body = Region::Body::slanted;
        const double fdx = static_cast<double>(dx), fdy = static_cast<double>(dy);
        const double len = std::sqrt(fdx * fdx + fdy * fdy);
        const double fw = static_cast<double>(g.w);
        const double cx = fw * std::fabs(fdy) / len, cy = fw * std::fabs(fdx) / len;
        const std::int64_t narrow_x = round_half_up(cx / 2), wide_x = round_half_up((cx + 1) / 2);
        const std::int64_t narrow_y = round_half_up(cy / 2), wide_y = round_half_up((cy + 1) / 2);
        // s1 is the offset of the upper side, s2 of the lower side. Going
        // down-right (or up-left) the upper side takes both wide halves;
        // otherwise the narrow halves go to the top and left.
        std::int64_t s1x, s1y, s2x, s2y;
        if ((dx > 0) == (dy > 0)) {
            s1x = wide_x, s1y = -wide_y, s2x = -narrow_x, s2y = narrow_y;
        } else {
            s1x = -narrow_x, s1y = -narrow_y, s2x = wide_x, s2y = wide_y;
        }
        // Corners: the upper side's end points, then the lower side's. The
        // top corner is the upper side's higher end; from it one edge runs
        // along the segment (d, pointing down) and one across it (e = s2 - s1,
        // ey >= 1 as wide_y is at least 1).
        const std::int64_t ex = s2x - s1x, ey = s2y - s1y;
        const std::int64_t ddx = dy > 0 ? dx : -dx, ddy = dy > 0 ? dy : -dy;
        const std::int64_t tx = (dy > 0 ? g.ax : g.bx) + s1x, ty = (dy > 0 ? g.ay : g.by) + s1y;
        // The edge of smaller slope x/y starts the left chain.
        const bool along_is_left = Wide{ddx} * ey < Wide{ex} * ddy;
        Chain along, across;
        along.first_x = across.first_x = tx;
        along.first_y = across.first_y = ty;
        along.turn_x = tx + ddx, along.turn_y = ty + ddy;
        across.turn_x = tx + ex, across.turn_y = ty + ey;
        const Direction d(ddx, ddy), e(ex, ey);
        set_edge(along, 0, d);
        set_edge(along, 1, e);
        set_edge(across, 0, e);
        set_edge(across, 1, d);
        g.left = along_is_left ? along : across;
        g.right = along_is_left ? across : along;
        g.body_top = ty;
        g.body_bottom = ty + ddy + ey;
        slant_reach = std::max(narrow_x, wide_x);
    }

    // Rows and columns the region can reach at all.
    std::int64_t top = std::min(g.ay, g.by) - g.half, bottom = std::max(g.ay, g.by) - g.half + g.w;
    std::int64_t left = std::min(g.ax, g.bx) - g.half, right = std::max(g.ax, g.bx) - g.half + g.w;
    if (g.body != Region::Body::none) {
        top = std::min(top, g.body_top);
        bottom = std::max(bottom, g.body_bottom);
    }
    left = std::min(left, std::min(g.ax, g.bx) - slant_reach);
    right = std::max(right, std::max(g.ax, g.bx) + slant_reach + 1);
    g.top = std::max<std::int64_t>(top, 0);
    g.bottom = std::min<std::int64_t>(bottom, height);
    if (g.top >= g.bottom || right <= 0 || left >= width) return;

    // 64-bit edge arithmetic is exact while every coordinate, width and
    // product stays well inside its range; the far-off rest takes 128 bits.
    constexpr std::int64_t moderate = std::int64_t{1} << 28;
    const auto small = [&](std::int64_t v) { return v > -moderate && v < moderate; };
    if (small(g.ax) && small(g.ay) && small(g.bx) && small(g.by) && small(g.w))
        scan<std::int64_t>(g, width, out);
    else
        scan<Wide>(g, width, out);
}

WideLineShapes::Placed WideLineShapes::spans(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                                             std::int32_t y1, std::int32_t w, std::int32_t width,
                                             std::int32_t height, std::vector<Span>& out) {
    const std::int64_t dx = std::int64_t{x1} - x0, dy = std::int64_t{y1} - y0;
    if (w > widest || dx < -longest_step || dx > longest_step || dy < -longest_step ||
        dy > longest_step) {
        wide_line_spans(x0, y0, x1, y1, w, caps_.table(w), width, height, out);
        return {};
    }
    if (width <= 0 || height <= 0) return {};
    // Start points far off the surface cannot reach it with a short step;
    // skipping them also keeps the sums below inside 32 bits.
    constexpr std::int64_t reach = widest + longest_step + 8;
    if (x0 <= -reach || y0 <= -reach || x0 >= width + reach || y0 >= height + reach) return {};
    const auto sdx = static_cast<std::int32_t>(dx), sdy = static_cast<std::int32_t>(dy);
    // The key packed whole, then spread over the slots by a multiplicative
    // hash. (An exclusive-or of scaled parts put a step and its reverse,
    // which the ray takes in turn on its way back, in the same slot.)
    constexpr std::uint64_t span = 2 * longest_step + 1;
    const std::uint64_t key =
        (static_cast<std::uint64_t>(w) * span + static_cast<std::uint64_t>(sdx + longest_step)) * span +
        static_cast<std::uint64_t>(sdy + longest_step);
    static_assert((slot_count & (slot_count - 1)) == 0);
    constexpr int slot_bits = std::countr_zero(slot_count);
    const auto slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> (64 - slot_bits));
    if (slots_.empty()) slots_.resize(slot_count);
    Shape& shape = slots_[slot];
    if (shape.w != w || shape.dx != sdx || shape.dy != sdy) {
        // Scan it once with the start point far enough inside a surface
        // large enough that nothing is clipped.
        constexpr std::int32_t origin = widest + longest_step + 8;
        constexpr std::int32_t room = 2 * origin;
        shape.w = w;
        shape.dx = sdx;
        shape.dy = sdy;
        shape.spans.clear();
        wide_line_spans(origin, origin, origin + sdx, origin + sdy, w, caps_.table(w), room, room,
                        shape.spans);
        shape.left = shape.top = room;
        shape.right = shape.bottom = -room;
        for (Span& sp : shape.spans) {
            sp.y -= origin;
            sp.x0 -= origin;
            sp.x1 -= origin;
            shape.left = std::min(shape.left, sp.x0);
            shape.right = std::max(shape.right, sp.x1);
            shape.top = std::min(shape.top, sp.y);
            shape.bottom = std::max(shape.bottom, sp.y + 1);
        }
    }
    if (x0 + shape.left >= 0 && x0 + shape.right <= width && y0 + shape.top >= 0 &&
        y0 + shape.bottom <= height) {
        return {shape.spans.data(), shape.spans.size(), x0, y0, x0 + shape.left, y0 + shape.top,
                x0 + shape.right, y0 + shape.bottom};
    }
    for (const Span& sp : shape.spans) {
        const std::int32_t y = sp.y + y0;
        if (y < 0 || y >= height) continue;
        const std::int32_t l = std::max(sp.x0 + x0, 0), r = std::min(sp.x1 + x0, width);
        if (l < r) out.push_back({y, l, r});
    }
    return {};
}

}  // namespace mokemoke

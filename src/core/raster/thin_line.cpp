#include "core/raster/thin_line.h"

#include <algorithm>

namespace mokemoke {
namespace {

__extension__ typedef __int128 Wide;

// The minor-axis offset of step k, the ideal value k * minor / major rounded
// to nearest; `bias` is major - 1 to round exact halves down, major to round
// them up: floor((2 k minor + bias) / (2 major)).
struct MinorOffset {
    std::int64_t minor = 0;
    std::int64_t major = 1;
    std::int64_t bias = 0;
    std::int64_t at(std::int64_t k) const {
        return static_cast<std::int64_t>((Wide{2} * k * minor + bias) / (Wide{2} * major));
    }
};

// The first k in [lo, hi] with f(k) true, f false then true; hi + 1 if none.
template <class F>
std::int64_t first_true(std::int64_t lo, std::int64_t hi, F f) {
    std::int64_t count = hi - lo + 1;
    while (count > 0) {
        const std::int64_t half = count / 2;
        if (f(lo + half)) {
            count = half;
        } else {
            lo += half + 1;
            count -= half + 1;
        }
    }
    return lo;
}

}  // namespace

void thin_line_spans(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                     std::int32_t width, std::int32_t height, std::vector<Span>& out) {
    if (width <= 0 || height <= 0) return;
    const std::int64_t dx = std::int64_t{x1} - x0;
    const std::int64_t dy = std::int64_t{y1} - y0;
    if (dx == 0 && dy == 0) return;

    // Walk the major axis one pixel per step; the tie goes to the smaller
    // minor coordinate (up on flat lines, left on steep ones).
    const bool flat = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const std::int64_t dm = flat ? dx : dy, dn = flat ? dy : dx;
    const std::int64_t m0 = flat ? x0 : y0, n0 = flat ? y0 : x0;
    const std::int64_t size_m = flat ? width : height, size_n = flat ? height : width;
    const std::int64_t sm = dm < 0 ? -1 : 1, sn = dn < 0 ? -1 : 1;
    const std::int64_t am = dm < 0 ? -dm : dm, an = dn < 0 ? -dn : dn;
    const MinorOffset offset{an, am, sn > 0 ? am - 1 : am};

    // Steps whose major coordinate lies on the surface.
    std::int64_t k_lo = 0, k_hi = am - 1;
    if (sm > 0) {
        k_lo = std::max(k_lo, -m0);
        k_hi = std::min(k_hi, size_m - 1 - m0);
    } else {
        k_lo = std::max(k_lo, m0 - (size_m - 1));
        k_hi = std::min(k_hi, m0);
    }
    if (k_lo > k_hi) return;

    // Offsets whose minor coordinate lies on the surface; the offset never
    // decreases along the line, so the steps that keep it there form a range.
    const std::int64_t off_lo = sn > 0 ? -n0 : n0 - (size_n - 1);
    const std::int64_t off_hi = sn > 0 ? size_n - 1 - n0 : n0;
    if (offset.at(k_lo) < off_lo)
        k_lo = first_true(k_lo, k_hi, [&](std::int64_t k) { return offset.at(k) >= off_lo; });
    if (k_lo > k_hi) return;
    if (offset.at(k_hi) > off_hi)
        k_hi = first_true(k_lo, k_hi, [&](std::int64_t k) { return offset.at(k) > off_hi; }) - 1;
    if (k_lo > k_hi) return;

    // Exact start, then the usual error stepping: q + r / (2 am) is the
    // offset's numerator over its denominator.
    const Wide numerator = Wide{2} * k_lo * an + offset.bias;
    const std::int64_t denominator = 2 * am;
    auto q = static_cast<std::int64_t>(numerator / denominator);
    auto r = static_cast<std::int64_t>(numerator % denominator);
    const std::int64_t step = 2 * an;

    std::int64_t m = m0 + sm * k_lo;
    if (flat) {
        // Consecutive pixels of one row become one span.
        std::int64_t run_start = m;
        std::int64_t run_q = q;
        for (std::int64_t k = k_lo; k <= k_hi; ++k) {
            if (q != run_q) {
                const std::int64_t a = std::min(run_start, m - sm), b = std::max(run_start, m - sm);
                out.push_back({static_cast<std::int32_t>(n0 + sn * run_q), static_cast<std::int32_t>(a),
                               static_cast<std::int32_t>(b + 1)});
                run_start = m;
                run_q = q;
            }
            r += step;
            if (r >= denominator) {
                r -= denominator;
                ++q;
            }
            m += sm;
        }
        const std::int64_t a = std::min(run_start, m - sm), b = std::max(run_start, m - sm);
        out.push_back({static_cast<std::int32_t>(n0 + sn * run_q), static_cast<std::int32_t>(a),
                       static_cast<std::int32_t>(b + 1)});
    } else {
        for (std::int64_t k = k_lo; k <= k_hi; ++k) {
            const auto x = static_cast<std::int32_t>(n0 + sn * q);
            out.push_back({static_cast<std::int32_t>(m), x, x + 1});
            r += step;
            if (r >= denominator) {
                r -= denominator;
                ++q;
            }
            m += sm;
        }
    }
}

}  // namespace mokemoke

#include "windows/saver/blit_batches.h"

#include <algorithm>
#include <limits>

namespace mokemoke::win32 {
namespace {

std::int64_t area(const PixelRect& r) {
    return static_cast<std::int64_t>(r.right - r.left) * static_cast<std::int64_t>(r.bottom - r.top);
}

bool overlap(const PixelRect& a, const PixelRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The pixels that one batch for both copies beyond the two batches.
std::int64_t added(const PixelRect& a, const PixelRect& b) { return area(bounding_box(a, b)) - area(a) - area(b); }

// Batch i takes in every batch it overlaps, and then those the larger batch
// has come to overlap.
void absorb_overlapped(std::vector<PixelRect>& batches, std::size_t i) {
    for (std::size_t k = 0; k < batches.size();) {
        if (k == i || !overlap(batches[i], batches[k])) {
            ++k;
            continue;
        }
        batches[i] = bounding_box(batches[i], batches[k]);
        batches.erase(batches.begin() + static_cast<std::ptrdiff_t>(k));
        if (k < i) --i;
        k = 0;
    }
}

void merge(std::vector<PixelRect>& batches, std::size_t i, std::size_t j) {
    batches[i] = bounding_box(batches[i], batches[j]);
    batches.erase(batches.begin() + static_cast<std::ptrdiff_t>(j));
    absorb_overlapped(batches, j < i ? i - 1 : i);
}

// Merges the two batches whose joint batch adds the fewest pixels, if that is
// at most `limit`; whether it did.
bool merge_closest(std::vector<PixelRect>& batches, std::int64_t limit) {
    std::int64_t least = std::numeric_limits<std::int64_t>::max();
    std::size_t best_i = 0, best_j = 0;
    for (std::size_t i = 0; i < batches.size(); ++i)
        for (std::size_t j = i + 1; j < batches.size(); ++j)
            if (const std::int64_t cost = added(batches[i], batches[j]); cost < least) {
                least = cost;
                best_i = i;
                best_j = j;
            }
    if (batches.size() < 2 || least > limit) return false;
    merge(batches, best_i, best_j);
    return true;
}

}  // namespace

std::vector<PixelRect> blit_batches(const std::vector<PixelRect>& rects, std::int64_t batch_cost,
                                    std::size_t most_batches) {
    most_batches = std::max<std::size_t>(most_batches, 1);
    std::vector<PixelRect> batches;
    for (const PixelRect& r : rects) {
        if (r.empty()) continue;
        batches.push_back(r);
        absorb_overlapped(batches, batches.size() - 1);
        if (batches.size() > most_batches) merge_closest(batches, std::numeric_limits<std::int64_t>::max());
    }
    while (merge_closest(batches, batch_cost)) {
    }
    return batches;
}

}  // namespace mokemoke::win32

#include "windows/saver/blit_boxes.h"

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

// The pixels that one box for both copies beyond the two boxes.
std::int64_t added(const PixelRect& a, const PixelRect& b) { return area(bounding_box(a, b)) - area(a) - area(b); }

// Box i takes in every box it overlaps, and then those the larger box
// has come to overlap.
void absorb_overlapped(std::vector<PixelRect>& boxes, std::size_t i) {
    for (std::size_t k = 0; k < boxes.size();) {
        if (k == i || !overlap(boxes[i], boxes[k])) {
            ++k;
            continue;
        }
        boxes[i] = bounding_box(boxes[i], boxes[k]);
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(k));
        if (k < i) --i;
        k = 0;
    }
}

void merge(std::vector<PixelRect>& boxes, std::size_t i, std::size_t j) {
    boxes[i] = bounding_box(boxes[i], boxes[j]);
    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
    absorb_overlapped(boxes, j < i ? i - 1 : i);
}

// Merges the two boxes whose joint box adds the fewest pixels, if that is
// at most `limit`; whether it did.
bool merge_closest(std::vector<PixelRect>& boxes, std::int64_t limit) {
    std::int64_t least = std::numeric_limits<std::int64_t>::max();
    std::size_t best_i = 0, best_j = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            if (const std::int64_t cost = added(boxes[i], boxes[j]); cost < least) {
                least = cost;
                best_i = i;
                best_j = j;
            }
    if (boxes.size() < 2 || least > limit) return false;
    merge(boxes, best_i, best_j);
    return true;
}

}  // namespace

std::vector<PixelRect> blit_boxes(const std::vector<PixelRect>& rects, std::int64_t box_cost, std::size_t most_boxes) {
    most_boxes = std::max<std::size_t>(most_boxes, 1);
    std::vector<PixelRect> boxes;
    for (const PixelRect& r : rects) {
        if (r.empty()) continue;
        boxes.push_back(r);
        absorb_overlapped(boxes, boxes.size() - 1);
        if (boxes.size() > most_boxes) merge_closest(boxes, std::numeric_limits<std::int64_t>::max());
    }
    while (merge_closest(boxes, box_cost)) {
    }
    return boxes;
}

}  // namespace mokemoke::win32

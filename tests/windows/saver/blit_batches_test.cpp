// The batches a frame's changed rectangles are copied in: near ones share a
// batch, far ones keep their own, and whatever the rectangles, the batches
// cover them all without overlapping one another.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "windows/saver/blit_batches.h"

namespace mokemoke::win32 {
namespace {

std::int64_t area(const PixelRect& r) { return std::int64_t{r.right - r.left} * (r.bottom - r.top); }

bool inside(const PixelRect& r, const PixelRect& batch) {
    return batch.left <= r.left && r.right <= batch.right && batch.top <= r.top && r.bottom <= batch.bottom;
}

bool overlap(const PixelRect& a, const PixelRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Every rectangle lies in a batch, no two batches overlap, and each batch is
// the bounding box of the rectangles in it.
void expect_cover(const std::vector<PixelRect>& rects, const std::vector<PixelRect>& batches) {
    for (const PixelRect& r : rects) {
        int holders = 0;
        for (const PixelRect& b : batches) holders += inside(r, b) ? 1 : 0;
        EXPECT_EQ(holders, 1) << r.left << "," << r.top;
    }
    for (std::size_t i = 0; i < batches.size(); ++i) {
        PixelRect tight{};
        for (const PixelRect& r : rects)
            if (inside(r, batches[i])) tight = bounding_box(tight, r);
        EXPECT_EQ(tight, batches[i]);
        for (std::size_t j = i + 1; j < batches.size(); ++j) EXPECT_FALSE(overlap(batches[i], batches[j]));
    }
}

PixelRect tile(std::int32_t column, std::int32_t row, std::int32_t side = 64) {
    return {column * side, row * side, (column + 1) * side, (row + 1) * side};
}

TEST(BlitBatches, NearRectanglesShareABoxWhereTheGapCostsLessThanASend) {
    struct Case {
        const char* what;
        std::vector<PixelRect> rects;
        std::int64_t cost;
        std::size_t batches;
    } cases[] = {
        {"nothing", {}, 65536, 0},
        {"one tile", {tile(3, 4)}, 65536, 1},
        {"side by side: nothing added", {tile(3, 4), tile(4, 4)}, 0, 1},
        {"a corner apart: two tiles added", {tile(3, 4), tile(4, 5)}, 2 * 4096, 1},
        {"a corner apart, sends cheaper than that", {tile(3, 4), tile(4, 5)}, 2 * 4096 - 1, 2},
        {"opposite corners of the screen", {tile(0, 0), tile(29, 16)}, 65536, 2},
        {"a band of tiles and one far below", {tile(2, 1), tile(3, 1), tile(4, 1), tile(3, 15)}, 65536, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<PixelRect> batches = blit_batches(c.rects, c.cost);
        EXPECT_EQ(batches.size(), c.batches);
        expect_cover(c.rects, batches);
    }
}

TEST(BlitBatches, ManyScatteredRectanglesMakeNoMoreThanTheMostBoxes) {
    // Tiles of 16 pixels strewn over a 1920 x 1080 screen: far apart, each
    // would keep a batch of its own.
    std::mt19937 random(11);
    std::vector<PixelRect> rects;
    std::vector<bool> taken(120 * 67);
    while (rects.size() < 300) {
        const int column = static_cast<int>(random() % 120), row = static_cast<int>(random() % 67);
        if (taken[static_cast<std::size_t>(row * 120 + column)]) continue;
        taken[static_cast<std::size_t>(row * 120 + column)] = true;
        rects.push_back(tile(column, row, 16));
    }
    for (const std::size_t most : {std::size_t{1}, std::size_t{16}}) {
        const std::vector<PixelRect> batches = blit_batches(rects, 0, most);
        EXPECT_LE(batches.size(), most);
        EXPECT_GE(batches.size(), 1u);
        expect_cover(rects, batches);
    }
    // Free to send as many as it likes, it copies no pixel that did not change.
    const std::vector<PixelRect> own = blit_batches(rects, 0, rects.size());
    std::int64_t copied = 0;
    for (const PixelRect& b : own) copied += area(b);
    EXPECT_EQ(copied, 300 * 256);
    expect_cover(rects, own);
}

}  // namespace
}  // namespace mokemoke::win32

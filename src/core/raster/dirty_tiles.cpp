/*
 * Keeps changed areas as one bit per tile beside a bounding rectangle, and hands them back as that
 * rectangle or as a list of rectangles. mark() clips and passes on to mark_on(), which sets both.
 * Each take function resets both, so a change is reported by whichever is called first.
 */
#include "core/raster/dirty_tiles.h"

#include <algorithm>
#include <bit>

namespace mokemoke {

namespace {

// The first column at or after `from` whose bit is `set`, or `columns`.
std::uint32_t next_column(const std::uint64_t* words, std::uint32_t from, std::uint32_t columns, bool set) {
    while (from < columns) {
        // Searching for a clear bit inverts the word, so one search serves both cases. Shifting
        // drops the columns before `from`: from 70 reads word 1 shifted by 6.
        const std::uint64_t word = (set ? words[from / 64] : ~words[from / 64]) >> (from % 64);
        // Unused bits past the last column read as set once inverted, hence the cap at `columns`.
        if (word != 0) return std::min(columns, from + static_cast<std::uint32_t>(std::countr_zero(word)));
        from = (from / 64 + 1) * 64;
    }
    return columns;
}

}  // namespace

// A word covers 64 * 16 = 1024 pixels, so a width of 1920 takes 2 words a band. band_words_ must
// stay declared before bands_, whose size uses it.
DirtyTiles::DirtyTiles(std::int32_t width, std::int32_t height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      band_words_((static_cast<std::size_t>(width_) + 64 * tile - 1) / (64 * tile)),
      bands_(static_cast<std::size_t>((height_ + tile - 1) / tile) * band_words_, 0) {}

void DirtyTiles::mark(const PixelRect& r) {
    const PixelRect on{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width_),
                       std::min(r.bottom, height_)};
    if (!on.empty()) mark_on(on);
}

PixelRect DirtyTiles::take_bounds() {
    const PixelRect d = bounds_;
    bounds_ = {};
    std::fill(bands_.begin(), bands_.end(), 0);
    return d;
}

std::vector<PixelRect> DirtyTiles::take_rects() {
    std::vector<PixelRect> rects;
    if (bounds_.empty()) return rects;
    // Runs of dirty columns in each band; a run that continues the same run
    // of the band above extends that rectangle downward.
    const auto columns = static_cast<std::uint32_t>((width_ + tile - 1) / tile);
    std::vector<PixelRect> open, next;  // rectangles ending at the previous band
    const auto bands = static_cast<std::int32_t>(band_words_ == 0 ? 0 : bands_.size() / band_words_);
    for (std::int32_t band = 0; band < bands; ++band) {
        std::uint64_t* words = bands_.data() + static_cast<std::size_t>(band) * band_words_;
        next.clear();
        for (std::uint32_t first = next_column(words, 0, columns, true); first < columns;) {
            const std::uint32_t end = next_column(words, first, columns, false);
            PixelRect r{static_cast<std::int32_t>(first) * tile, band * tile,
                        std::min(static_cast<std::int32_t>(end) * tile, width_), std::min((band + 1) * tile, height_)};
            // Only a run with the same left and right edges continues a rectangle. Taking it out
            // of `open` leaves there just those that ended above this band.
            const auto above = std::find_if(open.begin(), open.end(), [&](const PixelRect& o) {
                return o.left == r.left && o.right == r.right;
            });
            if (above != open.end()) {
                r.top = above->top;
                open.erase(above);
            }
            next.push_back(r);
            first = next_column(words, end, columns, true);
        }
        std::fill(words, words + band_words_, 0);
        rects.insert(rects.end(), open.begin(), open.end());
        open.swap(next);
    }
    // Rectangles reaching the last band have no later band to close them.
    rects.insert(rects.end(), open.begin(), open.end());
    bounds_ = {};
    return rects;
}

}  // namespace mokemoke

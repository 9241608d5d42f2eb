// What a surface changed since it was last shown: its bounding rectangle and
// the tiles of tile x tile pixels it touched. A winding path has a bounding
// box many times its area; a window that repaints the tiles copies far fewer
// pixels. A step of the default pen covers a tile or two: larger tiles sent
// the screen several times the pixels that changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/raster/pixel_rect.h"

namespace mokemoke {

class DirtyTiles {
public:
    static constexpr std::int32_t tile = 16;

    // Nothing changed yet on a surface of this size.
    DirtyTiles(std::int32_t width, std::int32_t height);

    // `r` changed, clipped to the surface.
    void mark(const PixelRect& r);
    // The same for a rectangle known to lie on the surface; inline, since
    // every span of every step comes here.
    void mark_on(const PixelRect& on) {
        bounds_ = bounding_box(bounds_, on);
        const auto first = static_cast<std::uint32_t>(on.left / tile);
        const auto last = static_cast<std::uint32_t>((on.right - 1) / tile);
        for (std::int32_t band = on.top / tile; band <= (on.bottom - 1) / tile; ++band) {
            std::uint64_t* words = bands_.data() + static_cast<std::size_t>(band) * band_words_;
            for (std::uint32_t w = first / 64; w <= last / 64; ++w) {
                const std::uint32_t low = w == first / 64 ? first % 64 : 0;
                const std::uint32_t high = w == last / 64 ? last % 64 : 63;
                words[w] |= (~std::uint64_t{0} >> (63 - high)) & (~std::uint64_t{0} << low);
            }
        }
    }

    // The bounding rectangle of what changed, and reset (the tiles too).
    PixelRect take_bounds();
    // What changed, as few rectangles of whole tiles (clipped to the
    // surface), and reset.
    std::vector<PixelRect> take_rects();

private:
    std::int32_t width_;
    std::int32_t height_;
    PixelRect bounds_{};
    // Per band of `tile` rows, a mask of its columns of `tile` pixels,
    // band_words_ 64-bit words of it, so marking a rectangle is a few mask
    // operations.
    std::size_t band_words_;
    std::vector<std::uint64_t> bands_;
};

}  // namespace mokemoke

// Tiny canvases for drawing tests: a surface shown as ASCII art, compared
// against a golden picture; on a mismatch the actual and a diff image are
// written as PPM files and their paths printed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/raster/framebuffer_surface.h"

namespace mokemoke::testing {

using Pixel = std::pair<std::int32_t, std::int32_t>;

// The pixels whose colour differs from `background`, as (x, y).
inline std::set<Pixel> painted(const FramebufferSurface& s, Colour background = 0) {
    std::set<Pixel> out;
    for (std::int32_t y = 0; y < s.height(); ++y)
        for (std::int32_t x = 0; x < s.width(); ++x)
            if (s.get_pixel(x, y) != background) out.insert({x, y});
    return out;
}

// One text row per pixel row: '#' painted, '.' background.
inline std::string ascii(const FramebufferSurface& s, Colour background = 0) {
    std::string out;
    for (std::int32_t y = 0; y < s.height(); ++y) {
        for (std::int32_t x = 0; x < s.width(); ++x) out += s.get_pixel(x, y) != background ? '#' : '.';
        out += '\n';
    }
    return out;
}

// A golden picture, one string per pixel row.
inline std::string golden(std::initializer_list<const char*> rows) {
    std::string out;
    for (const char* r : rows) {
        out += r;
        out += '\n';
    }
    return out;
}

// One line_to from (x0, y0) to (x1, y1) with a fresh pen, released after.
inline void draw_segment(FramebufferSurface& s, std::int32_t mode, std::int32_t width, Colour colour,
                         std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    s.set_raster_mode(mode);
    const PenHandle pen = s.create_pen({width, colour});
    s.select_pen(pen);
    s.move_to(x0, y0);
    s.line_to(x1, y1);
    s.delete_pen(pen);
}

inline void write_ppm(const std::filesystem::path& path, std::int32_t w, std::int32_t h,
                      const std::vector<std::uint8_t>& rgb) {
    std::ofstream f(path, std::ios::binary);
    f << "P6\n" << w << ' ' << h << "\n255\n";
    f.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
}

// Expects the surface to look like `expected`; otherwise writes NAME.actual.ppm
// (the surface, 8x enlarged) and NAME.diff.ppm (white both, red only actual,
// blue only expected) into the test output folder.
inline void expect_picture(const FramebufferSurface& s, const std::string& expected,
                           const std::string& name, Colour background = 0) {
    const std::string actual = ascii(s, background);
    if (actual == expected) return;
    const std::int32_t w = s.width(), h = s.height(), zoom = 8;
    std::vector<std::uint8_t> shot, diff;
    for (std::int32_t y = 0; y < h * zoom; ++y)
        for (std::int32_t x = 0; x < w * zoom; ++x) {
            const std::size_t i = static_cast<std::size_t>(y / zoom) * static_cast<std::size_t>(w + 1) +
                                  static_cast<std::size_t>(x / zoom);
            const Colour c = s.get_pixel(x / zoom, y / zoom);
            shot.insert(shot.end(), {std::uint8_t(c), std::uint8_t(c >> 8), std::uint8_t(c >> 16)});
            const bool a = actual[i] == '#', e = i < expected.size() && expected[i] == '#';
            const std::uint8_t r = a ? 255 : 0, b = e ? 255 : 0, g = a && e ? 255 : 0;
            diff.insert(diff.end(), {r, g, b});
        }
    const std::filesystem::path dir = MM_TEST_OUTPUT_DIR;
    std::filesystem::create_directories(dir);
    const auto actual_path = dir / (name + ".actual.ppm");
    const auto diff_path = dir / (name + ".diff.ppm");
    write_ppm(actual_path, w * zoom, h * zoom, shot);
    write_ppm(diff_path, w * zoom, h * zoom, diff);
    ADD_FAILURE() << name << " differs from its golden picture\nexpected:\n"
                  << expected << "actual:\n"
                  << actual << "actual image: " << actual_path.string()
                  << "\ndiff image:   " << diff_path.string();
}

}  // namespace mokemoke::testing

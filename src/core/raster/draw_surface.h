// What the engine may do to the saver window's drawing area, and nothing
// more: pens, the raster mode, lines, boxes and reading one pixel. The engine
// never sees pixels; a framebuffer, a recording fake in the tests or any
// other target stands behind this interface.
#pragma once

#include <cstdint>

namespace mokemoke {

// Colours cross this interface as 0x00BBGGRR, red in the low byte.
using Colour = std::uint32_t;

// GetPixel's answer for a point outside the surface.
inline constexpr Colour outside_pixel = 0xFFFFFFFFu;

// A solid pen's description: width in pixels and colour.
struct PenSpec {
    std::int32_t width = 1;
    Colour colour = 0;
};

// A pen made by the surface. 0 is no pen.
using PenHandle = std::uint32_t;

class DrawSurface {
public:
    virtual ~DrawSurface() = default;

    // The binary raster operation 1..16 for every later line, dot and box.
    // A mode outside 1..16 draws nothing until a valid one is set.
    virtual void set_raster_mode(std::int32_t mode) = 0;

    // A new solid pen; a width below 1 draws as 1. Round ends when wider.
    virtual PenHandle create_pen(const PenSpec& pen_spec) = 0;
    // Later line_to calls draw with this pen.
    virtual void select_pen(PenHandle pen) = 0;
    // Releases the pen; a selected pen is deselected first, after which
    // line_to draws nothing until another pen is selected.
    virtual void delete_pen(PenHandle pen) = 0;

    // Sets the current position.
    virtual void move_to(std::int32_t x, std::int32_t y) = 0;
    // Draws from the current position to (x, y), the end pixel excluded;
    // a wide pen's segment from a point to itself leaves a round dot.
    // The current position becomes (x, y).
    virtual void line_to(std::int32_t x, std::int32_t y) = 0;

    // A one-pixel border of the axis-aligned rectangle with these opposite
    // corners, in this colour and the raster mode; the pen is not used.
    virtual void box(double x1, double y1, double x2, double y2, Colour colour) = 0;

    // The colour shown at (x, y), or outside_pixel off the surface.
    virtual Colour get_pixel(std::int32_t x, std::int32_t y) const = 0;
};

}  // namespace mokemoke

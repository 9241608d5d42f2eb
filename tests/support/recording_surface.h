// A drawing surface that draws nothing and logs every call, so that tests can
// check what the engine drew, in which order, with which pen and mode.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/raster/draw_surface.h"

namespace mokemoke::testing {

class RecordingSurface final : public DrawSurface {
public:
    // One line per call, e.g. "mode 13", "pen 1 w12 c0x0000ff", "select 1",
    // "delete 1", "move 3 4", "line 5 6", "box 1.5 2 3 4 c0x000000".
    std::vector<std::string> calls;

    // What get_pixel answers; outside_pixel by default.
    std::function<Colour(std::int32_t, std::int32_t)> pixel = [](std::int32_t, std::int32_t) {
        return outside_pixel;
    };

    // Where get_pixel was asked, in order.
    mutable std::vector<std::pair<std::int32_t, std::int32_t>> samples;

    std::int32_t mode = 0;
    PenHandle selected = 0;
    std::vector<PenSpec> pens;  // pens[handle - 1]

    void set_raster_mode(std::int32_t m) override {
        mode = m;
        calls.push_back("mode " + std::to_string(m));
    }
    PenHandle create_pen(const PenSpec& pen_spec) override {
        pens.push_back(pen_spec);
        const auto h = static_cast<PenHandle>(pens.size());
        calls.push_back("pen " + std::to_string(h) + " w" + std::to_string(pen_spec.width) + " c" +
                        hex(pen_spec.colour));
        return h;
    }
    void select_pen(PenHandle pen) override {
        selected = pen;
        calls.push_back("select " + std::to_string(pen));
    }
    void delete_pen(PenHandle pen) override {
        if (selected == pen) selected = 0;
        calls.push_back("delete " + std::to_string(pen));
    }
    void move_to(std::int32_t x, std::int32_t y) override {
        calls.push_back("move " + std::to_string(x) + " " + std::to_string(y));
    }
    void line_to(std::int32_t x, std::int32_t y) override {
        calls.push_back("line " + std::to_string(x) + " " + std::to_string(y));
    }
    void box(double x1, double y1, double x2, double y2, Colour colour) override {
        std::ostringstream out;
        out << "box " << x1 << " " << y1 << " " << x2 << " " << y2 << " c" << hex(colour);
        calls.push_back(out.str());
    }
    Colour get_pixel(std::int32_t x, std::int32_t y) const override {
        samples.emplace_back(x, y);
        return pixel(x, y);
    }

    // The calls whose text starts with one of these words, in order.
    std::vector<std::string> only(std::initializer_list<std::string> words) const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            for (const auto& w : words)
                if (c.compare(0, w.size() + 1, w + " ") == 0) out.push_back(c);
        return out;
    }

    static std::string hex(Colour c) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "0x%06x", static_cast<unsigned>(c));
        return buf;
    }
};

}  // namespace mokemoke::testing

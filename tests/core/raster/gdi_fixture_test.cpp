// Our pens against GDI's own pixels: every case of the fixtures that
// scripts/gdi-fixtures recorded from real GDI (dots of every width 1..256,
// every short step at many widths, random segments, clipped or far off) must
// light exactly the same pixels, by every route a wide line can take: the
// kept shape of a short step, the direct scan with the cap table, and the
// direct scan that computes each cap row on its own as the widest pens do.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/raster/thin_line.h"
#include "core/raster/wide_line.h"

namespace mokemoke {
namespace {

struct Case {
    int line = 0;  // in the file, for the report
    std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0, w = 0;
    std::vector<Span> lit;  // GDI's, one run per span, rows top to bottom
};

struct Fixture {
    std::int32_t width = 0, height = 0;
    std::vector<Case> cases;
};

std::string read_gzip(const std::string& path) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) return {};
    std::string text;
    char buf[1 << 16];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
    gzclose(f);
    return text;
}

// The format is described in scripts/gdi-fixtures.
Fixture load(const std::string& path, const std::string& name) {
    Fixture fx;
    std::istringstream in(read_gzip(path));
    std::string line;
    int number = 0;
    if (std::getline(in, line)) {
        ++number;
        std::sscanf(line.c_str(), "surface %d %d", &fx.width, &fx.height);
    }
    while (std::getline(in, line)) {
        ++number;
        Case c;
        c.line = number;
        const auto bar = line.find('|');
        if (bar == std::string::npos ||
            std::sscanf(line.c_str(), "%d %d %d %d %d", &c.x0, &c.y0, &c.x1, &c.y1, &c.w) != 5) {
            ADD_FAILURE() << name << " line " << number << " is not a case: " << line;
            return {};
        }
        // Rows "[dy:]dl,dr" separated by spaces; a row without "dy:" is the next one.
        const char* p = line.c_str() + bar + 1;
        std::int32_t y = c.y0, l = c.x0, r = c.x0;
        while (*p) {
            char* end;
            long first = std::strtol(p, &end, 10), dy = 1;
            if (*end == ':') {
                dy = first;
                first = std::strtol(end + 1, &end, 10);
            }
            if (end == p || *end != ',') {
                ADD_FAILURE() << name << " line " << number << " has a bad row at: " << p;
                return {};
            }
            const long dr = std::strtol(end + 1, &end, 10);
            y += static_cast<std::int32_t>(dy);
            l += static_cast<std::int32_t>(first);
            r += static_cast<std::int32_t>(dr);
            c.lit.push_back({y, l, r});
            p = end;
            while (*p == ' ') ++p;
        }
        fx.cases.push_back(std::move(c));
    }
    return fx;
}

// Rows top to bottom, touching runs of a row joined: GDI's runs are maximal.
std::vector<Span> normalised(std::vector<Span> spans) {
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) {
        return a.y != b.y ? a.y < b.y : a.x0 < b.x0;
    });
    std::vector<Span> out;
    for (const Span& s : spans) {
        if (!out.empty() && out.back().y == s.y && out.back().x1 >= s.x0)
            out.back().x1 = std::max(out.back().x1, s.x1);
        else
            out.push_back(s);
    }
    return out;
}

std::string describe(const std::vector<Span>& gdi, const std::vector<Span>& ours) {
    std::ostringstream o;
    const auto show = [&](const char* who, const std::vector<Span>* s, std::size_t i) {
        o << "  " << who << ": ";
        if (i < s->size())
            o << "row " << (*s)[i].y << " columns " << (*s)[i].x0 << " .. " << (*s)[i].x1 - 1;
        else
            o << "nothing more";
        o << " (" << s->size() << " runs in all)\n";
    };
    std::size_t i = 0;
    while (i < gdi.size() && i < ours.size() && gdi[i] == ours[i]) ++i;
    o << " first difference at run " << i << ":\n";
    show("GDI ", &gdi, i);
    show("ours", &ours, i);
    return o.str();
}

void expect_as_gdi(const std::string& path, const std::string& name) {
    const Fixture fx = load(path, name);
    ASSERT_FALSE(fx.cases.empty()) << "no cases in " << name;
    WideLineShapes shapes;
    RoundCaps caps;
    struct Route {
        const char* name;
        int differing = 0;
    } routes[] = {{"kept shape"}, {"direct scan"}, {"cap rows one by one"}};
    for (const Case& c : fx.cases) {
        for (int route = 0; route < 3; ++route) {
            std::vector<Span> ours;
            if (c.w <= 1) {
                if (route > 0) continue;
                thin_line_spans(c.x0, c.y0, c.x1, c.y1, fx.width, fx.height, ours);
            } else if (route == 0) {
                const auto placed = shapes.spans(c.x0, c.y0, c.x1, c.y1, c.w, fx.width, fx.height, ours);
                for (std::size_t i = 0; i < placed.count; ++i) {
                    const Span& s = placed.first[i];
                    ours.push_back({s.y + placed.dy, s.x0 + placed.dx, s.x1 + placed.dx});
                }
            } else {
                wide_line_spans(c.x0, c.y0, c.x1, c.y1, c.w, route == 1 ? caps.table(c.w) : nullptr,
                                fx.width, fx.height, ours);
            }
            ours = normalised(std::move(ours));
            if (ours == c.lit) continue;
            if (routes[route].differing++ == 0)
                ADD_FAILURE() << name << " line " << c.line << ": width " << c.w << " from (" << c.x0
                              << ", " << c.y0 << ") to (" << c.x1 << ", " << c.y1 << ") on "
                              << fx.width << " x " << fx.height << ", by the "
                              << routes[route].name << "," << describe(c.lit, ours);
        }
    }
    for (const Route& r : routes)
        EXPECT_EQ(r.differing, 0) << name << ": cases lit otherwise than GDI by the " << r.name
                                  << ", of " << fx.cases.size();
}

void expect_as_gdi(const std::string& name) {
    expect_as_gdi(std::string(MM_TEST_DATA_DIR) + "/core/raster/gdi/" + name + ".txt.gz", name);
}

TEST(AsGdiDraws, DotsOfEveryWidth) { expect_as_gdi("dots"); }
TEST(AsGdiDraws, EveryShortStepAtManyWidths) { expect_as_gdi("steps"); }
TEST(AsGdiDraws, RandomSegmentsClippedAndFarOff) { expect_as_gdi("segments"); }

// A set made afresh with scripts/gdi-fixtures --fresh, when one is named.
TEST(AsGdiDraws, AFreshSetNamedInTheEnvironment) {
    const char* path = std::getenv("MM_GDI_FIXTURE");
    if (!path || !*path) GTEST_SKIP() << "MM_GDI_FIXTURE names no fixture file";
    expect_as_gdi(path, path);
}

}  // namespace
}  // namespace mokemoke

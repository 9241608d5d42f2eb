// The walker drawn twice, once by our rasterizer in a DIB section and once by
// GDI itself, over many seeds and records: every step must leave the same
// trace (the pixels the colour schemes sample feed back into it) and the two
// pictures must be the same pixel for pixel. Run under Wine, this holds our
// rasterizer against Wine's GDI; on Windows, against Windows'.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "core/engine/ray_session.h"
#include "core/raster/framebuffer_surface.h"
#include "windows/gdi/dib_section.h"
#include "windows/gdi/gdi_surface.h"

namespace mokemoke::win32 {
namespace {

constexpr std::int32_t width = 256;
constexpr std::int32_t height = 192;

// A record within the dialog's ranges, drawn from r, with speeds and widths
// kept to what a small surface shows well.
RayStyle random_record(RandomSource& r) {
    auto whole = [&](int lo, int hi) {
        return lo + static_cast<int>(r.next() % static_cast<std::uint32_t>(hi - lo + 1));
    };
    auto hundredths = [&](int lo, int hi) { return static_cast<float>(whole(lo, hi) / 100.0); };
    RayStyle s;
    s.speed = static_cast<float>(whole(1, 600));
    s.trail_length = whole(1, 200);
    s.leave_painted = whole(0, 1);
    s.pen_width = whole(1, 40);
    s.turn_chance = hundredths(0, 100);
    s.keep_spinning = whole(0, 1);
    s.turn_divisor = static_cast<float>(whole(1, 1000));
    s.max_turn = hundredths(0, 200);
    s.draw_mode = whole(1, 16);
    s.edge_mode = whole(0, 4);
    s.color_scheme = whole(0, 8);
    s.pastel = static_cast<float>(whole(0, 255));
    s.rainbow_speed = whole(0, 8192);
    s.color_slowness = whole(0, 8191);
    s.color_random = whole(1, 8192);
    s.crisp_turn = whole(0, 1);
    s.width_change_chance = hundredths(0, 100);
    s.width_change_divisor = static_cast<float>(whole(1, 1000));
    s.width_change_max = hundredths(1, 100);
    s.speed_change_chance = hundredths(0, 100);
    s.speed_change_divisor = static_cast<float>(whole(1, 1000));
    s.speed_change_max = hundredths(1, 100);
    s.steps_per_tick = whole(1, 16);
    s.join_style = whole(0, 3);
    s.start_hue = whole(0, 1535);
    s.draw_original = whole(0, 1);
    s.mirror_y = whole(0, 1);
    s.mirror_x = whole(0, 1);
    s.mirror_origin = whole(0, 1);
    s.width_min = whole(1, 40);
    s.width_max = whole(s.width_min, 40);
    s.speed_min = whole(1, 600);
    s.speed_max = whole(s.speed_min, 600);
    s.gravity = whole(0, 1);
    return s;
}

// A background with every channel varying, so that the raster operations
// and the sampling schemes see more than black.
std::uint32_t background(std::int32_t x, std::int32_t y) {
    const auto r = static_cast<std::uint32_t>(x) & 0xFFu;
    const auto g = static_cast<std::uint32_t>(y * 4 / 3) & 0xFFu;
    const auto b = static_cast<std::uint32_t>((x ^ y) * 5) & 0xFFu;
    return (r << 16) | (g << 8) | b;
}

// One ray on one surface, started as the full-screen saver starts it.
struct Run {
    RayStyle style;
    RaySession session;
    Ray ray;

    Run(const RayStyle& s, std::uint64_t seed, DrawSurface& surface)
        : style(s), session(style, seed), ray(session.on(surface)) {
        session.start(surface, width, height, RaySession::Head::centre);
    }
};

std::string trace_line(const Run& run) {
    char line[200];
    const WalkerState& w = run.session.walker();
    std::snprintf(line, sizeof line, "head %.9g %.9g heading %.9g speed %.9g width %d colour %08x slot %d",
                  static_cast<double>(run.session.shared().head_x),
                  static_cast<double>(run.session.shared().head_y),
                  static_cast<double>(w.heading), static_cast<double>(w.current_speed),
                  static_cast<int>(run.style.pen_width), static_cast<unsigned>(w.pen_color),
                  static_cast<int>(w.trail_slot));
    return line;
}

// Writes a 32-bit BMP of the pixels, for looking at a mismatch.
void write_bmp(const std::filesystem::path& path, const std::uint32_t* pixels) {
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    const DWORD bytes = static_cast<DWORD>(width) * height * 4;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + bytes;
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = -height;
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    if (std::FILE* out = _wfopen(path.c_str(), L"wb")) {
        std::fwrite(&file, sizeof file, 1, out);
        std::fwrite(&info, sizeof info, 1, out);
        // Opaque, or viewers take the GDI side's zero top bytes as transparent.
        for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
            const std::uint32_t p = pixels[i] | 0xFF000000u;
            std::fwrite(&p, sizeof p, 1, out);
        }
        std::fclose(out);
    }
}

// Compares the two runs' pictures; on a difference, saves both and says where.
::testing::AssertionResult same_pictures(const std::uint32_t* ours, const std::uint32_t* gdi,
                                         const std::string& name) {
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            if (((ours[i] ^ gdi[i]) & 0x00FFFFFFu) == 0) continue;
            const std::filesystem::path folder = MM_TEST_OUTPUT_DIR;
            std::error_code ec;
            std::filesystem::create_directories(folder, ec);
            write_bmp(folder / (name + "-ours.bmp"), ours);
            write_bmp(folder / (name + "-gdi.bmp"), gdi);
            char where[160];
            std::snprintf(where, sizeof where, "%s: first difference at (%d, %d): ours %06x, GDI %06x",
                          name.c_str(), static_cast<int>(x), static_cast<int>(y),
                          static_cast<unsigned>(ours[i] & 0xFFFFFFu), static_cast<unsigned>(gdi[i] & 0xFFFFFFu));
            return ::testing::AssertionFailure() << where << " (both saved in " << folder.string() << ")";
        }
    return ::testing::AssertionSuccess();
}

// Draws `record` from `seed` on both surfaces for `ticks` ticks.
void check_same(const RayStyle& record, std::uint64_t seed, std::int64_t ticks, const std::string& name) {
    auto ours_memory = DibSection::create(width, height);
    auto gdi_pixels = DibSection::create(width, height);
    ASSERT_TRUE(ours_memory && gdi_pixels);
    DibSection* ours_dib = ours_memory.get();
    FramebufferSurface ours(width, height, std::move(ours_memory));
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            ours.pixels()[i] = background(x, y) | 0xFF000000u;
            gdi_pixels->data()[i] = background(x, y);
        }
    std::int64_t steps = 0;
    {
        GdiSurface gdi(gdi_pixels->dc());
        Run a(record, seed, ours);
        Run b(record, seed, gdi);
        for (std::int64_t tick = 1; tick <= ticks; ++tick) {
            const std::int32_t n = tick_steps(a.style);
            for (std::int32_t i = 1; i <= n; ++i) {
                ray_step(a.ray, i);
                ray_step(b.ray, i);
                ++steps;
                const std::string ta = trace_line(a), tb = trace_line(b);
                if (ta != tb) {
                    GdiFlush();
                    EXPECT_TRUE(same_pictures(ours_dib->data(), gdi_pixels->data(), name));
                    FAIL() << name << ": tick " << tick << " step " << i << "\n  ours " << ta << "\n  GDI  " << tb;
                }
            }
        }
        EXPECT_EQ(gdi.live_pens(), 0u) << name;
    }
    GdiFlush();
    EXPECT_TRUE(same_pictures(ours_dib->data(), gdi_pixels->data(), name)) << "after " << steps << " steps";
}

TEST(GdiWalker, RandomRecordsDrawTheSameOnBothSurfaces) {
    RandomSource records(20261220);
    for (std::uint64_t seed = 1; seed <= 240; ++seed) {
        const RayStyle record = random_record(records);
        check_same(record, seed, 40, "record" + std::to_string(seed));
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(GdiWalker, DefaultRecordDrawsTheSameOnBothSurfaces) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        check_same(RayStyle{}, seed, 200, "defaults" + std::to_string(seed));
        if (::testing::Test::HasFailure()) return;
    }
}

// Every raster mode, every join, and boxes in particular.
TEST(GdiWalker, EveryModeAndJoinDrawsTheSame) {
    for (std::int32_t mode = 1; mode <= 16; ++mode)
        for (std::int32_t join = 0; join <= 3; ++join) {
            RayStyle s;
            s.draw_mode = mode;
            s.join_style = join;
            s.speed = 40;
            s.pen_width = 1 + (mode * 3 + join) % 24;
            s.leave_painted = mode % 2;
            s.trail_length = 37;
            s.steps_per_tick = 8;
            check_same(s, static_cast<std::uint64_t>(mode * 10 + join), 30,
                       "mode" + std::to_string(mode) + "join" + std::to_string(join));
            if (::testing::Test::HasFailure()) return;
        }
}

}  // namespace
}  // namespace mokemoke::win32

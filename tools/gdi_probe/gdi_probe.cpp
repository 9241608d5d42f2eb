// Asks GDI what a pen lights: each case line "x0 y0 x1 y1 w" of the input is
// drawn with a solid white pen of width w (MoveToEx, LineTo) on a black
// 32-bit top-down DIB section, and the lit pixels are written as row spans.
//
//   gdi_probe.exe WIDTH HEIGHT CASES OUT
//
// For each case, in order, OUT gets a line "case N" and then one line
// "y left right" (right exclusive) per run of lit pixels, top row first.
// Built for Windows and run under Wine by scripts/gdi-fixtures; the raster
// tests read what it wrote and never need Wine themselves.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <optional>
#include <utility>

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A memory DC with a DIB section selected, so that the pixels GDI draws can
// be read straight from memory.
class Canvas {
public:
    static std::optional<Canvas> make(int width, int height) {
        Canvas c;
        c.width_ = width;
        c.height_ = height;
        c.dc_ = CreateCompatibleDC(nullptr);
        if (!c.dc_) return std::nullopt;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // negative: row 0 is the top
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        c.bitmap_ = CreateDIBSection(c.dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!c.bitmap_ || !bits) return std::nullopt;
        c.pixels_ = static_cast<std::uint32_t*>(bits);
        c.previous_ = SelectObject(c.dc_, c.bitmap_);
        SetROP2(c.dc_, R2_COPYPEN);
        return c;
    }

    Canvas(Canvas&& other) noexcept { *this = std::move(other); }
    Canvas& operator=(Canvas&& other) noexcept {
        std::swap(dc_, other.dc_);
        std::swap(bitmap_, other.bitmap_);
        std::swap(previous_, other.previous_);
        std::swap(pixels_, other.pixels_);
        width_ = other.width_;
        height_ = other.height_;
        return *this;
    }
    ~Canvas() {
        if (dc_) {
            if (previous_) SelectObject(dc_, previous_);
            DeleteDC(dc_);
        }
        if (bitmap_) DeleteObject(bitmap_);
    }

    void clear() {
        GdiFlush();  // GDI may still be writing into the section
        std::fill(pixels_, pixels_ + static_cast<std::size_t>(width_) * height_, 0u);
    }

    bool line(int x0, int y0, int x1, int y1, int pen_width) {
        LOGPEN style{};
        style.lopnStyle = PS_SOLID;
        style.lopnWidth.x = pen_width;
        style.lopnColor = RGB(255, 255, 255);
        HPEN pen = CreatePenIndirect(&style);
        if (!pen) return false;
        HGDIOBJ before = SelectObject(dc_, pen);
        MoveToEx(dc_, x0, y0, nullptr);
        LineTo(dc_, x1, y1);
        SelectObject(dc_, before);
        DeleteObject(pen);
        GdiFlush();
        return true;
    }

    void write_spans(std::FILE* out) const {
        for (int y = 0; y < height_; ++y) {
            const std::uint32_t* row = pixels_ + static_cast<std::size_t>(y) * width_;
            int x = 0;
            while (x < width_) {
                if (!lit(row[x])) {
                    ++x;
                    continue;
                }
                const int left = x;
                while (x < width_ && lit(row[x])) ++x;
                std::fprintf(out, "%d %d %d\n", y, left, x);
            }
        }
    }

private:
    Canvas() = default;
    static bool lit(std::uint32_t pixel) { return (pixel & 0xFFFFFFu) == 0xFFFFFFu; }

    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    std::uint32_t* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

int usage() {
    std::fputs("usage: gdi_probe WIDTH HEIGHT CASES OUT\n", stderr);
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 5) return usage();
    const int width = static_cast<int>(std::wcstol(argv[1], nullptr, 10));
    const int height = static_cast<int>(std::wcstol(argv[2], nullptr, 10));
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return usage();
    File in(_wfopen(argv[3], L"r"));
    if (!in) {
        std::fwprintf(stderr, L"gdi_probe: cannot read %ls\n", argv[3]);
        return 1;
    }
    File out(_wfopen(argv[4], L"wb"));
    if (!out) {
        std::fwprintf(stderr, L"gdi_probe: cannot write %ls\n", argv[4]);
        return 1;
    }
    auto canvas = Canvas::make(width, height);
    if (!canvas) {
        std::fputs("gdi_probe: no DIB section\n", stderr);
        return 1;
    }
    long number = 0;
    int x0, y0, x1, y1, w;
    int fields;
    while ((fields = std::fscanf(in.get(), "%d %d %d %d %d", &x0, &y0, &x1, &y1, &w)) == 5) {
        canvas->clear();
        if (!canvas->line(x0, y0, x1, y1, w)) {
            std::fprintf(stderr, "gdi_probe: no pen of width %d\n", w);
            return 1;
        }
        std::fprintf(out.get(), "case %ld\n", number++);
        canvas->write_spans(out.get());
    }
    if (fields != EOF) {
        std::fprintf(stderr, "gdi_probe: case %ld is not five numbers\n", number);
        return 1;
    }
    if (std::fflush(out.get()) != 0) {
        std::fputs("gdi_probe: writing failed\n", stderr);
        return 1;
    }
    return 0;
}

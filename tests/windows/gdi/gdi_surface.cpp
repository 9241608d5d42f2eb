#include "windows/gdi/gdi_surface.h"

#include <algorithm>
#include <limits>

#include "core/numeric/numeric.h"

namespace mokemoke::win32 {

GdiSurface::GdiSurface(HDC dc)
    : dc_(dc),
      original_pen_(SelectObject(dc, GetStockObject(NULL_PEN))),
      original_brush_(SelectObject(dc, GetStockObject(NULL_BRUSH))),
      original_mode_(GetROP2(dc)) {}

GdiSurface::~GdiSurface() {
    SelectObject(dc_, original_pen_);
    SelectObject(dc_, original_brush_);
    SetROP2(dc_, original_mode_);
    for (HPEN pen : pens_)
        if (pen) DeleteObject(pen);
}

void GdiSurface::set_raster_mode(std::int32_t mode) {
    mode_valid_ = mode >= R2_BLACK && mode <= R2_WHITE;
    if (mode_valid_) SetROP2(dc_, mode);
}

PenHandle GdiSurface::create_pen(const PenSpec& pen_spec) {
    LOGPEN logpen{};
    logpen.lopnStyle = PS_SOLID;
    logpen.lopnWidth.x = std::max(pen_spec.width, 1);
    logpen.lopnColor = pen_spec.colour & 0x00FFFFFFu;
    HPEN pen = CreatePenIndirect(&logpen);
    if (!pen) return 0;
    pens_.push_back(pen);
    return static_cast<PenHandle>(pens_.size());
}

HPEN GdiSurface::pen_of(PenHandle pen) const {
    if (pen == 0 || pen > pens_.size()) return nullptr;
    return pens_[pen - 1];
}

void GdiSurface::select_pen(PenHandle pen) {
    HPEN h = pen_of(pen);
    SelectObject(dc_, h ? static_cast<HGDIOBJ>(h) : GetStockObject(NULL_PEN));
    selected_ = h ? pen : 0;
}

void GdiSurface::delete_pen(PenHandle pen) {
    HPEN h = pen_of(pen);
    if (!h) return;
    // GDI will not delete a pen that a DC holds: deselect it first.
    if (selected_ == pen) {
        SelectObject(dc_, GetStockObject(NULL_PEN));
        selected_ = 0;
    }
    DeleteObject(h);
    pens_[pen - 1] = nullptr;
    // Handles are only ever compared with the table, so the last ones can
    // go: the vector stays as short as the pens alive at its end.
    while (!pens_.empty() && !pens_.back()) pens_.pop_back();
}

std::size_t GdiSurface::live_pens() const {
    return static_cast<std::size_t>(std::count_if(pens_.begin(), pens_.end(), [](HPEN p) { return p; }));
}

void GdiSurface::move_to(std::int32_t x, std::int32_t y) {
    MoveToEx(dc_, x, y, nullptr);
}

void GdiSurface::line_to(std::int32_t x, std::int32_t y) {
    if (mode_valid_ && selected_ != 0) LineTo(dc_, x, y);
    else MoveToEx(dc_, x, y, nullptr);
}

void GdiSurface::box(double x1, double y1, double x2, double y2, Colour colour) {
    if (!mode_valid_) return;
    const std::int64_t ax = round_to_long(x1), ay = round_to_long(y1);
    const std::int64_t bx = round_to_long(x2), by = round_to_long(y2);
    const std::int64_t left = std::min(ax, bx), right = std::max(ax, bx);
    const std::int64_t top = std::min(ay, by), bottom = std::max(ay, by);
    const auto limit = [](std::int64_t v) {
        return static_cast<int>(std::min<std::int64_t>(v, std::numeric_limits<std::int32_t>::max()));
    };
    // A one-pixel pen of the box's colour; the hollow brush leaves the
    // inside alone, so Rectangle draws the border, both corners included.
    LOGPEN logpen{PS_SOLID, {1, 0}, colour & 0x00FFFFFFu};
    HPEN pen = CreatePenIndirect(&logpen);
    HGDIOBJ previous = SelectObject(dc_, pen);
    POINT position{};
    if (left < right && top < bottom) {
        Rectangle(dc_, static_cast<int>(left), static_cast<int>(top), limit(right + 1), limit(bottom + 1));
    } else {
        // A box one pixel wide or high is a line. Rectangle would draw some
        // of its pixels twice (an exclusive-or pen then leaves them as they
        // were) and a single pixel not at all; one line paints each once.
        MoveToEx(dc_, static_cast<int>(left), static_cast<int>(top), &position);
        if (left < right) LineTo(dc_, limit(right + 1), static_cast<int>(top));
        else LineTo(dc_, static_cast<int>(left), limit(bottom + 1));
        MoveToEx(dc_, position.x, position.y, nullptr);
    }
    SelectObject(dc_, previous);
    DeleteObject(pen);
}

Colour GdiSurface::get_pixel(std::int32_t x, std::int32_t y) const {
    const COLORREF c = GetPixel(dc_, x, y);
    return c == CLR_INVALID ? outside_pixel : static_cast<Colour>(c);
}

}  // namespace mokemoke::win32

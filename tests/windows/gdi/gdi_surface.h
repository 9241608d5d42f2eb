// A drawing surface that hands every operation to GDI on a device context:
// CreatePenIndirect, SelectObject, SetROP2, MoveToEx, LineTo, Rectangle,
// GetPixel, DeleteObject. It is the ground truth our own rasterizer is held
// against under Wine, and it draws the same pictures on Windows itself.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "core/raster/draw_surface.h"

namespace mokemoke::win32 {

class GdiSurface final : public DrawSurface {
public:
    // Draws on `dc`, which the caller keeps alive; the DC's own pen, brush
    // and raster mode are put back by the destructor.
    explicit GdiSurface(HDC dc);
    ~GdiSurface() override;
    GdiSurface(const GdiSurface&) = delete;
    GdiSurface& operator=(const GdiSurface&) = delete;

    void set_raster_mode(std::int32_t mode) override;
    PenHandle create_pen(const PenSpec& pen_spec) override;
    void select_pen(PenHandle pen) override;
    void delete_pen(PenHandle pen) override;
    void move_to(std::int32_t x, std::int32_t y) override;
    void line_to(std::int32_t x, std::int32_t y) override;
    void box(double x1, double y1, double x2, double y2, Colour colour) override;
    Colour get_pixel(std::int32_t x, std::int32_t y) const override;

    // Pens made and not yet deleted.
    std::size_t live_pens() const;

private:
    HPEN pen_of(PenHandle pen) const;

    HDC dc_;
    HGDIOBJ original_pen_;
    HGDIOBJ original_brush_;
    int original_mode_;
    // SetROP2 refuses a mode outside 1..16 and keeps the old one; ours then
    // draws nothing, so the surface remembers whether the last mode was good.
    bool mode_valid_ = true;
    // Handle h is pens_[h - 1]; a deleted pen leaves a null slot, so a stale
    // handle never reaches a later pen.
    std::vector<HPEN> pens_;
    PenHandle selected_ = 0;
};

}  // namespace mokemoke::win32

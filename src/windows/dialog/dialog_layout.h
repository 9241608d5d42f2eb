// Sizes of the Win32 dialog: twips to pixels at a monitor's DPI, the
// Japanese UI font every Windows has, and the extent of a text in a font.
#pragma once

#include <windows.h>

#include <string>

#include "core/dialog_model/control_table.h"

namespace mokemoke::win32 {

// Twips to pixels at `dpi` (1440 twips to the inch), to the nearest.
int twips_to_pixels(int twips, UINT dpi);

// The DPI of `window`'s monitor (96 where Windows cannot say).
UINT window_dpi(HWND window);

// The first of "Yu Gothic UI", "Meiryo UI", "MS UI Gothic" this system has
// (the last also where none is found, for Windows' own substitution).
std::wstring ui_font_family();

// `points` of the UI font at `dpi`; the caller deletes it.
HFONT make_ui_font(double points, UINT dpi, bool underline = false);

// Whether this system has a font of `family`.
bool has_font_family(const std::wstring& family);

// `designed` where this system has it, else ui_font_family().
std::wstring dialog_font_family(const std::wstring& designed);

// The dialog's font: `designed` at its size where the system has it, else
// the UI font at `stand_in_points` (they set wider); the caller deletes it.
HFONT make_dialog_font(const FontInfo& designed, double stand_in_points, UINT dpi);

// The extent of `text` in `font`, in pixels.
SIZE text_extent(HFONT font, const std::wstring& text);

// A check box's or option button's indicator with the gap before its
// caption, at `dpi`.
int indicator_width(UINT dpi);

}  // namespace mokemoke::win32

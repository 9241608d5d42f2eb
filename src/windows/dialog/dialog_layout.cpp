/*
 * Turns the dialog's designed measures into Win32 ones: twips and points into pixels, a designed
 * font family into an HFONT, a caption into its extent. Callers pass the DPI in and nothing here
 * remembers it, so after a DPI change they have to ask again. Fonts are picked by probing GDI for
 * the family first and falling back to ui_font_family, whose answer is worked out once per
 * process.
 */
#include "windows/dialog/dialog_layout.h"

#include <algorithm>
#include <array>

#include "windows/saver/wide_text.h"

namespace mokemoke::win32 {

namespace {

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);

// Windows 10's calls, looked up so that older systems still run at 96 DPI.
template <typename Fn>
Fn user32_call(const char* name) {
    // Null where user32.dll lacks the call, so callers test the pointer before using it.
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

int CALLBACK note_family(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    // Zero ends the enumeration: one match is enough.
    return 0;
}

bool has_family(HDC dc, const wchar_t* family) {
    LOGFONTW wanted{};
    // DEFAULT_CHARSET matches the family whatever character sets it covers.
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(wanted.lfFaceName, family, LF_FACESIZE);
    bool found = false;
    EnumFontFamiliesExW(dc, &wanted, note_family, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

}  // namespace

// MulDiv rounds to the nearest and multiplies in 64 bits: 4500 twips at 96 DPI are 300 pixels, 100
// twips are 6.67 and come out as 7.
int twips_to_pixels(int twips, UINT dpi) { return MulDiv(twips, static_cast<int>(dpi), 1440); }

UINT window_dpi(HWND window) {
    static const auto get_dpi = user32_call<GetDpiForWindowFn>("GetDpiForWindow");
    if (get_dpi && window) {
        if (const UINT dpi = get_dpi(window)) return dpi;
    }
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

std::wstring ui_font_family() {
    static const std::wstring chosen = [] {
        constexpr std::array<const wchar_t*, 3> families = {L"Yu Gothic UI", L"Meiryo UI", L"MS UI Gothic"};
        HDC screen = GetDC(nullptr);
        std::wstring pick = families.back();
        for (const wchar_t* family : families) {
            if (has_family(screen, family)) {
                pick = family;
                break;
            }
        }
        ReleaseDC(nullptr, screen);
        return pick;
    }();
    return chosen;
}

namespace {

HFONT make_font(const std::wstring& family, double points, UINT dpi, bool underline) {
    LOGFONTW font{};
    // Points go in as hundredths, hence 7200 for 72 to the inch: 9 points at 96 DPI give 900 * 96
    // / 7200 = 12. The minus sign asks for that height of the characters themselves, without the
    // internal leading.
    font.lfHeight = -MulDiv(static_cast<int>(points * 100 + 0.5), static_cast<int>(dpi), 7200);
    font.lfWeight = FW_NORMAL;
    font.lfUnderline = underline;
    font.lfCharSet = SHIFTJIS_CHARSET;
    font.lfQuality = CLEARTYPE_QUALITY;
    lstrcpynW(font.lfFaceName, family.c_str(), LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

}  // namespace

HFONT make_ui_font(double points, UINT dpi, bool underline) {
    return make_font(ui_font_family(), points, dpi, underline);
}

bool has_font_family(const std::wstring& family) {
    HDC screen = GetDC(nullptr);
    const bool found = has_family(screen, family.c_str());
    ReleaseDC(nullptr, screen);
    return found;
}

std::wstring dialog_font_family(const std::wstring& designed) {
    return has_font_family(designed) ? designed : ui_font_family();
}

HFONT make_dialog_font(const FontInfo& designed, double stand_in_points, UINT dpi) {
    const std::wstring family = wide_text(designed.family);
    if (has_font_family(family)) return make_font(family, designed.points, dpi, false);
    return make_font(ui_font_family(), stand_in_points, dpi, false);
}

SIZE text_extent(HFONT font, const std::wstring& text) {
    SIZE size{0, 0};
    HDC dc = CreateCompatibleDC(nullptr);
    // The old object goes back before the DC is deleted, so that the caller's font is no longer
    // selected here and can be deleted.
    HGDIOBJ old = SelectObject(dc, font);
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    DeleteDC(dc);
    return size;
}

int indicator_width(UINT dpi) {
    static const auto metrics_for_dpi = user32_call<GetSystemMetricsForDpiFn>("GetSystemMetricsForDpi");
    const int metric = metrics_for_dpi ? metrics_for_dpi(SM_CXMENUCHECK, dpi)
                                       : MulDiv(GetSystemMetrics(SM_CXMENUCHECK), static_cast<int>(dpi), 96);
    // The buttons draw their box 13 pixels wide at 96 DPI whatever the menu
    // check mark's metric says (Wine's is 11).
    const int box = std::max(metric, MulDiv(13, static_cast<int>(dpi), 96));
    // At 96 DPI this is at least 13 + 4 = 17 pixels.
    return box + MulDiv(4, static_cast<int>(dpi), 96);
}

}  // namespace mokemoke::win32

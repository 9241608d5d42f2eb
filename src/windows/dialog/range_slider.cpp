/*
 * Paints a trackbar's selection by custom draw and works out where it lies from the trackbar's own
 * channel, thumb and range. The control asks stage by stage: the answer at the first stage
 * requests item stages, the channel's item stage requests a call after it is painted, and in that
 * call the stretch is filled.
 */
#include "windows/dialog/range_slider.h"

#include <algorithm>

namespace mokemoke::win32 {

LRESULT draw_range_selection(const NMCUSTOMDRAW& draw) {
    // After the channel, before the thumb.
    if (draw.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (draw.dwDrawStage == CDDS_ITEMPREPAINT)
        return draw.dwItemSpec == TBCD_CHANNEL ? CDRF_NOTIFYPOSTPAINT : CDRF_DODEFAULT;
    if (draw.dwDrawStage != CDDS_ITEMPOSTPAINT || draw.dwItemSpec != TBCD_CHANNEL) return CDRF_DODEFAULT;
    HWND w = draw.hdr.hwndFrom;
    if (!(GetWindowLongW(w, GWL_STYLE) & TBS_ENABLESELRANGE)) return CDRF_DODEFAULT;
    const RECT stretch = selection_rect(w);
    if (stretch.right <= stretch.left) return CDRF_DODEFAULT;
    const int colour = IsWindowEnabled(w) ? COLOR_HIGHLIGHT : COLOR_GRAYTEXT;
    FillRect(draw.hdc, &stretch, GetSysColorBrush(colour));
    return CDRF_DODEFAULT;
}

RECT selection_rect(HWND slider) {
    RECT channel{}, thumb{};
    SendMessageW(slider, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    SendMessageW(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    const LONG minimum = static_cast<LONG>(SendMessageW(slider, TBM_GETRANGEMIN, 0, 0));
    const LONG maximum = static_cast<LONG>(SendMessageW(slider, TBM_GETRANGEMAX, 0, 0));
    const LONG start = static_cast<LONG>(SendMessageW(slider, TBM_GETSELSTART, 0, 0));
    const LONG end = static_cast<LONG>(SendMessageW(slider, TBM_GETSELEND, 0, 0));
    // The thumb's centre travels from half a thumb inside either end of the channel.
    const LONG half = (thumb.right - thumb.left) / 2;
    // For a channel from 10 to 210 and a thumb 11 wide, half is 5 and travel 189: the minimum lies
    // at 15, the maximum at 204, and the exclusive right edge at 205, half a thumb before the
    // channel's end.
    const LONG travel = channel.right - channel.left - 2 * half - 1;
    const auto x = [&](LONG value) {
        const LONG clamped = std::clamp(value, minimum, maximum);
        return channel.left + half +
               (maximum > minimum ? MulDiv(travel, clamped - minimum, maximum - minimum) : 0);
    };
    // Taller than the channel, so that it reads as a stretch of its own.
    const LONG middle = (channel.top + channel.bottom) / 2;
    const LONG band = std::max<LONG>(6, channel.bottom - channel.top + 2);
    RECT r{x(start), middle - band / 2, x(end) + 1, middle - band / 2 + band};
    // An empty selection would be 1 pixel wide; it is drawn 3 wide to stay visible.
    if (r.right - r.left < 3) r.right = r.left + 3;
    return r;
}

}  // namespace mokemoke::win32

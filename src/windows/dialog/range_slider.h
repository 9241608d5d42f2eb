// The range sliders' stretch, drawn by the dialog over the trackbar's
// channel: not every theme draws a trackbar's selection (Wine's default
// draws none).
#pragma once

#include <windows.h>

#include <commctrl.h>

namespace mokemoke::win32 {

// The NM_CUSTOMDRAW of a trackbar: its selection drawn after its channel,
// below the thumb, when it has TBS_ENABLESELRANGE.
LRESULT draw_range_selection(const NMCUSTOMDRAW& draw);

// Where a trackbar's selection is drawn, in its client area.
RECT selection_rect(HWND slider);

}  // namespace mokemoke::win32

// Pictures of the Win32 settings dialog's three pages for the manual:
//   dialog_shots.exe FOLDER
// writes FOLDER/windows-motion.bmp, windows-colour.bmp, windows-other.bmp
// from the screen (so under Wine it needs a display), in range mode so that
// the minimum labels show too. scripts/windows-dialog-screenshots runs it.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "windows/dialog/settings_window.h"
#include "windows/saver/bmp_file.h"

namespace {

// Keeps dispatching for at least the given time, so that the window can go on painting while it
// waits; a plain Sleep would freeze it. The short sleeps keep the loop from using a whole
// processor.
void pump_for(DWORD milliseconds) {
    const DWORD end = GetTickCount() + milliseconds;
    while (GetTickCount() < end) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(20);
    }
}

// Copies the window's rectangle from the screen, so anything lying over the window ends up in the
// picture. Returns false if the file cannot be opened, fully written or closed.
bool capture(HWND window, const std::filesystem::path& file) {
    RECT r{};
    GetWindowRect(window, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height stores the top row first. At 32 bits a row needs no padding, so the stride
    // passed below is simply the width in pixels.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    // GDI may hold drawing calls back in a batch; the pixels are read straight from memory next,
    // so the copy has to be finished.
    GdiFlush();
    const std::string bytes = mokemoke::win32::bmp_bytes(static_cast<const std::uint32_t*>(bits), width, height,
                                                  static_cast<std::size_t>(width));
    // A bitmap cannot be deleted while selected into a DC, so the old one goes back first.
    // Deleting it also frees bits, which is why the bytes are made before this.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    FILE* out = _wfopen(file.c_str(), L"wb");
    if (!out) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // fclose comes first in the expression so that the file is closed even after a short write.
    return std::fclose(out) == 0 && written;
}

}  // namespace

// Exits with 2 for wrong arguments, 1 if the window or a picture fails, and 0 otherwise. The
// folder has to exist, as nothing here creates it.
int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fputs("usage: dialog_shots.exe FOLDER\n", stderr);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    mokemoke::RayStyle style;
    // The ranges the Linux pictures show (tools/dialog_demo --range).
    style.speed_change_chance = 0.5f;
    style.speed_min = 100;
    style.speed_max = 1500;
    style.width_change_chance = 0.25f;
    style.width_min = 5;
    style.width_max = 400;
    // A settings file of its own that is never written.
    mokemoke::win32::SettingsWindow dialog(style, folder / "unused.ini", nullptr);
    if (!dialog.handle()) return 1;
    // In the order of the tabs, since the tab number picks the name.
    const wchar_t* names[] = {L"windows-motion.bmp", L"windows-colour.bmp", L"windows-other.bmp"};
    HWND strip = dialog.control("TabStrip1");
    for (int tab = 0; tab < 3; ++tab) {
        SendMessageW(strip, TCM_SETCURSEL, static_cast<WPARAM>(tab), 0);
        NMHDR header{strip, static_cast<UINT_PTR>(GetDlgCtrlID(strip)), TCN_SELCHANGE};
        SendMessageW(GetParent(strip), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
        // Paints the window and its children at once; the wait that follows leaves time for the
        // result to reach the screen before it is copied.
        RedrawWindow(dialog.handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        pump_for(800);
        if (!capture(dialog.handle(), folder / names[tab])) return 1;
    }
    return 0;
}

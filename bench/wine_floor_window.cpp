// Wine's floor for bench/windows-saver-cpu: an empty topmost window over the
// screen that wakes 30 times a second as the .scr's loop does (a Sleep to
// the frame's time, one look at the queue) and draws nothing. What it and
// its wineserver cost is what any full-screen Win32 program costs under
// Wine before it draws a pixel. Ends on WM_CLOSE or after the seconds given.
//   x86_64-w64-mingw32-g++ -O2 -municode -mwindows wine_floor_window.cpp -o floor.exe
#include <windows.h>

#include <cwchar>

namespace {

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    if (message == WM_ERASEBKGND) return 1;
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR arguments, int) {
    const long seconds = arguments && *arguments ? std::wcstol(arguments, nullptr, 10) : 3600;
    WNDCLASSW cls{};
    cls.style = CS_OWNDC;
    cls.lpfnWndProc = procedure;
    cls.hInstance = instance;
    cls.lpszClassName = L"wine floor";
    if (!RegisterClassW(&cls)) return 1;
    HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, cls.lpszClassName, L"wine floor", WS_POPUP,
                                  0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr,
                                  nullptr, instance, nullptr);
    if (!window) return 1;
    ShowWindow(window, SW_SHOW);
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000;
    MSG message;
    while (GetTickCount64() < end) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) return 0;
            DispatchMessageW(&message);
        }
        Sleep(33);
    }
    return 0;
}

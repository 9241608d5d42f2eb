// The window a preview or the settings dialog is given on the command line
// (/p HWND, /c:HWND): whether it can hold the preview, and whether it has
// gone, with its window or with the process that made it.
#pragma once

#include <windows.h>

namespace mokemoke::win32 {

enum class HostKind {
    usable,
    missing,       // no window has that number
    desktop,       // GetDesktopWindow(): a preview there covers every monitor
    message_only,  // under HWND_MESSAGE: never shown
};

HostKind host_kind(HWND window);

// Why a preview cannot be shown in a window of that kind, for the one-line
// message; empty for a usable one.
const char* host_refusal(HostKind kind);

// Watches a host window. Windows destroys a process's windows when it ends,
// but a child or owned window of another process is not always told (under
// Wine it never is), so the process is watched as well as the window.
class HostWatch {
public:
    HostWatch() = default;
    explicit HostWatch(HWND window);
    ~HostWatch();
    HostWatch(const HostWatch&) = delete;
    HostWatch& operator=(const HostWatch&) = delete;

    HWND window() const { return window_; }
    // The window is no window any more, or its process has ended.
    bool gone() const;

private:
    HWND window_ = nullptr;
    HANDLE process_ = nullptr;  // null where it may not be opened
};

}  // namespace mokemoke::win32

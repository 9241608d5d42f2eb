#include "windows/saver/host_window.h"

namespace mokemoke::win32 {
namespace {

// The parent of every top-level message-only window, found through one of
// our own, as Windows gives no name for it.
HWND message_root() {
    HWND probe = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    if (!probe) return nullptr;
    HWND root = GetAncestor(probe, GA_PARENT);
    DestroyWindow(probe);
    return root;
}

}  // namespace

HostKind host_kind(HWND window) {
    if (!window || !IsWindow(window)) return HostKind::missing;
    HWND desktop = GetDesktopWindow();
    if (window == desktop) return HostKind::desktop;
    HWND messages = message_root();
    // Up the parents: a child of a message-only window is never shown either.
    for (HWND at = window; at && at != desktop; at = GetAncestor(at, GA_PARENT))
        if (at == messages) return HostKind::message_only;
    return HostKind::usable;
}

const char* host_refusal(HostKind kind) {
    switch (kind) {
    case HostKind::missing: return "there is no such window";
    case HostKind::desktop: return "it is the desktop window, which the preview would cover";
    case HostKind::message_only: return "it is a message-only window, which shows nothing";
    case HostKind::usable: break;
    }
    return "";
}

HostWatch::HostWatch(HWND window) : window_(window) {
    DWORD id = 0;
    if (window && GetWindowThreadProcessId(window, &id) && id != GetCurrentProcessId())
        process_ = OpenProcess(SYNCHRONIZE, FALSE, id);
}

HostWatch::~HostWatch() {
    if (process_) CloseHandle(process_);
}

bool HostWatch::gone() const {
    if (!window_) return false;
    if (!IsWindow(window_)) return true;
    return process_ && WaitForSingleObject(process_, 0) == WAIT_OBJECT_0;
}

}  // namespace mokemoke::win32

/*
 * Makes a hidden window for as long as the object lives, with the class and title that
 * saver_window_exists looks for.
 */
#include "windows/saver/instance_mark.h"

#include "core/settings/product.h"
#include "windows/saver/desktop_services.h"
#include "windows/saver/wide_text.h"

namespace mokemoke::win32 {

InstanceMark::InstanceMark() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    // A class is registered once per process, so a later mark finds it here and skips the
    // registration.
    if (!GetClassInfoExW(instance, instance_mark_class, &cls)) {
        cls.cbSize = sizeof cls;
        cls.lpfnWndProc = DefWindowProcW;
        cls.hInstance = instance;
        cls.lpszClassName = instance_mark_class;
        RegisterClassExW(&cls);
    }
    // Never shown, so neither the taskbar nor Alt+Tab lists it.
    window_ = CreateWindowExW(WS_EX_TOOLWINDOW, instance_mark_class, wide_text(saver_title).c_str(), WS_POPUP, 0, 0,
                              1, 1, nullptr, nullptr, instance, nullptr);
}

InstanceMark::~InstanceMark() {
    // Windows lets only the thread that created a window destroy it.
    if (window_) DestroyWindow(window_);
}

}  // namespace mokemoke::win32

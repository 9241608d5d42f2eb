// A hidden top-level window titled as the saver, which marks a running
// instance while the settings dialog is open: the saver window behind the
// dialog comes and goes with the preview's loads, the mark does not.
#pragma once

#include <windows.h>

namespace mokemoke::win32 {

class InstanceMark {
public:
    InstanceMark();
    ~InstanceMark();
    InstanceMark(const InstanceMark&) = delete;
    InstanceMark& operator=(const InstanceMark&) = delete;

    // Null when Windows could not make it.
    HWND handle() const { return window_; }

private:
    HWND window_ = nullptr;
};

}  // namespace mokemoke::win32

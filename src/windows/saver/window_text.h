// A window's text, whole, as Windows holds it.
#pragma once

#include <windows.h>

#include <string>

namespace mokemoke::win32 {

inline std::wstring window_text(HWND w) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(w)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(w, text.data(), static_cast<int>(text.size()))));
    return text;
}

}  // namespace mokemoke::win32

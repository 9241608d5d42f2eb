/*
 * Converts between UTF-8 and UTF-16 with the Windows conversion calls, and writes UTF-8 text to
 * the process's standard handles. Each conversion calls Windows twice: first without a buffer to
 * learn the length, then into a string of that length. Both print functions go through one writer,
 * which picks wide or raw output by what the handle turns out to be.
 */
#include "windows/saver/wide_text.h"

#include <windows.h>

namespace mokemoke::win32 {

std::wstring wide_text(std::string_view utf8) {
    // The conversion call treats a length of 0 as an error, so empty text never reaches it.
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string utf8_from_wide(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

namespace {

void write_to(DWORD which, std::string_view text) {
    HANDLE handle = GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        // Attaching can supply the handle, so it is asked for again; with no parent console the
        // text is dropped.
        if (AttachConsole(ATTACH_PARENT_PROCESS)) handle = GetStdHandle(which);
        if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
    }
    DWORD written = 0;
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        // A console takes wide text whatever its code page.
        const std::wstring wide = wide_text(text);
        WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    } else {
        // A file or pipe gets the UTF-8 bytes unchanged.
        WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }
}

}  // namespace

void print_error_line(std::string_view line) {
    std::string text(line);
    text += '\n';
    write_to(STD_ERROR_HANDLE, text);
}

void print_output(std::string_view text) {
    write_to(STD_OUTPUT_HANDLE, text);
}

}  // namespace mokemoke::win32

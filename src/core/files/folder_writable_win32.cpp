// Whether a folder can be written, on Windows: its access rules, the
// user's groups, a read-only medium and the elevation of the process all
// decide, and only Windows knows how they add up, so ask it by making a
// file there and letting it go again.
#include "core/files/folder_writable.h"

#include <windows.h>

namespace mokemoke {

bool folder_writable(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return false;
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path probe =
            folder / (L".mokemoke-write-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                      std::to_wstring(attempt));
        const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                                        nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            return true;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    return false;
}

// Windows' own answer to folder_writable already tells a system folder from
// a portable copy's for the user who runs the program.
bool is_system_folder(const std::filesystem::path&) { return false; }

}  // namespace mokemoke

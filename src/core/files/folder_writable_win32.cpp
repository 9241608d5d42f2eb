// Whether a folder can be written, on Windows: its access rules, the
// user's groups, a read-only medium and the elevation of the process all
// decide, and only Windows knows how they add up, so ask it by making a
// file there and letting it go again. The system folders are Windows' own
// and the programs' ones.
#include "core/files/folder_writable.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <string>
#include <vector>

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

namespace {

// The long form of a full path, without a separator at its end, as the
// folders Windows names are compared with it.
std::wstring comparable(const std::filesystem::path& path) {
    std::wstring text = path.wstring();
    std::vector<wchar_t> buffer(32768);
    DWORD n = GetFullPathNameW(text.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (n > 0 && n < buffer.size()) text.assign(buffer.data(), n);
    n = GetLongPathNameW(text.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n > 0 && n < buffer.size()) text.assign(buffer.data(), n);
    while (text.size() > 3 && (text.back() == L'\\' || text.back() == L'/')) text.pop_back();
    return text;
}

// `path` is `folder` or lies inside it; letter case aside, as the file
// system compares names.
bool inside(const std::wstring& path, const std::wstring& folder) {
    if (folder.empty() || path.size() < folder.size()) return false;
    if (CompareStringOrdinal(path.data(), static_cast<int>(folder.size()), folder.data(),
                             static_cast<int>(folder.size()), TRUE) != CSTR_EQUAL)
        return false;
    return path.size() == folder.size() || path[folder.size()] == L'\\' || folder.back() == L'\\';
}

std::wstring known_folder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)) && path) folder = path;
    CoTaskMemFree(path);
    return folder;
}

}  // namespace

// The Windows folder (System32 and SysWOW64 in it) and the Program Files
// folders: what is installed there is everyone's, and an administrator
// or an elevated process may well write there, so a settings file made
// beside the program would outlive it and become every user's.
bool is_system_folder(const std::filesystem::path& folder) {
    const std::wstring path = comparable(folder);
    std::vector<std::wstring> system;
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    if (const UINT n = GetSystemWindowsDirectoryW(buffer.data(), static_cast<UINT>(buffer.size()));
        n > 0 && n < buffer.size())
        system.emplace_back(buffer.data(), n);
    for (REFKNOWNFOLDERID id : {FOLDERID_Windows, FOLDERID_ProgramFiles, FOLDERID_ProgramFilesX86})
        system.push_back(known_folder(id));
    for (const std::wstring& root : system)
        if (!root.empty() && inside(path, comparable(root))) return true;
    return false;
}

}  // namespace mokemoke

// The user's folders on Windows: the roaming application data folder for
// settings (%APPDATA%), the local one for what may be thrown away.
#include "core/files/config_folder.h"

#include <system_error>

#include <windows.h>
#include <shlobj.h>

namespace mokemoke {
namespace {

std::optional<std::filesystem::path> known_folder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    const HRESULT result = SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path);
    std::optional<std::filesystem::path> folder;
    if (SUCCEEDED(result) && path && *path) folder = std::filesystem::path(path);
    CoTaskMemFree(path);
    return folder;
}

}  // namespace

std::optional<std::filesystem::path> user_config_folder() { return known_folder(FOLDERID_RoamingAppData); }

std::string_view config_folder_choice() { return {}; }

std::optional<std::filesystem::path> user_cache_folder() { return known_folder(FOLDERID_LocalAppData); }

std::vector<std::filesystem::path> system_config_folders() {
    std::vector<std::filesystem::path> folders;
    if (const auto data = known_folder(FOLDERID_ProgramData)) folders.push_back(*data);
    return folders;
}

bool make_missing_folders(const std::filesystem::path& folder) {
    // Each step from the root, so that a missing parent is made first; the
    // new folders inherit the access rules of the user's profile.
    std::filesystem::path prefix;
    for (const std::filesystem::path& part : folder) {
        prefix /= part;
        if (!prefix.has_relative_path()) continue;  // "C:\" or "\\server\share\" itself
        if (!CreateDirectoryW(prefix.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
    }
    std::error_code ec;
    return std::filesystem::is_directory(folder, ec);
}

}  // namespace mokemoke

// The user's configuration and cache folders: on POSIX systems as the XDG
// base directories name them, on Windows the roaming and the local
// application data folders (%APPDATA%, %LOCALAPPDATA%).
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace mokemoke {

// POSIX only: $XDG_CONFIG_HOME when it is an absolute path, else
// $HOME/.config when HOME is absolute, else the account's home folder (from
// the password database) plus ".config"; nullopt when none of them names an
// absolute folder. Relative values are ignored, as the XDG rules ask.
std::optional<std::filesystem::path> config_folder_from(std::optional<std::string_view> xdg_config_home,
                                                        std::optional<std::string_view> home,
                                                        std::optional<std::string_view> account_home);

// The same, from this process's environment and account; on Windows the
// known folder of roaming application data.
std::optional<std::filesystem::path> user_config_folder();

// How a user names another configuration folder, for messages ("set
// XDG_CONFIG_HOME to one"); empty on Windows, whose known folder is the
// system's to move.
std::string_view config_folder_choice();

// POSIX only: the system's configuration folders, most important first:
// the absolute entries of $XDG_CONFIG_DIRS (a colon-separated list), or
// /etc/xdg when it is unset or names none, as the XDG rules ask.
std::vector<std::filesystem::path> system_config_folders_from(std::optional<std::string_view> xdg_config_dirs);

// The same, from this process's environment; on Windows the known folder of
// the machine's program data (%ProgramData%).
std::vector<std::filesystem::path> system_config_folders();

// The user's cache folder by the same rules: $XDG_CACHE_HOME, else
// $HOME/.cache, else the account's home folder plus ".cache"; on Windows
// the known folder of local application data.
std::optional<std::filesystem::path> user_cache_folder();

// Makes each missing folder on the way to FOLDER, with mode 0700 (on
// Windows with the access rules it inherits), leaving existing ones as they
// are; false when one could not be made or is not a folder. On POSIX
// systems each is made in the folder walked before it, under the rule of
// walk_path (trusted_path.h), so a link of another user's on the way, or a
// ".." after one, never leads a folder into another user's.
bool make_missing_folders(const std::filesystem::path& folder);

}  // namespace mokemoke

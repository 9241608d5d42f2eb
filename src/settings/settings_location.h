// Which settings file a run uses. Beside the program when its folder can be
// written, so that a portable copy keeps its settings with it; otherwise,
// for a shared install, one file per user in the configuration folder, which
// starts as a copy of the file beside the program (the system's default set)
// when there is one.
#pragma once

#include <filesystem>
#include <optional>

namespace mokemoke {

inline constexpr char settings_file_name[] = "もけもけ光線.ini";

struct SettingsLocation {
    // The file every read and write of the run uses.
    std::filesystem::path file;
    // True when `file` is the user's own, in the configuration folder.
    bool per_user = false;
    // For a per-user file: the file beside the program it starts from, when
    // that folder is known (whether the file exists is seen only when used).
    std::optional<std::filesystem::path> seed;

    friend bool operator==(const SettingsLocation&, const SettingsLocation&) = default;
};

// The decision, from what the caller found out:
//   program folder known and writable  -> PROGRAM/もけもけ光線.ini
//   otherwise, a configuration folder  -> CONFIG/mokemoke/もけもけ光線.ini,
//                                         seeded from PROGRAM/もけもけ光線.ini
//   neither                            -> PROGRAM/もけもけ光線.ini (its writes
//                                         fail), or the bare name in the
//                                         working folder when PROGRAM is unknown
SettingsLocation choose_settings_location(const std::optional<std::filesystem::path>& program_folder,
                                          bool program_folder_writable,
                                          const std::optional<std::filesystem::path>& config_folder);

// Whether this process may create and rename files in `folder`: the kernel's
// own answer for the effective user (permission bits, ACLs, read-only
// mounts). Root may write everywhere but on read-only mounts.
bool folder_writable(const std::filesystem::path& folder);

// The decision for this process: its program file, its environment.
SettingsLocation settings_location();

// settings_location().file.
std::filesystem::path settings_path();

// Readies a per-user file before a run that may write it: creates the
// folders up to it (new ones 0700) and, when nothing is at `file` yet and the
// seed is a readable regular file, copies the seed there byte for byte. A
// file beside the program needs nothing. False when the folder cannot be
// made or the copy fails; the run then goes on, and its writes fail as they
// would in any folder that cannot be written.
bool prepare_settings_file(const SettingsLocation& location);

// For a reader that never writes (the render): the file, or, while a
// per-user file does not exist yet, the seed it would start as.
std::filesystem::path settings_file_to_read(const SettingsLocation& location);

}  // namespace mokemoke

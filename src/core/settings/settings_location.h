// Which settings file a run uses. Beside the program when the user can
// write its folder and it is no system folder, so that a portable copy
// keeps its settings with it; otherwise one file per user in the
// configuration folder, which starts as a copy of the administrator's
// default set (mokemoke/もけもけ光線.ini in the system's configuration
// folders, /etc/xdg by default; %ProgramData% on Windows) when there is
// one. A program in a system folder never writes beside itself: root may
// write there, and what it left would outlive the package and become
// everyone's.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "core/files/folder_writable.h"

namespace mokemoke {

inline constexpr char settings_file_name[] = "もけもけ光線.ini";

struct SettingsLocation {
    // The file every read and write of the run uses.
    std::filesystem::path file;
    // True when `file` is the user's own, in the configuration folder.
    bool per_user = false;
    // For a per-user file: the administrator's default set it starts from
    // (whether the file exists is seen again when it is used).
    std::optional<std::filesystem::path> seed;

    friend bool operator==(const SettingsLocation&, const SettingsLocation&) = default;
};

// The decision, from what the caller found out:
//   program folder known, and settings may live there -> PROGRAM/もけもけ光線.ini
//   otherwise, a configuration folder                  -> CONFIG/mokemoke/もけもけ光線.ini,
//                                                         seeded from `default_set`
//   neither                                            -> PROGRAM/もけもけ光線.ini (its
//                                                         writes fail), or the bare name in
//                                                         the working folder when PROGRAM
//                                                         is unknown
SettingsLocation choose_settings_location(const std::optional<std::filesystem::path>& program_folder,
                                          bool settings_beside_program,
                                          const std::optional<std::filesystem::path>& config_folder,
                                          const std::optional<std::filesystem::path>& default_set);

// The administrator's default set: mokemoke/もけもけ光線.ini in the first of
// `folders` (system_config_folders()) that holds one, else in the first of
// them; nullopt when there are none.
std::optional<std::filesystem::path> default_set_file(const std::vector<std::filesystem::path>& folders);

// The decision for this process: its program file, its environment.
SettingsLocation settings_location();

// settings_location().file.
std::filesystem::path settings_path();

// Readies a per-user file before a run that may write it: creates the
// folders up to it (new ones 0700) and, when nothing is at `file` yet and the
// default set is a readable regular file, copies it there byte for byte. A
// file beside the program needs nothing. False when the folder cannot be
// made or the copy fails; the run then goes on, and its writes fail as they
// would in any folder that cannot be written.
bool prepare_settings_file(const SettingsLocation& location);

// For a reader that never writes (the render): the file, or, while a
// per-user file does not exist yet, the seed it would start as.
std::filesystem::path settings_file_to_read(const SettingsLocation& location);

// Why `path`, named as a settings file to read, is none: "it is a folder",
// "it is not a regular file" (a FIFO, a device, a socket) or, when nothing
// is there, "give a settings file that is there".
const char* not_a_settings_file(const std::filesystem::path& path);

}  // namespace mokemoke

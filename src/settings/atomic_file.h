// Whole-file reads and crash-safe replacement of small files.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace mokemoke {

struct FileContents {
    bool exists = false;  // false: there was no file (bytes is then empty)
    std::string bytes;
};

// The whole file; nullopt on any failure other than the file not existing
// (a folder, no permission, an I/O error), so a caller never mistakes an
// unreadable file for an empty one and overwrites it.
std::optional<FileContents> read_file(const std::filesystem::path& path);

// Replaces the file with `bytes` so that a reader sees the old file or the
// new one, never a mix: a temporary file in the same folder, every write and
// the close checked, fsync, rename over the old file, fsync of the folder.
// The old file's permission bits (and owner, where allowed) are kept; a new
// file gets `new_file_mode` less the umask. A symbolic link is followed and
// its target replaced. On failure (full disk, folder not writable, ...) the
// old file is left exactly as it was, the temporary file is removed, and the
// result is false.
bool replace_file(const std::filesystem::path& path, std::string_view bytes, mode_t new_file_mode = 0666);

}  // namespace mokemoke

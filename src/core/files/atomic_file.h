// Whole-file reads and crash-safe replacement of small files. What is said
// of links, modes and O_TMPFILE is the POSIX build's; on Windows (through
// the wide-character calls only) a pipe or device under the name is refused
// as a FIFO is, the temporary file is flushed (FlushFileBuffers) and moved
// over the old one with MoveFileExW(MOVEFILE_REPLACE_EXISTING |
// MOVEFILE_WRITE_THROUGH), waiting up to a second for other programs to
// let go of the old file; a file marked read-only is not replaced, the new
// file takes its folder's access rules, and temporary files of killed
// saves are removed once they are a minute old.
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

// The whole file; nullopt on any failure other than the file not existing,
// so a caller never mistakes an unreadable file for an empty one and
// overwrites it. Only regular files are read, opened without blocking (a
// FIFO in its place is refused, never waited on). The path is walked under
// the rule of walk_path (trusted_path.h): a link that breaks it makes the
// file unreadable, as does a file larger than 256 MiB (no settings file is,
// and reading one could exhaust memory). On failure `why`, when given, says
// why in a few words.
std::optional<FileContents> read_file(const std::filesystem::path& path, std::string* why = nullptr);

// Replaces the file with `bytes` so that a reader sees the old file or the
// new one, never a mix: a temporary file in the same folder, every write
// checked, fsync, rename over the old file, fsync of the folder. The
// temporary file has no name until it is complete (O_TMPFILE, where the
// file system has it) and is locked while its save runs; a save removes
// the unlocked ones that killed saves left behind, so none outlives the
// next save. The old file's permission bits (and owner, where allowed) are
// kept; a new file gets `new_file_mode` less the umask. A symbolic link is
// followed and its target replaced, only under the rule of walk_path; every
// step after the walk is made in the folder it opened. On
// failure (full disk, folder not writable, a link that is not ours, ...)
// the old file is left exactly as it was, no temporary file stays, errno
// tells why, and the result is false.
bool replace_file(const std::filesystem::path& path, std::string_view bytes, mode_t new_file_mode = 0666);

}  // namespace mokemoke

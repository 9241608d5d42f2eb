// Opening only regular files, never waiting: opening a FIFO for reading
// waits for a writer, and for writing waits for a reader, for ever. Only
// create_regular_stream is on Windows too.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace mokemoke {

// The whole of the regular file `name` in the folder `folder` (a descriptor,
// or AT_FDCWD for a path), opened with `flags` added to a non-blocking
// read-only open. Nullopt, with errno set and `why` saying why in a few
// words, when it cannot be opened (ENOENT: it does not exist), is not a
// regular file, cannot be read or grows beyond `limit` bytes.
std::optional<std::string> read_regular_file_at(int folder, const char* name, int flags, std::size_t limit,
                                                std::string* why = nullptr);

// The same for a descriptor already open for reading.
std::optional<std::string> read_regular_descriptor(int fd, std::size_t limit, std::string* why = nullptr);

// The same for a path, following links as any program does.
std::optional<std::string> read_regular_file(const std::filesystem::path& path, std::size_t limit,
                                             std::string* why = nullptr);

// A regular file opened for writing, created (mode 0666 less the umask) or
// emptied; -1, with `why` saying why, when it cannot be, or when something
// other than a regular file (a FIFO, a device, a folder) has that name:
// that is refused, never opened or waited on.
int create_regular_file(const std::filesystem::path& path, std::string* why = nullptr);

// The same file as a stream for binary writing; null, with `why`, when it
// cannot be. On Windows a folder, a pipe, a console or a device under the
// name is refused alike, before the file is emptied.
std::FILE* create_regular_stream(const std::filesystem::path& path, std::string* why = nullptr);

}  // namespace mokemoke

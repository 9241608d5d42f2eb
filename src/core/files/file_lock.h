// An exclusive lock of a file among the processes that change it: a save
// reads the file, changes its own keys and writes it back, so two saves at
// the same moment must take turns, or one of them would write back what it
// read before the other's change and lose it.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace mokemoke {

// Held while it lives; released when it goes (and by the system when the
// process ends, however it ends).
class FileLock {
public:
    // Takes the open, locked lock file: a descriptor, or a HANDLE on Windows.
    explicit FileLock(std::intptr_t held) : held_(held) {}
    FileLock(FileLock&& other) noexcept : held_(std::exchange(other.held_, none)) {}
    FileLock& operator=(FileLock&& other) noexcept {
        std::swap(held_, other.held_);
        return *this;
    }
    ~FileLock();

private:
    static constexpr std::intptr_t none = -1;  // as -1 and INVALID_HANDLE_VALUE
    std::intptr_t held_;
};

// What stands where the lock file goes, when it is no regular file.
enum class LockFileKind { folder, link, other };

// Why such a lock file is refused, in the same words on every system.
inline std::string lock_file_refusal(LockFileKind kind, const std::string& name) {
    return "its lock file " + name +
           (kind == LockFileKind::folder ? " is a folder"
            : kind == LockFileKind::link ? " is a link"
                                         : " is not a regular file");
}

// Locks `path` through the lock file ".NAME.lock" beside it (in the folder
// that path's walk leads to, under the rule of walk_path), made when
// missing with the read and write bits of the file itself, so that whoever
// may change the file may take its lock. The lock file stays: removing it
// would let two processes hold locks of two different files. Waits at most
// `patience` for another holder of the user's own lock file; another
// user's is taken only when it is free at once. Nullopt, with `why` saying
// why, when the lock file cannot be made or opened (a folder that cannot
// be written, a link that is not the user's, anything but a regular file
// in its place, said by lock_file_refusal), another user holds it ("... is
// held by another user (NAME)") or the lock was not given in time ("another
// program is saving this file"). On Windows the path is taken as it is and
// the lock is LockFileEx's.
std::optional<FileLock> lock_file(const std::filesystem::path& path, std::string* why = nullptr,
                                  std::chrono::milliseconds patience = std::chrono::seconds(10));

}  // namespace mokemoke

// The lock of a file on Windows: LockFileEx on the lock file beside it.
#include "core/files/file_lock.h"

#include <windows.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "core/files/utf8_path.h"

namespace mokemoke {

FileLock::~FileLock() {
    // Closing the handle releases its lock.
    if (held_ != none) CloseHandle(reinterpret_cast<HANDLE>(held_));
}

std::optional<FileLock> lock_file(const std::filesystem::path& path, std::string* why,
                                  std::chrono::milliseconds patience) {
    const auto fail = [&](int error, const char* text = nullptr) -> std::optional<FileLock> {
        if (why) *why = text ? text : std::strerror(error);
        errno = error;
        return std::nullopt;
    };
    if (path.filename().empty()) return fail(EINVAL);
    std::wstring name = L".";
    name += path.filename().wstring();
    name += L".lock";
    const std::filesystem::path lock_path = path.parent_path() / name;
    // Shared for reading and writing, so that every process may open it and
    // wait for the lock; nobody writes into it. Hidden, as such files are.
    const std::string shown = utf8_text(std::filesystem::path(name));
    // Windows opens a folder as "access denied" and follows a link: both
    // are said as what they are.
    if (const DWORD attributes = GetFileAttributesW(lock_path.c_str()); attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return fail(EINVAL, lock_file_refusal(LockFileKind::link, shown).c_str());
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return fail(EINVAL, lock_file_refusal(LockFileKind::folder, shown).c_str());
    }
    const HANDLE file = CreateFileW(lock_path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return fail(error == ERROR_ACCESS_DENIED ? EACCES
                    : error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND ? ENOENT
                                                                                      : EIO);
    }
    FileLock lock(reinterpret_cast<std::intptr_t>(file));
    if (GetFileType(file) != FILE_TYPE_DISK) return fail(EINVAL, lock_file_refusal(LockFileKind::other, shown).c_str());

    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        OVERLAPPED at{};
        if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) return lock;
        if (GetLastError() != ERROR_LOCK_VIOLATION && GetLastError() != ERROR_IO_PENDING) return fail(EIO);
        if (std::chrono::steady_clock::now() >= deadline)
            return fail(EWOULDBLOCK, "another program is saving this file");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace mokemoke

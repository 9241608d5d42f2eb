/*
 * Opens a file for binary writing in steps, so that its contents survive until the handle is known
 * to be a disk file and no folder. The open handle is checked, emptied, then wrapped in a C
 * descriptor and that in a stream, each wrapper taking over ownership of the one before.
 */
#include "core/files/regular_file.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstring>

namespace mokemoke {

std::FILE* create_regular_stream(const std::filesystem::path& path, std::string* why) {
    const auto fail = [&](const char* text) -> std::FILE* {
        if (why) *why = text;
        return nullptr;
    };
    // Opened without emptying it, and looked at before it is emptied: a
    // folder opens only with backup semantics, a pipe or device as itself.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // Taken before the attributes are asked for, as that call may replace the last error.
        const DWORD error = GetLastError();
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return fail("it is a folder");
        switch (error) {
        case ERROR_ACCESS_DENIED: return fail(std::strerror(EACCES));
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: return fail(std::strerror(ENOENT));
        case ERROR_DISK_FULL: return fail(std::strerror(ENOSPC));
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return fail("another program has it open");
        default: return fail("it cannot be opened");
        }
    }
    const auto close_and_fail = [&](const char* text) {
        CloseHandle(file);
        return fail(text);
    };
    // Pipes and consoles drop out here, before file information is asked of them.
    if (GetFileType(file) != FILE_TYPE_DISK) return close_and_fail("it is not a regular file");
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info)) return close_and_fail("it cannot be opened");
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return close_and_fail("it is a folder");
    // The handle was just opened, so its position is 0 and the end of the file moves there.
    if (!SetEndOfFile(file)) return close_and_fail("it cannot be emptied");
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
    // The handle is still ours when no descriptor was made; from then on the descriptor owns it,
    // and closing it directly as well would close it twice.
    if (fd < 0) return close_and_fail(std::strerror(errno));
    std::FILE* stream = _fdopen(fd, "wb");
    if (!stream) {
        if (why) *why = std::strerror(errno);
        // Closes the handle underneath too.
        _close(fd);
    }
    return stream;
}

}  // namespace mokemoke

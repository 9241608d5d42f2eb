// Whole-file reads and crash-safe replacement on Windows, through the
// wide-character calls only, so that a Japanese file name works whatever
// the system's code page.
#include "core/files/atomic_file.h"

#include <windows.h>
#include <bcrypt.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace mokemoke {

namespace fs = std::filesystem;

namespace {

class Handle {
public:
    explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }
    bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
    bool close() {
        const bool ok = !valid() || CloseHandle(h_);
        h_ = INVALID_HANDLE_VALUE;
        return ok;
    }

private:
    HANDLE h_;
};

// The errno that callers report for a Windows error.
int errno_of(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_NETWORK_ACCESS_DENIED:
        return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EBUSY;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
        return EINVAL;
    default:
        return EIO;
    }
}

// Sets errno from the last Windows error and returns false.
bool failed() {
    errno = errno_of(GetLastError());
    return false;
}

bool write_all(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) return failed();
        if (written == 0) {
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

// Temporary files are named ".NAME.XXXXXX", six letters or digits.
constexpr std::size_t suffix_length = 6;

std::wstring random_suffix() {
    static constexpr wchar_t letters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char noise[suffix_length] = {};
    if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, noise, sizeof noise, BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
        // Only the name depends on it, and a taken name is tried again.
        const auto tick = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                          GetCurrentProcessId();
        for (std::size_t i = 0; i < suffix_length; ++i) noise[i] = static_cast<unsigned char>(tick >> (i * 7));
    }
    std::wstring out;
    // Windows' names ignore case: one case only, so no two names collide.
    for (const unsigned char b : noise) out += letters[b % (sizeof letters / sizeof letters[0] - 1)];
    return out;
}

bool is_temporary_of(std::wstring_view entry, std::wstring_view prefix) {
    if (entry.size() != prefix.size() + suffix_length || entry.substr(0, prefix.size()) != prefix) return false;
    for (const wchar_t c : entry.substr(prefix.size()))
        if (!((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9'))) return false;
    return true;
}

// Removes the temporary files that killed saves left behind. A running
// save holds its file open without sharing it, so Windows refuses to
// delete that one; a save lasts milliseconds, so a file untouched for a
// minute is nobody's even in the moment between its close and its rename.
void remove_stale_temporaries(const fs::path& folder, const std::wstring& prefix) {
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW((folder / (prefix + L"*")).c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return;
    FILETIME now_file;
    GetSystemTimeAsFileTime(&now_file);
    const auto ticks = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    constexpr unsigned long long minute = 60ull * 10'000'000ull;  // in 100 ns
    do {
        if (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
        if (!is_temporary_of(entry.cFileName, prefix)) continue;
        if (ticks(now_file) - ticks(entry.ftLastWriteTime) < minute) continue;
        DeleteFileW((folder / entry.cFileName).c_str());
    } while (FindNextFileW(search, &entry));
    FindClose(search);
}

// A reader or another save may hold the old file for a moment; Windows
// refuses to replace it until they let go.
bool move_into_place(const fs::path& from, const fs::path& to) {
    for (int attempt = 0;; ++attempt) {
        if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
        const DWORD error = GetLastError();
        if ((error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED && error != ERROR_LOCK_VIOLATION) ||
            attempt == 50) {
            SetLastError(error);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// What a path leads to: links followed, as the POSIX build follows its own.
fs::path final_target(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_symlink(path, ec)) return path;
    const fs::path resolved = fs::weakly_canonical(path, ec);
    return ec ? path : resolved;
}

// Whether the nearest existing folder on the way to `path` is a file.
bool file_on_the_way(const fs::path& path) {
    for (fs::path up = path.parent_path(); !up.empty(); up = up.parent_path()) {
        const DWORD attributes = GetFileAttributesW(up.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) return !(attributes & FILE_ATTRIBUTE_DIRECTORY);
        if (up == up.parent_path()) break;
    }
    return false;
}

}  // namespace

std::optional<FileContents> read_file(const fs::path& path, std::string* why) {
    const auto fail = [&](const char* text) -> std::optional<FileContents> {
        if (why) *why = text;
        return std::nullopt;
    };
    // Opened first and looked at after, so that nothing can take the
    // file's place in between; a folder opens only with backup semantics.
    const Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid()) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) return FileContents{};
        if (error == ERROR_PATH_NOT_FOUND) {
            // A missing folder on the way means a missing file; a file
            // where a folder should be is a path that cannot be read.
            if (file_on_the_way(path)) return fail("a part of its path is a file");
            return FileContents{};
        }
        errno = errno_of(error);
        return fail(std::strerror(errno));
    }
    // A pipe, a console or a device under a file's name is no settings file.
    if (GetFileType(file.get()) != FILE_TYPE_DISK) return fail("it is not a regular file");
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file.get(), &info)) {
        failed();
        return fail(std::strerror(errno));
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return fail("it is a folder");
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) {
        failed();
        return fail(std::strerror(errno));
    }
    // A file this large is no settings file, and reading it could take all
    // memory: refused before a byte is read, or once it has grown that far.
    constexpr std::size_t largest = std::size_t{256} << 20;
    const char* too_large = "it is larger than 256 MiB";
    if (static_cast<unsigned long long>(size.QuadPart) > largest) return fail(too_large);
    FileContents contents;
    contents.exists = true;
    contents.bytes.reserve(static_cast<std::size_t>(size.QuadPart));
    char buffer[65536];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(file.get(), buffer, sizeof buffer, &n, nullptr)) {
            failed();
            return fail(std::strerror(errno));
        }
        if (n == 0) break;
        if (contents.bytes.size() + n > largest) return fail(too_large);
        contents.bytes.append(buffer, n);
    }
    return contents;
}

bool replace_file(const fs::path& path, std::string_view bytes, mode_t) {
    // The new file takes the access rules its folder gives, as any file
    // saved there by a program does; Windows has no mode bits to keep.
    const fs::path target = final_target(path);
    if (target.filename().empty()) {
        errno = EINVAL;
        return false;
    }
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        errno = EISDIR;
        return false;
    }
    if (attributes == INVALID_FILE_ATTRIBUTES && GetLastError() != ERROR_FILE_NOT_FOUND) return failed();
    // Marked read-only by its user: not to be changed, though the folder
    // would let a rename replace it.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        errno = EACCES;
        return false;
    }
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(L".");

    std::wstring prefix = L".";
    prefix += target.filename().wstring();
    prefix += L'.';
    remove_stale_temporaries(folder, prefix);

    for (int tries = 0; tries < 100; ++tries) {
        std::wstring name = prefix;
        name += random_suffix();
        const fs::path temporary = folder / name;
        Handle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                nullptr));
        if (!file.valid()) {
            if (GetLastError() == ERROR_FILE_EXISTS) continue;
            return failed();
        }
        const bool written = write_all(file.get(), bytes) && (FlushFileBuffers(file.get()) || failed());
        const bool closed = file.close() || failed();
        if (written && closed && (move_into_place(temporary, target) || failed())) return true;
        const int error = errno;  // the caller reports why the save failed
        DeleteFileW(temporary.c_str());
        errno = error;
        return false;
    }
    errno = EEXIST;
    return false;
}

}  // namespace mokemoke

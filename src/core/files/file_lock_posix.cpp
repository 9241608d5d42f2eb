// The lock of a file on POSIX systems: flock on the lock file beside it.
#include "core/files/file_lock.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "core/files/descriptor.h"
#include "core/files/trusted_path.h"

namespace mokemoke {

namespace {

// The account's name, or its number where it has none.
std::string user_name(uid_t uid) {
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return found->pw_name;
    return "uid " + std::to_string(uid);
}

}  // namespace

FileLock::~FileLock() {
    if (held_ != none) ::close(static_cast<int>(held_));
}

std::optional<FileLock> lock_file(const std::filesystem::path& path, std::string* why,
                                  std::chrono::milliseconds patience) {
    const auto fail = [&](int error, const char* text = nullptr) -> std::optional<FileLock> {
        if (why) *why = text ? text : std::strerror(error);
        errno = error;
        return std::nullopt;
    };
    auto walked = walk_path(path, why);
    if (!walked) return std::nullopt;
    const std::string name = "." + walked->name + ".lock";
    const int folder = walked->folder.get();
    // Read access is enough for flock, and never lets anyone change it.
    constexpr int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    Descriptor fd(::openat(folder, name.c_str(), flags | O_CREAT | O_EXCL, 0666));
    if (fd) {
        if (walked->exists) (void)::fchmod(fd.get(), walked->file.st_mode & 0666);
    } else if (errno == EEXIST) {
        fd.reset(::openat(folder, name.c_str(), flags));
    }
    struct stat st {};
    const auto refuse = [&](const struct stat& what) {
        const LockFileKind kind = S_ISDIR(what.st_mode)   ? LockFileKind::folder
                                  : S_ISLNK(what.st_mode) ? LockFileKind::link
                                                          : LockFileKind::other;
        return fail(EINVAL, lock_file_refusal(kind, name).c_str());
    };
    if (!fd) {
        // A link (O_NOFOLLOW) or a socket cannot be opened: said as what it is.
        const int error = errno;
        if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)) return refuse(st);
        return fail(error);
    }
    if (::fstat(fd.get(), &st) != 0) return fail(errno);
    if (!S_ISREG(st.st_mode)) return refuse(st);

    // Another user's lock file is not waited on: whoever made it first could
    // hold it for ever and keep every save of ours waiting. Free, it is
    // taken; held, the save says whose it is.
    if (st.st_uid != ::geteuid()) {
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) return FileLock(fd.release());
        if (errno != EWOULDBLOCK && errno != EINTR) return fail(errno);
        const std::string text = "its lock file " + name + " is held by another user (" + user_name(st.st_uid) + ")";
        return fail(EWOULDBLOCK, text.c_str());
    }
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) return fail(errno);
        if (std::chrono::steady_clock::now() >= deadline)
            return fail(EWOULDBLOCK, "another program is saving this file");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return FileLock(fd.release());
}

}  // namespace mokemoke

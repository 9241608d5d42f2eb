#include "linux/desktop/instance_lock.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "core/files/config_folder.h"

namespace mokemoke::qt {
namespace {

constexpr const char* lock_file_name = "saver.lock";

// A real directory (not a symlink) of ours that nobody else can enter. The
// lock lives in a place others must not be able to fill or replace, or
// another user could hold it for us and keep our saver from starting.
bool private_folder(const std::filesystem::path& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// $XDG_RUNTIME_DIR counts only when it is what the standard promises: an
// absolute path to a folder of ours closed to everyone else.
std::optional<std::filesystem::path> runtime_folder() {
    const char* value = std::getenv("XDG_RUNTIME_DIR");
    if (value == nullptr || value[0] != '/') return std::nullopt;
    struct stat st {};
    if (::stat(value, &st) != 0) return std::nullopt;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
        return std::nullopt;
    }
    return std::filesystem::path(value);
}

// Opens the lock file without following a symlink and checks that it is a
// plain file of ours; -1 otherwise.
int open_lock_file(const std::filesystem::path& file, int flags) {
    const int fd = ::open(file.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int flock_retrying_interrupts(int fd, int operation) {
    int rc = 0;
    do {
        rc = ::flock(fd, operation);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

}  // namespace

std::optional<std::filesystem::path> instance_lock_path() {
    if (const auto runtime = runtime_folder()) {
        const std::filesystem::path folder = *runtime / "mokemoke";
        if (private_folder(folder)) return folder / lock_file_name;
    }
    // Unlike a name in /tmp, no other user can make this one first.
    if (const auto cache = user_cache_folder()) {
        make_missing_folders(*cache);
        const std::filesystem::path folder = *cache / "mokemoke";
        if (private_folder(folder)) return folder / lock_file_name;
    }
    return std::nullopt;
}

InstanceLock::InstanceLock() : path_(instance_lock_path()) {}

InstanceLock::InstanceLock(std::optional<std::filesystem::path> lock_file) : path_(std::move(lock_file)) {}

InstanceLock::~InstanceLock() { release(); }

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    if (this != &other) {
        release();
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

bool InstanceLock::acquire() {
    if (held()) return true;
    if (!path_) return false;
    const int fd = open_lock_file(*path_, O_RDWR | O_CREAT);
    if (fd < 0) return false;
    // saver_instance_running() holds a shared lock for a moment while it
    // tests; a few short retries keep such a test from looking like a holder.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (flock_retrying_interrupts(fd, LOCK_EX | LOCK_NB) == 0) {
            fd_ = fd;
            return true;
        }
        if (errno != EWOULDBLOCK) break;
        const timespec pause{0, 1'000'000};
        ::nanosleep(&pause, nullptr);
    }
    ::close(fd);
    return false;
}

void InstanceLock::release() {
    if (!held()) return;
    // The file stays: unlinking a lock file lets a new locker create a second
    // file while an old one is still locked under the same name.
    ::close(fd_);
    fd_ = -1;
}

bool saver_instance_running(const std::filesystem::path& lock_file) {
    const int fd = open_lock_file(lock_file, O_RDONLY);
    if (fd < 0) return false;
    // Shared, so that two starts testing at the same moment do not see each
    // other as a running saver.
    const bool locked_elsewhere =
        flock_retrying_interrupts(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked_elsewhere;
}

bool saver_instance_running() {
    const auto path = instance_lock_path();
    return path && saver_instance_running(*path);
}

}  // namespace mokemoke::qt

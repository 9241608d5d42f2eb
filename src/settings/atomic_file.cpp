#include "settings/atomic_file.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mokemoke {

namespace fs = std::filesystem;

namespace {

// Closes a descriptor on every path out of a function.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

struct Resolved {
    fs::path path;
    bool ours = true;  // every link on the way, and the file they lead to, are the user's
};

// Follows symbolic links to the file that is really read or replaced. A
// dangling link yields its (missing) target, which a write then creates.
// Someone else's link, or a link to someone else's file, must not steer a
// write (as root, a planted link to /etc/passwd would rewrite it).
std::optional<Resolved> resolve_links(fs::path path) {
    const uid_t me = ::geteuid();
    bool through_link = false;
    bool ours = true;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT) return std::nullopt;
            return Resolved{path, ours};
        }
        if (!S_ISLNK(st.st_mode)) {
            if (through_link && st.st_uid != me) ours = false;
            return Resolved{path, ours};
        }
        through_link = true;
        if (st.st_uid != me) ours = false;
        std::error_code ec;
        const fs::path target = fs::read_symlink(path, ec);
        if (ec) return std::nullopt;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    errno = ELOOP;
    return std::nullopt;
}

const char* not_ours_text = "it is a symbolic link, and the link or the file it leads to is not yours";

// The process's umask, read without changing it where the system allows.
mode_t current_umask() {
    if (FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "Umask: %o", &mask) == 1) {
                found = true;
                break;
            }
        std::fclose(f);
        if (found) return static_cast<mode_t>(mask);
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

void sync_folder(const fs::path& folder) {
    const Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

// Temporary files are named ".NAME.XXXXXX", six letters or digits, as
// mkstemp makes them.
constexpr std::size_t suffix_length = 6;

bool is_temporary_of(std::string_view entry, std::string_view prefix) {
    if (entry.size() != prefix.size() + suffix_length || entry.substr(0, prefix.size()) != prefix) return false;
    for (const char c : entry.substr(prefix.size()))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// Removes the temporary files of saves that were killed: a running save
// holds a lock on its own, so an unlocked one belongs to nobody.
void remove_stale_temporaries(const fs::path& folder, std::string_view prefix, uid_t owner) {
    const int dir_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd < 0) return;
    DIR* dir = ::fdopendir(dir_fd);
    if (!dir) {
        ::close(dir_fd);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (!is_temporary_of(entry->d_name, prefix)) continue;
        const Descriptor fd(::openat(dir_fd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (fd.get() < 0) continue;
        struct stat open_st {}, named_st {};
        if (::fstat(fd.get(), &open_st) != 0 || !S_ISREG(open_st.st_mode)) continue;
        if (open_st.st_uid != ::geteuid() && open_st.st_uid != owner) continue;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;  // its save is running
        // Still the same file under that name: then nobody can be using it.
        if (::fstatat(dir_fd, entry->d_name, &named_st, AT_SYMLINK_NOFOLLOW) == 0 &&
            named_st.st_dev == open_st.st_dev && named_st.st_ino == open_st.st_ino)
            ::unlinkat(dir_fd, entry->d_name, 0);
    }
    ::closedir(dir);
}

std::string random_suffix() {
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char noise[suffix_length] = {};
    if (::getrandom(noise, sizeof noise, 0) != static_cast<ssize_t>(sizeof noise)) {
        const auto seed = static_cast<unsigned>(::getpid()) ^ static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&noise));
        for (std::size_t i = 0; i < suffix_length; ++i) noise[i] = static_cast<unsigned char>(seed >> (i * 5));
    }
    std::string out;
    for (const unsigned char b : noise) out += letters[b % (sizeof letters - 1)];
    return out;
}

// The temporary file of one save: unnamed while it is written where the
// file system allows, locked for as long as the save runs, and removed
// again unless it was renamed into place.
class TemporaryFile {
public:
    TemporaryFile(const fs::path& folder, std::string prefix, bool unnamed)
        : folder_(folder), prefix_(std::move(prefix)), try_unnamed_(unnamed) {}
    ~TemporaryFile() {
        const int error = errno;  // the caller reports why the save failed
        if (!name_.empty()) ::unlink(name_.c_str());
        errno = error;
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool open() {
        if (try_unnamed_) fd_.reset(::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
        if (fd_.get() >= 0) {
            unnamed_ = true;
        } else {
            // No O_TMPFILE here: a named file, locked at once.
            std::string pattern = (folder_ / (prefix_ + "XXXXXX")).string();
            fd_.reset(::mkostemp(pattern.data(), O_CLOEXEC));
            if (fd_.get() < 0) return false;
            name_ = pattern;
        }
        return ::flock(fd_.get(), LOCK_EX) == 0;
    }
    int fd() const { return fd_.get(); }

    // Gives a complete, synced unnamed file the name the rename takes.
    // Fails without /proc, which the link is made through.
    bool name() {
        if (!unnamed_) return true;
        const std::string proc = "/proc/self/fd/" + std::to_string(fd_.get());
        for (int tries = 0; tries < 100; ++tries) {
            const std::string candidate = (folder_ / (prefix_ + random_suffix())).string();
            if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                name_ = candidate;
                unnamed_ = false;
                return true;
            }
            if (errno != EEXIST) return false;
        }
        return false;
    }

    bool rename_to(const fs::path& target) {
        if (::rename(name_.c_str(), target.c_str()) != 0) return false;
        name_.clear();
        return true;
    }

private:
    fs::path folder_;
    std::string prefix_;
    Descriptor fd_;
    std::string name_;
    bool try_unnamed_;
    bool unnamed_ = false;
};

// One save through one temporary file. `unnamed_unusable` is set when an
// unnamed file was written but could not be given a name.
bool save_through(const fs::path& folder, const std::string& prefix, bool unnamed, const fs::path& target,
                  std::string_view bytes, mode_t mode, const struct stat* old, bool& unnamed_unusable) {
    TemporaryFile temp(folder, prefix, unnamed);
    if (!temp.open()) return false;
    if (old && (old->st_uid != ::geteuid() || old->st_gid != ::getegid())) {
        // Only possible for a privileged user; otherwise the file simply
        // becomes ours, as with any editor that saves by renaming.
        (void)::fchown(temp.fd(), old->st_uid, old->st_gid);
    }
    if (::fchmod(temp.fd(), mode) != 0) return false;
    if (!write_all(temp.fd(), bytes)) return false;
    if (::fsync(temp.fd()) != 0) return false;
    // The lock is held through the rename: an unlocked temporary file is
    // one that a killed save left behind.
    if (!temp.name()) {
        unnamed_unusable = true;
        return false;
    }
    return temp.rename_to(target);
}

}  // namespace

std::optional<FileContents> read_file(const fs::path& path, std::string* why) {
    const auto fail = [&](const char* text) -> std::optional<FileContents> {
        if (why) *why = text;
        return std::nullopt;
    };
    const auto resolved = resolve_links(path);
    if (!resolved) return fail(std::strerror(errno));
    if (!resolved->ours) return fail(not_ours_text);

    struct stat st {};
    if (::stat(resolved->path.c_str(), &st) != 0) {
        if (errno == ENOENT) return FileContents{};
        return fail(std::strerror(errno));
    }
    if (S_ISDIR(st.st_mode)) return fail("it is a folder");
    if (!S_ISREG(st.st_mode)) return fail("it is not a regular file");

    // Without blocking, in case a FIFO took the file's place since the stat.
    const Descriptor fd(::open(resolved->path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) return fail(std::strerror(errno));
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return fail("it is not a regular file");
    // A file this large is no settings file, and reading it could take all
    // memory: refused before a byte is read, or once it has grown that far.
    constexpr std::size_t largest = std::size_t{256} << 20;
    const char* too_large = "it is larger than 256 MiB";
    if (static_cast<std::uintmax_t>(st.st_size) > largest) return fail(too_large);
    FileContents contents;
    contents.exists = true;
    contents.bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(std::strerror(errno));
        }
        if (n == 0) break;
        if (contents.bytes.size() + static_cast<std::size_t>(n) > largest) return fail(too_large);
        contents.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return contents;
}

bool replace_file(const fs::path& path, std::string_view bytes, mode_t new_file_mode) {
    const auto resolved = resolve_links(path);
    if (!resolved) return false;
    if (!resolved->ours) {
        errno = EPERM;
        return false;
    }
    const fs::path& target = resolved->path;
    if (target.filename().empty()) {
        errno = EINVAL;
        return false;
    }
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");

    struct stat old {};
    bool had_old = false;
    if (::stat(target.c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode)) {
            errno = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
            return false;
        }
        had_old = true;
    } else if (errno != ENOENT) {
        return false;
    }

    const std::string prefix = "." + target.filename().string() + ".";
    remove_stale_temporaries(folder, prefix, had_old ? old.st_uid : ::geteuid());

    const mode_t mode = had_old ? (old.st_mode & 07777) : (new_file_mode & ~current_umask() & 07777);
    bool unnamed_unusable = false;
    if (!save_through(folder, prefix, true, target, bytes, mode, had_old ? &old : nullptr, unnamed_unusable) &&
        !(unnamed_unusable &&
          save_through(folder, prefix, false, target, bytes, mode, had_old ? &old : nullptr, unnamed_unusable)))
        return false;
    sync_folder(folder);
    return true;
}

}  // namespace mokemoke

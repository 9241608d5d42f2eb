// Whole files and their replacement on POSIX systems: descriptors, fsync,
// rename, and the walk of the path that refuses other users' links.
#include "core/files/atomic_file.h"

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

#include "core/files/descriptor.h"
#include "core/files/regular_file.h"
#include "core/files/trusted_path.h"

namespace mokemoke {

namespace fs = std::filesystem;

namespace {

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

// The process's umask, read without changing it where the system allows.
mode_t current_umask() {
#ifdef __EMSCRIPTEN__
    // Emscripten's umask() reports 0777 (new files would have no permission
    // at all) and the browser has no other user to keep out.
    return 022;
#endif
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

// A descriptor of the folder itself, for listing and fsync: the walk's
// descriptor only names it.
Descriptor open_folder(int folder) { return Descriptor(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)); }

void sync_folder(int folder) {
    const Descriptor dir = open_folder(folder);
    if (dir) ::fsync(dir.get());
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
void remove_stale_temporaries(int folder, std::string_view prefix, uid_t owner) {
    const int dir_fd = open_folder(folder).release();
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
#ifdef __EMSCRIPTEN__
    // The browser's C library has getentropy only (the page's crypto).
    const bool drawn = ::getentropy(noise, sizeof noise) == 0;
#else
    const bool drawn = ::getrandom(noise, sizeof noise, 0) == static_cast<ssize_t>(sizeof noise);
#endif
    if (!drawn) {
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
    TemporaryFile(int folder, std::string prefix, bool unnamed)
        : folder_(folder), prefix_(std::move(prefix)), try_unnamed_(unnamed) {}
    ~TemporaryFile() {
        const int error = errno;  // the caller reports why the save failed
        if (!name_.empty()) ::unlinkat(folder_, name_.c_str(), 0);
        errno = error;
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool open() {
        if (try_unnamed_) fd_.reset(::openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
        if (fd_) {
            unnamed_ = true;
        } else {
            // No O_TMPFILE here: a named file, locked at once.
            for (int tries = 0; tries < 100 && !fd_; ++tries) {
                const std::string candidate = prefix_ + random_suffix();
                fd_.reset(::openat(folder_, candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                   0600));
                if (fd_) name_ = candidate;
                else if (errno != EEXIST) return false;
            }
            if (!fd_) return false;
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
            const std::string candidate = prefix_ + random_suffix();
            if (::linkat(AT_FDCWD, proc.c_str(), folder_, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                name_ = candidate;
                unnamed_ = false;
                return true;
            }
            if (errno != EEXIST) return false;
        }
        return false;
    }

    bool rename_to(const std::string& target) {
        if (::renameat(folder_, name_.c_str(), folder_, target.c_str()) != 0) return false;
        name_.clear();
        return true;
    }

private:
    int folder_;
    std::string prefix_;
    Descriptor fd_;
    std::string name_;
    bool try_unnamed_;
    bool unnamed_ = false;
};

// One save through one temporary file. `unnamed_unusable` is set when an
// unnamed file was written but could not be given a name.
bool save_through(int folder, const std::string& prefix, bool unnamed, const std::string& target,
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
    const auto walked = walk_path(path, why);
    if (!walked) {
        if (errno == ENOENT) return FileContents{};  // a folder on the way is missing
        return std::nullopt;
    }
    if (!walked->exists) return FileContents{};
    const auto fail = [&](const char* text) -> std::optional<FileContents> {
        if (why) *why = text;
        return std::nullopt;
    };
    if (S_ISDIR(walked->file.st_mode)) return fail("it is a folder");
    if (!S_ISREG(walked->file.st_mode)) return fail("it is not a regular file");
    // A file this large is no settings file, and reading it could take all
    // memory. Without following a link that took the file's place since the
    // walk, and without blocking, in case a FIFO did.
    constexpr std::size_t largest = std::size_t{256} << 20;
    const Descriptor fd(::openat(walked->folder.get(), walked->name.c_str(),
                                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd) {
        if (errno == ENOENT) return FileContents{};  // removed since the walk
        if (errno == ELOOP) return fail("it was replaced by a symbolic link while it was read");
        if (why) *why = std::strerror(errno);
        return std::nullopt;
    }
    // What was opened is checked, not what the name was a moment before.
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0) {
        if (why) *why = std::strerror(errno);
        return std::nullopt;
    }
    if (!may_use_opened(*walked, opened)) {
        errno = EPERM;
        return fail(not_yours_text);
    }
    auto bytes = read_regular_descriptor(fd.get(), largest, why);
    if (!bytes) return std::nullopt;
    return FileContents{true, std::move(*bytes)};
}

bool replace_file(const fs::path& path, std::string_view bytes, mode_t new_file_mode) {
    const auto walked = walk_path(path);
    if (!walked) return false;
    const bool had_old = walked->exists;
    const struct stat& old = walked->file;
    if (had_old && !S_ISREG(old.st_mode)) {
        errno = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    const int folder = walked->folder.get();
    const std::string prefix = "." + walked->name + ".";
    remove_stale_temporaries(folder, prefix, had_old ? old.st_uid : ::geteuid());

    const mode_t mode = had_old ? (old.st_mode & 07777) : (new_file_mode & ~current_umask() & 07777);
    bool unnamed_unusable = false;
    if (!save_through(folder, prefix, true, walked->name, bytes, mode, had_old ? &old : nullptr, unnamed_unusable) &&
        !(unnamed_unusable && save_through(folder, prefix, false, walked->name, bytes, mode, had_old ? &old : nullptr,
                                           unnamed_unusable)))
        return false;
    sync_folder(folder);
    return true;
}

}  // namespace mokemoke

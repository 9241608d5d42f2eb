#include "settings/atomic_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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
    // Closes now and reports whether the close succeeded: on some file
    // systems a failed write only shows here.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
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
        if (n == 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Follows symbolic links to the file that is really replaced. A dangling
// link yields its (missing) target, which is then created.
std::optional<fs::path> resolve_links(fs::path path) {
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        const auto status = fs::symlink_status(path, ec);
        if (ec && ec != std::errc::no_such_file_or_directory) return std::nullopt;
        if (!fs::is_symlink(status)) return path;
        const fs::path target = fs::read_symlink(path, ec);
        if (ec) return std::nullopt;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return std::nullopt;  // a loop of links
}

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

}  // namespace

std::optional<FileContents> read_file(const fs::path& path) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) return FileContents{};
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    FileContents contents;
    contents.exists = true;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (n == 0) break;
        contents.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return contents;
}

bool replace_file(const fs::path& path, std::string_view bytes, mode_t new_file_mode) {
    const auto target = resolve_links(path);
    if (!target || target->filename().empty()) return false;
    const fs::path folder = target->has_parent_path() ? target->parent_path() : fs::path(".");

    struct stat old {};
    bool had_old = false;
    if (::stat(target->c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode)) return false;
        had_old = true;
    } else if (errno != ENOENT) {
        return false;
    }

    std::string name = (folder / ("." + target->filename().string() + ".XXXXXX")).string();
    std::vector<char> temp_name(name.begin(), name.end());
    temp_name.push_back('\0');
    Descriptor fd(::mkostemp(temp_name.data(), O_CLOEXEC));
    if (fd.get() < 0) return false;
    const auto fail = [&] {
        const int error = errno;
        ::unlink(temp_name.data());
        errno = error;
        return false;
    };

    const mode_t mode = had_old ? (old.st_mode & 07777) : (new_file_mode & ~current_umask() & 07777);
    if (had_old && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
        // Only possible for a privileged user; otherwise the file simply
        // becomes ours, as with any editor that saves by renaming.
        (void)::fchown(fd.get(), old.st_uid, old.st_gid);
    }
    if (::fchmod(fd.get(), mode) != 0) return fail();
    if (!write_all(fd.get(), bytes)) return fail();
    if (::fsync(fd.get()) != 0) return fail();
    if (!fd.close()) return fail();
    if (::rename(temp_name.data(), target->c_str()) != 0) return fail();
    sync_folder(folder);
    return true;
}

}  // namespace mokemoke

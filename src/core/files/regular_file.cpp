/*
 * Reads whole regular files up to a size limit, and opens regular files for writing. The readers
 * narrow down to one: a path becomes a name under AT_FDCWD, a name becomes an open descriptor, and
 * the descriptor is checked and read. The stream for writing wraps the descriptor opened for
 * writing, which is emptied only after fstat has shown a regular file.
 */
#include "core/files/regular_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/descriptor.h"

namespace mokemoke {

namespace {

const char* not_regular_text(const struct stat& st) {
    return S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
}

}  // namespace

std::optional<std::string> read_regular_descriptor(int fd, std::size_t limit, std::string* why) {
    const auto fail = [&](int error, const char* text = nullptr) -> std::optional<std::string> {
        // The text comes first and errno last, since building the string may itself change errno.
        if (why) *why = text ? text : std::strerror(error);
        errno = error;
        return std::nullopt;
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(errno);
    if (!S_ISREG(st.st_mode)) return fail(EINVAL, not_regular_text(st));
    // Refused before a byte is read when it is that large already.
    const std::string too_large = "it is larger than " + std::to_string(limit >> 20) + " MiB";
    // A file of exactly `limit` bytes passes: with a limit of 1048576, that size is read and
    // 1048577 is refused.
    if (static_cast<std::uintmax_t>(st.st_size) > limit) return fail(EFBIG, too_large.c_str());
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A signal came before any byte was read, so nothing is lost by reading again.
            if (errno == EINTR) continue;
            return fail(errno);
        }
        if (n == 0) break;
        // The file may have grown since fstat, so the limit is checked before each append. With a
        // limit of 100000, a first read of 65536 fits and a second full one, making 131072, is
        // refused.
        if (bytes.size() + static_cast<std::size_t>(n) > limit) return fail(EFBIG, too_large.c_str());
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

std::optional<std::string> read_regular_file_at(int folder, const char* name, int flags, std::size_t limit,
                                                std::string* why) {
    const Descriptor fd(::openat(folder, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | flags));
    if (!fd) {
        const int error = errno;
        if (why) *why = std::strerror(error);
        errno = error;
        return std::nullopt;
    }
    return read_regular_descriptor(fd.get(), limit, why);
}

std::optional<std::string> read_regular_file(const std::filesystem::path& path, std::size_t limit,
                                             std::string* why) {
    return read_regular_file_at(AT_FDCWD, path.c_str(), 0, limit, why);
}

int create_regular_file(const std::filesystem::path& path, std::string* why) {
    const auto fail = [&](int error, const char* text = nullptr) {
        if (why) *why = text ? text : std::strerror(error);
        errno = error;
        return -1;
    };
    struct stat st {};
    // A failed stat is no error here: the file may not exist yet, and open reports whatever else
    // is wrong.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return fail(EINVAL, not_regular_text(st));
    // Emptied only once it is known to be a regular file: something else
    // may have taken the name since the stat.
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    // ENXIO is what a non-blocking open for writing gives for a FIFO without a reader.
    if (!fd) return fail(errno == ENXIO ? EINVAL : errno, errno == ENXIO ? "it is not a regular file" : nullptr);
    if (::fstat(fd.get(), &st) != 0) return fail(errno);
    if (!S_ISREG(st.st_mode)) return fail(EINVAL, not_regular_text(st));
    if (::ftruncate(fd.get(), 0) != 0) return fail(errno);
    const int status = ::fcntl(fd.get(), F_GETFL);
    // Only the open had to be non-blocking; the caller gets a descriptor that writes in the
    // ordinary way.
    if (status < 0 || ::fcntl(fd.get(), F_SETFL, status & ~O_NONBLOCK) != 0) return fail(errno);
    return fd.release();
}

std::FILE* create_regular_stream(const std::filesystem::path& path, std::string* why) {
    const int fd = create_regular_file(path, why);
    if (fd < 0) return nullptr;
    std::FILE* stream = ::fdopen(fd, "wb");
    // A failed fdopen leaves the descriptor with us to close; after success, fclose closes it.
    if (!stream) {
        if (why) *why = std::strerror(errno);
        ::close(fd);
    }
    return stream;
}

}  // namespace mokemoke

// Whether a folder can be written, on POSIX systems: the kernel's answer;
// and whether it is a system folder: one of root's.
#include "core/files/folder_writable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mokemoke {

bool folder_writable(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return false;
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool is_system_folder(const std::filesystem::path& folder) {
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && st.st_uid == 0;
}

}  // namespace mokemoke

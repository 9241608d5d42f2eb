// The program's folder on Linux, from the kernel's link to the running file.
#include "core/files/program_path.h"

#include <system_error>

namespace mokemoke {

std::optional<std::filesystem::path> program_folder() {
    // The kernel's link already names the file with every link resolved.
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || !exe.has_parent_path()) return std::nullopt;
    return exe.parent_path();
}

}  // namespace mokemoke

/*
 * Asks the standard library with an error code, so a failed look gives false, not an exception.
 */
#include "core/files/file_exists.h"

#include <system_error>

namespace mokemoke {

bool file_exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

}  // namespace mokemoke

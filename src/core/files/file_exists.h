// Whether anything is at a path, asked so that no path length defeats it.
#pragma once

#include <filesystem>

namespace mokemoke {

// On POSIX by the walk of trusted_path.h, a folder at a time, so a path
// longer than PATH_MAX is still seen; on Windows by its wide-character calls.
// False also when the path cannot be looked at.
bool file_exists(const std::filesystem::path& path);

}  // namespace mokemoke

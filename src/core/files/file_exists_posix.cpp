/*
 * Answers from walk_path's result: a failed walk and a missing entry both give false.
 */
#include "core/files/file_exists.h"

#include "core/files/trusted_path.h"

namespace mokemoke {

bool file_exists(const std::filesystem::path& path) {
    const auto walked = walk_path(path);
    return walked && walked->exists;
}

}  // namespace mokemoke

// The one place that decides which symbolic links a settings access may
// follow. A path is walked one name at a time from its first folder, each
// step opened relative to the folder before it and never following a link
// by itself, so nothing can be swapped in between the check and the use.
//
// The rule: every link on the way must be the user's (or root's: only root
// can change those, and root can change anything anyway); once a link has
// been followed, every folder after it must be the user's or root's, and
// the file at the end the user's. Without a link on the way nothing is
// checked: the path is what the user named.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>

#include "core/files/descriptor.h"

namespace mokemoke {

struct WalkedPath {
    Descriptor folder;   // the folder that holds `name` (opened with O_PATH)
    std::string name;    // the last name: never empty, "." or ".."
    bool exists = false;
    struct stat file {};  // what `name` is (lstat), when it exists: never a link
};

// What the text a refusal of the rule gives as its reason contains.
inline constexpr char not_yours_text[] =
    "a symbolic link on the way, or what it leads to, is not yours";

// The folder and name that `path` leads to under the rule above. A dangling
// link yields its missing target, which a write then creates. Nullopt on
// failure, with errno set (EPERM for the rule, ELOOP after 40 links,
// ENOENT when a folder on the way is missing) and
// `why`, when given, saying why in a few words.
std::optional<WalkedPath> walk_path(const std::filesystem::path& path, std::string* why = nullptr);

}  // namespace mokemoke

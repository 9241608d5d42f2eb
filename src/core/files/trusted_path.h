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
    bool through_link = false;  // a link was followed: the file must be the user's
};

// Whether the file opened from a walk (its fstat) may be used: it is the
// user's, or no link was followed. A file is checked again once it is open,
// since another user who can write into the folder may have swapped it
// since the walk looked at its name.
bool may_use_opened(const WalkedPath& walked, const struct stat& opened);

// What the text a refusal of the rule gives as its reason contains.
inline constexpr char not_yours_text[] =
    "a symbolic link on the way, or what it leads to, is not yours";

// The folder and name that `path` leads to under the rule above. A dangling
// link yields its missing target, which a write then creates. Nullopt on
// failure, with errno set (EPERM for the rule, ELOOP after 40 links,
// ENOENT when a folder on the way is missing) and
// `why`, when given, saying why in a few words.
std::optional<WalkedPath> walk_path(const std::filesystem::path& path, std::string* why = nullptr);

// The folder `path` names, walked under the same rule, every name a folder;
// with `make_missing`, each missing one is made (mode 0700) in the folder
// walked before it, so a ".." after a link never leads a new folder
// somewhere else. Nullopt on failure, as walk_path.
std::optional<Descriptor> walk_folder(const std::filesystem::path& path, bool make_missing,
                                      std::string* why = nullptr);

}  // namespace mokemoke

// Whether a folder can be written, and whether it is a system folder.
#pragma once

#include <filesystem>

namespace mokemoke {

// Whether this process may create and rename files in `folder`: the kernel's
// own answer for the effective user (permission bits, ACLs, read-only
// mounts). Root may write everywhere but on read-only mounts.
bool folder_writable(const std::filesystem::path& folder);

// Whether `folder` is a system folder: one of root's, such as a package's;
// on Windows the Windows folder (System32) or Program Files, or one inside
// them. A program there is installed for everyone, whoever runs it, root
// or an administrator too.
bool is_system_folder(const std::filesystem::path& folder);

}  // namespace mokemoke

// Where the running program file lies.
#pragma once

#include <filesystem>
#include <optional>

namespace mokemoke {

// The folder holding the running program file, with every symbolic link
// resolved; nullopt when the system does not tell (no /proc).
std::optional<std::filesystem::path> program_folder();

}  // namespace mokemoke

/*
 * Decides which settings file is used and readies it for the first start. settings_location
 * gathers the facts about the system, and choose_settings_location turns them into a file and an
 * optional seed, a default set to copy from. prepare_settings_file then makes the folders and the
 * copy, while settings_file_to_read gives the file to read without writing anything.
 */
#include "core/settings/settings_location.h"

#include <system_error>

#include "core/files/atomic_file.h"
#include "core/files/config_folder.h"
#include "core/files/program_path.h"
#include "core/files/utf8_path.h"

namespace mokemoke {

namespace fs = std::filesystem;

namespace {

// Looks at the link itself, so a dangling symbolic link counts as something there. Another error,
// such as a refused permission, also gives false.
bool nothing_at(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() == fs::file_type::not_found;
}



}  // namespace

SettingsLocation choose_settings_location(const std::optional<fs::path>& program_folder,
                                          bool settings_beside_program,
                                          const std::optional<fs::path>& config_folder,
                                          const std::optional<fs::path>& default_set) {
    const fs::path name = utf8_path(settings_file_name);
    const std::optional<fs::path> beside =
        program_folder ? std::optional<fs::path>(*program_folder / name) : std::nullopt;
    // The file beside the program wins over the user's folder and takes no seed.
    if (beside && settings_beside_program) return {*beside, false, std::nullopt};
    if (config_folder) {
        const fs::path own = *config_folder / "mokemoke" / name;
        // The user's folder named among the system's needs no copy onto itself.
        const bool distinct = default_set && default_set->lexically_normal() != own.lexically_normal();
        return {own, true, distinct ? default_set : std::nullopt};
    }
    // With no user folder the file beside the program is used after all, or the bare name,
    // relative to the working directory.
    return {beside.value_or(name), false, std::nullopt};
}

std::optional<fs::path> default_set_file(const std::vector<fs::path>& folders) {
    if (folders.empty()) return std::nullopt;
    const fs::path name = utf8_path(settings_file_name);
    for (const fs::path& folder : folders) {
        const fs::path candidate = folder / "mokemoke" / name;
        if (!nothing_at(candidate)) return candidate;
    }
    // Nothing found: the first folder's path is still given, and prepare_settings_file skips a
    // seed that is not there.
    return folders.front() / "mokemoke" / name;
}

SettingsLocation settings_location() {
    const auto folder = program_folder();
    const bool beside = folder && folder_writable(*folder) && !is_system_folder(*folder);
    return choose_settings_location(folder, beside, user_config_folder(), default_set_file(system_config_folders()));
}

fs::path settings_path() { return settings_location().file; }

bool prepare_settings_file(const SettingsLocation& location) {
    if (!location.per_user) return true;
    if (!make_missing_folders(location.file.parent_path())) return false;
    // An existing file of the user's is never overwritten by the seed.
    if (!location.seed || !nothing_at(location.file)) return true;
    std::error_code ec;
    // Only a regular file: a FIFO would block the start.
    if (!fs::is_regular_file(*location.seed, ec)) return true;
    const auto seed = read_file(*location.seed);
    if (!seed || !seed->exists) return true;  // the first run makes the file
    return replace_file(location.file, seed->bytes);
}

fs::path settings_file_to_read(const SettingsLocation& location) {
    if (location.per_user && location.seed && nothing_at(location.file)) {
        std::error_code ec;
        if (fs::exists(*location.seed, ec)) return *location.seed;
    }
    return location.file;
}

// Expects a path already known not to be a regular file, as the last answer is given without a
// test.
const char* not_a_settings_file(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) return "give a settings file that is there";
    if (fs::is_directory(status)) return "it is a folder";
    return "it is not a regular file";
}

}  // namespace mokemoke

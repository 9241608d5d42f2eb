// The user's folders on POSIX systems: the XDG variables, the home folder,
// the password database.
#include "core/files/config_folder.h"

#include "core/files/trusted_path.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <cerrno>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mokemoke {
namespace {

// Unset, empty and relative values all give false, so a caller may dereference the optional once
// this is true.
bool absolute(std::optional<std::string_view> text) { return text && !text->empty() && text->front() == '/'; }

// The view points into the process's environment, not at a copy, so it must be used before
// anything changes that variable.
std::optional<std::string_view> environment(const char* name) {
    if (const char* value = std::getenv(name)) return std::string_view(value);
    return std::nullopt;
}

// The account's home folder, from the password database.
std::optional<std::string> home_of_account() {
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    // A user without an entry gives a return value of 0 and a null result, so both are tested. An
    // entry whose strings do not fit the buffer is an error, and counts as no home folder.
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr)
        return std::nullopt;
    // pw_dir points into buffer, which is freed on return, so the text is copied out.
    return std::string(found->pw_dir);
}

}  // namespace

std::optional<std::filesystem::path> config_folder_from(std::optional<std::string_view> xdg_config_home,
                                                        std::optional<std::string_view> home,
                                                        std::optional<std::string_view> account_home) {
    if (absolute(xdg_config_home)) return std::filesystem::path(*xdg_config_home);
    if (absolute(home)) return std::filesystem::path(*home) / ".config";
    if (absolute(account_home)) return std::filesystem::path(*account_home) / ".config";
    return std::nullopt;
}

std::optional<std::filesystem::path> user_config_folder() {
    const auto xdg = environment("XDG_CONFIG_HOME");
    const auto home = environment("HOME");
    // Either variable settles the answer, so the password database is read only when neither is
    // absolute.
    if (absolute(xdg) || absolute(home)) return config_folder_from(xdg, home, std::nullopt);
    const auto account = home_of_account();
    if (!account) return std::nullopt;
    return config_folder_from(std::nullopt, std::nullopt, *account);
}

std::string_view config_folder_choice() { return "set XDG_CONFIG_HOME to one"; }

std::vector<std::filesystem::path> system_config_folders_from(std::optional<std::string_view> xdg_config_dirs) {
    std::vector<std::filesystem::path> folders;
    std::string_view rest = xdg_config_dirs.value_or("");
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        // Without a colon the count is npos and the entry is all that is left. "/a::rel:/b" is cut
        // into "/a", "", "rel" and "/b", of which the first and last are kept, in that order.
        const std::string_view entry = rest.substr(0, colon);
        if (absolute(entry)) folders.emplace_back(entry);
        // The rest begins after the colon, so every round shortens it and the loop ends.
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    if (folders.empty()) folders.emplace_back("/etc/xdg");
    return folders;
}

std::vector<std::filesystem::path> system_config_folders() {
    return system_config_folders_from(environment("XDG_CONFIG_DIRS"));
}

std::optional<std::filesystem::path> user_cache_folder() {
    const auto xdg = environment("XDG_CACHE_HOME");
    if (absolute(xdg)) return std::filesystem::path(*xdg);
    const auto home = environment("HOME");
    if (absolute(home)) return std::filesystem::path(*home) / ".cache";
    const auto account = home_of_account();
    // Covers both a failed lookup and an account whose home is empty or relative;
    // config_folder_from makes the same test for the configuration folder.
    if (!absolute(account)) return std::nullopt;
    return std::filesystem::path(*account) / ".cache";
}

bool make_missing_folders(const std::filesystem::path& folder) {
    // Each one made in the folder walked before it, under the rule of links.
    return walk_folder(folder, true).has_value();
}

}  // namespace mokemoke

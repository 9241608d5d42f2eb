#include "linux/desktop/desktop_settings.h"

#include <cerrno>
#include <charconv>
#include <memory>
#include <string>

#include <crypt.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "linux/desktop/password_hash.h"
#include "core/files/atomic_file.h"
#include "core/files/config_folder.h"
#include "core/files/file_lock.h"
#include "core/files/trusted_path.h"
#include "core/settings/profile_store.h"

namespace mokemoke::qt {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view section = "Control Panel\\desktop";
constexpr std::string_view flag_key = "ScreenSaveUsePassword";
constexpr std::string_view hash_key = "ScreenSavePasswordHash";
constexpr std::string_view hash_prefix = "$y$";

// A copy of a secret that is wiped before its memory is given back.
class Secret {
public:
    explicit Secret(std::string_view text) : text_(text) {}
    ~Secret() { ::explicit_bzero(text_.data(), text_.size()); }
    Secret(const Secret&) = delete;
    Secret& operator=(const Secret&) = delete;
    const char* c_str() const { return text_.c_str(); }

private:
    std::string text_;
};

// crypt_r's work area, about 32 KiB: on the heap, zeroed before first use as
// crypt_r requires, and wiped afterwards.
struct CryptArea {
    CryptArea() : data(std::make_unique<crypt_data>()) {}
    ~CryptArea() { ::explicit_bzero(data.get(), sizeof *data); }
    std::unique_ptr<crypt_data> data;
};

fs::path folder_of(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

enum class Presence { missing, trusted, untrusted };

// Ours, of the expected type, and not writable by anyone else. Looked at
// by the walk of the path, name by name, which no path length defeats.
Presence check(const fs::path& path, bool folder) {
    struct stat st {};
    if (folder) {
        const auto walked = walk_folder(path, false);
        if (!walked || ::fstat(walked->get(), &st) != 0)
            return errno == ENOENT ? Presence::missing : Presence::untrusted;
    } else {
        const auto walked = walk_path(path);
        if (!walked) return errno == ENOENT ? Presence::missing : Presence::untrusted;
        if (!walked->exists) return Presence::missing;
        st = walked->file;
    }
    const bool right_type = folder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
    if (!right_type || st.st_uid != ::geteuid() || (st.st_mode & 022) != 0) {
        return Presence::untrusted;
    }
    return Presence::trusted;
}

// The document when the file can be trusted (an empty one when it does not
// exist); nullopt when it cannot be read or must not be believed.
std::optional<ProfileDocument> load(const DesktopSettingsFile& file) {
    const Presence folder = check(folder_of(file.path), true);
    if (folder == Presence::missing) return ProfileDocument::parse("");
    if (folder == Presence::untrusted) return std::nullopt;
    const Presence presence = check(file.path, false);
    if (presence == Presence::missing) return ProfileDocument::parse("");
    if (presence == Presence::untrusted) return std::nullopt;
    const auto contents = read_file(file.path);
    if (!contents) return std::nullopt;
    return ProfileDocument::parse(contents->bytes);
}

}  // namespace

bool desktop_settings_usable(const DesktopSettingsFile& file) { return load(file).has_value(); }

namespace {

// Creates the missing folders on the way with mode 0700 and leaves the last
// one ours with mode 0700. False when it cannot, or when it is not ours.
bool prepare_folder(const fs::path& folder) {
    if (!make_missing_folders(folder)) return false;
    if (check(folder, true) != Presence::trusted) return false;
    return ::chmod(folder.c_str(), 0700) == 0;
}

// Writes the document back: the folder 0700, the file 0600. A file that
// exists but cannot be read or trusted is left alone rather than replaced by
// a document that lost its contents.
template <typename Change>
bool update(const DesktopSettingsFile& file, Change change) {
    const fs::path folder = folder_of(file.path);
    // Held from the read to the write, against another process's change;
    // a folder that is not there yet is made first, and the file read again.
    auto lock = lock_file(file.path);
    auto document = load(file);
    if (!document) return false;
    if (!change(*document)) return false;
    if (!prepare_folder(folder)) return false;
    if (!lock) {
        lock = lock_file(file.path);
        document = load(file);
        if (!lock || !document || !change(*document)) return false;
    }
    // Tighten first, so that the replacement, which keeps the old mode,
    // never shows the new contents to others.
    if (check(file.path, false) == Presence::trusted && ::chmod(file.path.c_str(), 0600) != 0) {
        return false;
    }
    if (!replace_file(file.path, document->bytes(), 0600)) return false;
    return ::chmod(file.path.c_str(), 0600) == 0;
}

// A plain decimal integer that fits in 32 bits, signed or unsigned, as the
// registry's 4-byte value would; anything else is unreadable.
std::optional<std::int64_t> flag_number(std::string_view text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || stop != end) return std::nullopt;
    if (value < -2147483648LL || value > 4294967295LL) return std::nullopt;
    return value;
}

std::optional<std::string> stored_hash(const ProfileDocument& document) {
    auto value = document.get(section, hash_key);
    if (!value || value->empty()) return std::nullopt;
    return value;
}

// crypt_r's answer for `password` under the salt and cost of `setting`, or
// nullopt when it fails (it answers failure with a text starting with "*").
std::optional<std::string> crypt_text(std::string_view password, const char* setting) {
    if (password.find('\0') != std::string_view::npos) return std::nullopt;
    const Secret text(password);
    CryptArea area;
    const char* out = ::crypt_r(text.c_str(), setting, area.data.get());
    if (out == nullptr || out[0] == '*' || out[0] == '\0') return std::nullopt;
    return std::string(out);
}

bool same_text(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

bool usable_hash(const std::string& hash) {
    // Hashing the empty password under it shows whether crypt can use it.
    return well_formed_hash(hash) && crypt_text("", hash.c_str());
}

}  // namespace

std::optional<DesktopSettingsFile> default_desktop_settings_file() {
    const auto config = user_config_folder();
    if (!config) return std::nullopt;
    return DesktopSettingsFile{*config / "mokemoke" / "desktop.ini"};
}

std::int16_t read_password_flag(const DesktopSettingsFile& file) {
    const auto document = load(file);
    if (!document) return 0;
    const auto value = document->get(section, flag_key);
    if (!value) return 0;
    const auto number = flag_number(*value);
    if (!number) return 0;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(*number & 0xFFFF));
}

std::optional<std::string> unreadable_password_flag(const DesktopSettingsFile& file) {
    const auto document = load(file);
    if (!document) return std::nullopt;
    auto value = document->get(section, flag_key);
    if (!value || flag_number(*value)) return std::nullopt;
    return std::string(*value);
}

bool write_password_flag(const DesktopSettingsFile& file, bool protect) {
    return update(file, [protect](ProfileDocument& document) {
        return document.set(section, flag_key, protect ? "1" : "0");
    });
}

StoredPassword stored_password(const DesktopSettingsFile& file) {
    const auto document = load(file);
    if (!document) return StoredPassword::unreadable;
    const auto hash = stored_hash(*document);
    if (!hash) return StoredPassword::none;
    return usable_hash(*hash) ? StoredPassword::hash : StoredPassword::broken;
}

bool has_password(const DesktopSettingsFile& file) {
    const auto document = load(file);
    return document && stored_hash(*document);
}

bool set_password(const DesktopSettingsFile& file, std::string_view password) {
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    if (::crypt_gensalt_rn(hash_prefix.data(), 0, nullptr, 0, setting, sizeof setting) == nullptr ||
        setting[0] == '*') {
        return false;
    }
    const auto hash = crypt_text(password, setting);
    if (!hash || !std::string_view(*hash).starts_with(hash_prefix)) return false;
    return update(file, [&hash](ProfileDocument& document) {
        return document.set(section, hash_key, *hash);
    });
}

bool verify_password(const DesktopSettingsFile& file, std::string_view password) {
    if (password.find('\0') != std::string_view::npos) return false;
    const auto document = load(file);
    if (!document) return false;
    const auto hash = stored_hash(*document);
    if (!hash) return password.empty();
    // Before crypt sees it: a hash that asks for more than ours could take
    // seconds and gigabytes on the window's thread.
    if (!well_formed_hash(*hash)) return false;
    const auto answer = crypt_text(password, hash->c_str());
    return answer && same_text(*answer, *hash);
}

}  // namespace mokemoke::qt

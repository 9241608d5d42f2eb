// The two desktop settings the saver needs and that a Linux desktop does not
// keep for it: whether the saver asks for a password when it ends, and that
// password. They live in a small per-user INI file, section
// "Control Panel\desktop", next to nothing else:
//
//   "ScreenSaveUsePassword"   the password flag, a decimal integer
//   "ScreenSavePasswordHash"  the password as a salted yescrypt hash ("$y$...")
//
// The password itself is never stored, returned or logged.
//
// The file is trusted only when it and its folder belong to the user and
// nobody else can write them: anyone who could write it could plant a hash of
// a password they know. A file that is missing, unreadable or not trusted
// reads as no flag (0) and no password. Writes create the folder with mode
// 0700 and the file with 0600, tighten looser modes of the user's own folder
// and file, and refuse to touch a file or folder that is not trusted.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace mokemoke::qt {

struct DesktopSettingsFile {
    std::filesystem::path path;
};

// $XDG_CONFIG_HOME/mokemoke/desktop.ini, or ~/.config/mokemoke/desktop.ini
// when that variable is unset or not an absolute path; nullopt when no home
// folder is known either.
std::optional<DesktopSettingsFile> default_desktop_settings_file();

// "ScreenSaveUsePassword" as the Windows saver reads it from the registry: 0
// when the file, the section or the key is missing or unreadable; otherwise
// the value as a 32-bit integer held in 16 bits (65537 gives 1, -1 gives -1).
// A value that is not a plain decimal integer in the 32-bit range, signed or
// unsigned, cannot be read and gives 0.
std::int16_t read_password_flag(const DesktopSettingsFile& file);

// The text of "ScreenSaveUsePassword" when it is there but cannot be read as
// a number (read_password_flag then gives 0, no password): the user should
// be told. Nothing when it reads, is missing, or the file cannot be read.
std::optional<std::string> unreadable_password_flag(const DesktopSettingsFile& file);

// Writes "ScreenSaveUsePassword" as "1" or "0". False, and the file as it
// was, when it cannot be written.
bool write_password_flag(const DesktopSettingsFile& file, bool protect);

// False when the file exists but cannot be read or must not be believed
// (not ours, or writable by others): its settings are then ignored, and the
// user should be told.
bool desktop_settings_usable(const DesktopSettingsFile& file);

enum class StoredPassword {
    none,        // no hash stored: the empty password is the password
    hash,        // a yescrypt hash that can be checked
    broken,      // something is stored but it is not a well-formed yescrypt hash
                 // (password_hash.h) that crypt can use: no password can match it
    unreadable,  // the file cannot be read, or is not trusted
};

StoredPassword stored_password(const DesktopSettingsFile& file);

// True when a hash, usable or broken, is stored.
bool has_password(const DesktopSettingsFile& file);

// Replaces the stored hash with a fresh salted hash of `password`; the empty
// password is allowed. False, and nothing changed, when the password holds a
// NUL, hashing fails, or the file cannot be written.
bool set_password(const DesktopSettingsFile& file, std::string_view password);

// Whether `password` is the screen-saver password. With no hash stored, only
// the empty password is accepted, so that a set flag without a password is
// passed with an empty entry. A broken hash, an unreadable or untrusted file
// and a password holding a NUL accept nothing: the saver keeps running and
// set_password() can still replace the hash.
bool verify_password(const DesktopSettingsFile& file, std::string_view password);

}  // namespace mokemoke::qt

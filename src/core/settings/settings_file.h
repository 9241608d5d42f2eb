// The settings file "もけもけ光線.ini" (settings_location.h says where): the
// two primitives every access goes through (read_setting, write_setting), the
// whole-record read and write under a section name, and the first-run
// initialisation.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/settings/profile_store.h"
#include "core/settings/ray_style.h"
#include "core/settings/tick_rate.h"

namespace mokemoke {

// A value read from the store is cut after its 63rd byte, as the original
// store's 64-byte buffer did.
inline constexpr std::size_t setting_value_limit = 63;

class SettingsFile {
public:
    explicit SettingsFile(std::filesystem::path path) : path_(std::move(path)) {}

    const std::filesystem::path& path() const { return path_; }

    // Why the last write of this object failed, in a few words (its lock
    // held by another program or user, the file unreadable, the system's
    // reason for a failed replacement); empty after a write that succeeded.
    const std::string& write_error() const { return write_error_; }

    // Why the file, which exists, cannot be read: no permission, not a
    // regular file (a folder, a socket, a FIFO), or a symbolic link that
    // is not all the user's. Nullopt when it can be read or is missing.
    // Such a file is never written: every read gives the empty text and
    // every write returns false.
    std::optional<std::string> unreadable_reason() const;

    // The stored value as UTF-8, trimmed, cut after 63 bytes of CP932 (a
    // double-byte character that the cut would split is dropped whole) and
    // before a NUL byte. The empty text when the file, section or key is
    // missing, the value is empty, or the file cannot be read. Bytes that are
    // not valid CP932 read as U+FFFD.
    std::string read_setting(std::string_view section, std::string_view key) const;

    // Key and value given: sets the value, creating file, section and key as
    // needed. Value absent: removes the key. Key absent: removes the section
    // with all its keys. Removing what is not there changes nothing and
    // succeeds. False, with the file left as it was, when the file cannot be
    // read or written or a text cannot be stored (not encodable in CP932,
    // holds a line break, an empty name, ...).
    bool write_setting(std::string_view section, std::optional<std::string_view> key,
                       std::optional<std::string_view> value);

    // The 38 keys of `parameter_keys`, in order, with the number text of each
    // field, in one replacement of the file. Other keys of the section stay.
    bool save_style(const RayStyle& style, std::string_view section);

    // Field by field in key order, from one reading of the file. A field
    // whose text is empty, not a number or out of range keeps its value.
    void load_style(RayStyle& style, std::string_view section) const;

    // The first-run initialisation (initialise_document), in one
    // replacement. True when the file was already initialised or has been
    // written now; false when it cannot be read (it is then not
    // overwritten) or the write failed.
    bool initialise(const RayStyle& style);

    // The start-up's initialise and then load_style of "RayStyle", from one
    // reading of the file: `style` holds the defaults on entry and the
    // loaded parameters on return. When the write of a first run fails,
    // what the file holds is loaded, as a later load_style would. Gives
    // unreadable_reason when the file exists but cannot be read (nothing
    // is then written or loaded). `tick_rate`, when given, receives the
    // pace the same reading holds. `first_run_failed`, when given, is set
    // when the file needed its first run and it could not be written
    // (write_error says why).
    std::optional<std::string> initialise_and_load(RayStyle& style, TickRateSetting* tick_rate = nullptr,
                                                   bool* first_run_failed = nullptr);

private:
    std::optional<ProfileDocument> load_document() const;
    // Every write is one read-modify-write under the file's lock
    // (lock_file): `change` is made to what the file holds at that moment,
    // so that a save made meanwhile by another process is kept. On success
    // `result`, when given, is the document as the file now holds it.
    bool update(const std::function<bool(ProfileDocument&)>& change, ProfileDocument* result = nullptr);

    std::filesystem::path path_;
    std::string write_error_;
};

// Whether the document is one the first run initialises: "速度" in
// "RayStyle" reads empty.
bool needs_first_run(const ProfileDocument& document);

// The first-run initialisation on a document in memory: when it needs it,
// "PRESET"/"INDEX" = "0" unless "PRESET" holds an "INDEX" (a preset list is
// kept), and each of the 38 keys of "RayStyle" that reads empty gets the
// number text of its field of `style` (the defaults, at start-up); keys
// that hold something stay. A file without one gets exactly the first
// run's file. False when a text cannot be stored.
bool initialise_document(ProfileDocument& document, const RayStyle& style);

// Loads the preset `name` over `style`; false, with `style` unchanged, when
// the file has no such preset (its section holds no "速度").
bool load_preset(const SettingsFile& file, RayStyle& style, std::string_view name);

// Writes the document over the file by atomic replacement; false, with the
// file as it was, also when the file would no longer read back in the
// document's encoding (see reads_back_in_its_encoding).
bool write_document(const std::filesystem::path& path, const ProfileDocument& document);

// The same operations on a document in memory; SettingsFile is these plus
// the file. `setting_text` is read_setting, `store_style` the 38 writes of
// save_style (false if the section name cannot be stored).
std::string setting_text(const ProfileDocument& document, std::string_view section, std::string_view key);
void load_style_from(const ProfileDocument& document, RayStyle& style, std::string_view section);
bool store_style(ProfileDocument& document, const RayStyle& style, std::string_view section);

// The number grammar of load_style: blanks around it, an optional sign,
// digits with an optional "." and fraction (".9" and "1." both count), an
// optional exponent. Anything else, "nan" and "inf" included, is nullopt.
//
// Floats: rounded once from the decimal text to the nearest float. A value
// too large for a float is nullopt; one too small for the smallest
// subnormal rounds to zero, the nearest float.
std::optional<float> parse_float_setting(std::string_view text);

// Ints: rounded from the exact decimal text to the nearest integer, ties to
// even ("12.5" 12, "13.5" 14, "12.5000000000000001" 13); nullopt when the
// result is outside 32 bits.
std::optional<std::int32_t> parse_int_setting(std::string_view text);

}  // namespace mokemoke

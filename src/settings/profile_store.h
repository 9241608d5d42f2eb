// Our own INI store, with the semantics the saver's settings file has always
// had on its original platform:
//
// - A line is split at LF; a CR before the LF belongs to the line end.
// - A line whose first non-blank character is "[" opens a section named by
//   the text up to the last "]" of the line, trimmed of blanks. A "[" line
//   without any "]" opens nothing and is kept as it is.
// - Any other line with an "=" is a key: the name before the first "=",
//   the value after it, both trimmed of blanks. Lines without "=" are kept
//   as they are and mean nothing. There is no comment syntax.
// - Keys before the first section belong to no section and are never found.
// - Names are compared after decoding from CP932 and folding letter case
//   (ASCII, full-width Latin, Greek and Cyrillic). A name that cannot be
//   decoded matches nothing.
// - With duplicates, the first matching section and, inside it, the first
//   matching key are the ones read, written and removed.
// - A new key goes after the last non-blank line of its section, a new
//   section at the end of the file.
//
// Every line keeps its raw bytes: lines that were not changed, including the
// ones that mean nothing, are written back exactly, only the line end
// becoming CR LF. No blank lines are added.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mokemoke {

class ProfileDocument {
public:
    // Never fails: bytes that mean nothing are kept as they are.
    static ProfileDocument parse(std::string_view bytes);

    // The value's raw CP932 bytes, trimmed; nullopt when the section or the
    // key is missing. Names are UTF-8.
    std::optional<std::string> get(std::string_view section, std::string_view key) const;

    // The value decoded to UTF-8; nullopt when missing or not valid CP932.
    std::optional<std::string> get_text(std::string_view section, std::string_view key) const;

    bool has_section(std::string_view section) const;

    // Sets the key's value (UTF-8, trimmed of blanks), creating the section
    // and the key as needed. False, and nothing changed, when a name is empty
    // after trimming, the key holds "=" or starts with "[", any text holds a
    // line break or NUL, or a text cannot be encoded in CP932.
    bool set(std::string_view section, std::string_view key, std::string_view value);

    // Remove the first matching key / section (with all its lines). False
    // when there was nothing to remove.
    bool remove_key(std::string_view section, std::string_view key);
    bool remove_section(std::string_view section);

    // Names of the sections that can be decoded, in file order, as written.
    std::vector<std::string> section_names() const;
    // Names of the keys of the first matching section, in file order.
    std::vector<std::string> key_names(std::string_view section) const;

    // The whole file, every line ended by CR LF.
    std::string bytes() const;

    friend bool operator==(const ProfileDocument&, const ProfileDocument&) = default;

private:
    enum class Kind { other, section, key };
    struct Line {
        std::string raw;
        Kind kind = Kind::other;
        std::string folded;  // the name, decoded and case-folded; empty if it cannot be decoded
        std::size_t name_begin = 0, name_end = 0;    // the name within raw
        std::size_t value_begin = 0, value_end = 0;  // the value within raw (keys)
        friend bool operator==(const Line&, const Line&) = default;
    };
    struct Range {
        std::size_t header;  // index of the section line
        std::size_t end;     // one past the section's last line
    };

    static Line classify(std::string raw);
    std::optional<Range> find_section(std::string_view folded) const;
    std::optional<std::size_t> find_key(const Range& range, std::string_view folded) const;

    std::vector<Line> lines_;
};

// Case folding used for names, on UTF-8 text; nullopt when not valid UTF-8.
std::optional<std::string> fold_name(std::string_view utf8);

}  // namespace mokemoke

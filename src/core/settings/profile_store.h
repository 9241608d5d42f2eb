// Our own INI store, with the semantics the saver's settings file has always
// had on its original platform:
//
// - A line ends at LF, at CR LF or at a CR alone.
// - A line whose first non-blank character is "[" opens a section named by
//   the text up to the last "]" of the line, trimmed of blanks. A "[" line
//   without any "]" opens nothing and is kept as it is.
// - Any other line with an "=" is a key: the name before the first "=",
//   the value after it, both trimmed of blanks. Lines without "=" are kept
//   as they are and mean nothing. There is no comment syntax.
// - Keys before the first section belong to no section and are never found.
// - The file is code page 932, or UTF-8 or UTF-16 where detect_encoding
//   says so, and is written back in the encoding it was read in (a byte
//   order mark kept). A UTF-16 file is held in UTF-8 while it is in memory,
//   so its raw bytes below are UTF-8; one that is not valid UTF-16 as a
//   whole is read with U+FFFD where it cannot be decoded and never written
//   (faithful() is false), since writing it would change those bytes.
// - Names are compared after decoding and folding letter case (ASCII,
//   full-width Latin, Greek and Cyrillic). A name that cannot be decoded
//   matches nothing.
// - With duplicates, the first matching section and, inside it, the first
//   matching key are the ones read, written and removed.
// - A new key goes after the last non-blank line of its section, a new
//   section at the end of the file.
//
// Every line keeps its raw bytes: lines that were not changed, including the
// ones that mean nothing, are written back exactly, with the line end they
// were read with; lines added or changed end with CR LF (and so does a last
// line read without a line end once a line follows it). No blank lines are
// added.
//
// Lookups go through an index of the sections, and of the keys of each
// section asked for, built in one pass as far as the lookups need and kept
// up to date as keys change and lines are added at the end; inserting or
// removing lines elsewhere starts it afresh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/settings/text_encoding.h"

namespace mokemoke {

class ProfileDocument {
public:
    // An empty document that is written in `encoding`.
    explicit ProfileDocument(TextEncoding encoding = TextEncoding::cp932) : encoding_(encoding) {}

    // Never fails: bytes that mean nothing are kept as they are. The
    // encoding is detect_encoding's; a byte order mark is not a line's.
    static ProfileDocument parse(std::string_view bytes);
    // The same, keeping the bytes instead of a copy of them.
    static ProfileDocument parse_owned(std::string bytes);

    TextEncoding encoding() const { return encoding_; }
    // False when bytes() would not give back the lines as they were read,
    // only for a UTF-16 file that was not valid UTF-16.
    bool faithful() const { return faithful_; }

    // The value's raw bytes in the file's encoding, trimmed; nullopt when the
    // section or the key is missing. Names are UTF-8.
    std::optional<std::string> get(std::string_view section, std::string_view key) const;

    // The value decoded to UTF-8; nullopt when missing or not valid CP932.
    std::optional<std::string> get_text(std::string_view section, std::string_view key) const;

    bool has_section(std::string_view section) const;

    // Sets the key's value (UTF-8, trimmed of blanks), creating the section
    // and the key as needed. False, and nothing changed, when a name is empty
    // after trimming, the key holds "=" or starts with "[", any text holds a
    // line break or NUL, or a text cannot be encoded in the file's encoding.
    bool set(std::string_view section, std::string_view key, std::string_view value);

    // Remove the first matching key / section (with all its lines). False
    // when there was nothing to remove.
    bool remove_key(std::string_view section, std::string_view key);
    bool remove_section(std::string_view section);

    // Names of the sections that can be decoded, in file order, as written.
    std::vector<std::string> section_names() const;
    // Names of the keys of the first matching section, in file order.
    std::vector<std::string> key_names(std::string_view section) const;
    // How many of them there are.
    std::size_t key_count(std::string_view section) const;

    // The whole file, each line with its line end (above), after the byte
    // order mark when it had one; in UTF-16 for a UTF-16 file.
    std::string bytes() const;

    // Frees the lookup index, which later lookups build again: before the
    // bytes of a large file are made, which would be held beside it.
    void release_index() const { index_ = Index{}; }

    // How many changes of lines were made since it was read: 0 when bytes()
    // is still the file as it was read (a value set to what it holds
    // changes no line).
    std::size_t edits() const { return edits_; }

    friend bool operator==(const ProfileDocument& a, const ProfileDocument& b);

private:
    enum class Kind : std::uint8_t { other, section, key };
    // A line is a piece of text_: the file's bytes as read, followed by the
    // lines added or changed since (whose old bytes stay there unused), so
    // that a large file costs one buffer and two numbers a line. What a
    // line is (section, key, other) is worked out again where it is needed.
    struct Line {
        std::size_t begin = 0, size = 0;  // the line within text_, without its line end
    };
    // A line's meaning; its views point into text_ and must not outlive a
    // change of it.
    struct Parsed {
        Kind kind = Kind::other;
        std::string_view name;   // trimmed (sections and keys)
        std::string_view value;  // trimmed (keys)
    };
    struct Range {
        std::size_t header;  // index of the section line
        std::size_t end;     // one past the section's last line
    };
    using KeyIndex = std::unordered_map<std::string, std::size_t>;  // folded name: first key line
    // Built as far as lookups need: lines are looked at in file order, so a
    // name found is its first section, and a name not found yet may still
    // come further on.
    struct Index {
        std::size_t scanned = 0;                          // lines looked at so far
        std::unordered_map<std::string, Range> sections;  // folded name: first such section
        // The name of the last section looked at, when it is the first of
        // that name: its end is where the next section starts, or the end
        // of the file.
        std::string open;
        std::unordered_map<std::size_t, KeyIndex> keys;  // by header line, for the sections asked for
    };

    std::string_view raw(const Line& line) const { return std::string_view(text_).substr(line.begin, line.size); }
    Parsed classify(const Line& line) const;
    // A new line: its bytes go to the end of text_.
    Line make_line(const std::string& bytes);
    // The line end a line is written with; `last`: no line follows it.
    std::string_view line_end(const Line& line, bool last) const;
    // The name decoded, and decoded and folded (empty when it cannot be
    // decoded, so that it matches no query: queries are never empty).
    std::optional<std::string> decoded_name(const Parsed& line) const;
    std::string folded_name(const Parsed& line) const;
    // Looks at the next line not looked at yet.
    void scan_line() const;
    std::optional<Range> find_section(const std::string& folded) const;
    std::optional<std::size_t> find_key(const Range& range, const std::string& folded) const;
    const KeyIndex& find_key_index(const Range& range) const;
    void append(Line line);
    void insert(std::size_t at, Line line);
    void erase(std::size_t begin, std::size_t end);

    TextEncoding encoding_ = TextEncoding::cp932;
    bool faithful_ = true;
    std::string text_;
    std::size_t read_size_ = 0;  // how much of text_ was read from the file
    std::size_t edits_ = 0;
    std::vector<Line> lines_;
    mutable Index index_;
};

// Whether `bytes`, the document's bytes(), would be read back in its
// encoding, as it was. A code page 932 document can come to pass for UTF-8
// when an edit removes its only bytes that are not valid UTF-8; written,
// the rest of it would then be read as other text. A document that is not
// faithful() never would.
bool reads_back_in_its_encoding(const ProfileDocument& document, std::string_view bytes);

// A name as names are compared, its ASCII letters in lower case, on UTF-8
// text; nullopt when not valid UTF-8.
std::optional<std::string> fold_name(std::string_view utf8);

}  // namespace mokemoke

/*
 * Holds an INI-style document as a list of raw CP932 lines and edits that list in place. Parsing
 * splits the bytes, and classify records for each line its kind, its folded UTF-8 name and the
 * offsets of name and value. Lookups fold the query in the same way, then find_section and
 * find_key lead to a line index; setting and removing run the same search before they touch the
 * list. Output joins the raw lines again, so the classification is derived data and must be
 * rebuilt whenever a line's raw text changes.
 */
#include "settings/profile_store.h"

#include <algorithm>
#include <cstdint>

#include "settings/cp932.h"

namespace mokemoke {

namespace {

// CR counts as a blank because parse strips just one CR before the LF: in "a=1\r\r\n" the other CR
// stays in the raw line and is trimmed off the value here.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

// Trims [begin, end) within s in place.
void trim_range(std::string_view s, std::size_t& begin, std::size_t& end) {
    while (begin < end && is_blank(s[begin])) ++begin;
    while (end > begin && is_blank(s[end - 1])) --end;
}

// Decodes one UTF-8 sequence at s[i]; nullopt on malformed input.
std::optional<char32_t> next_code_point(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    int extra;
    char32_t cp;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        return std::nullopt;
    }
    // Refuses a sequence cut off by the end of the text before a trailing byte is read: with i = 0
    // and extra = 2, the text must hold at least three bytes.
    if (i + static_cast<std::size_t>(extra) >= s.size()) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        // Each continuation byte adds six bits: E3 82 A2 goes from 0x3 to 0xC2 to 0x30A2.
        cp = (cp << 6) | (b & 0x3F);
    }
    static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    // Indexed by the number of continuation bytes, the table rejects overlong forms: C0 80 decodes
    // to 0, below the 0x80 a two-byte form must reach. Surrogates and values past the end of
    // Unicode are refused too. The index moves only after this check, so a failure leaves it at
    // the start of the sequence.
    if (cp < smallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The shifts keep a character's UTF-8 length, so folding doesn't change the size of a name.
char32_t fold(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c >= 0xFF21 && c <= 0xFF3A) return c + 0x20;                  // full-width Latin
    // U+03A2 is unassigned; shifting it would give U+03C2, the final sigma, and make the two
    // compare equal.
    if (c >= 0x0391 && c <= 0x03A9 && c != 0x03A2) return c + 0x20;   // Greek
    if (c >= 0x0410 && c <= 0x042F) return c + 0x20;                  // Cyrillic
    if (c >= 0x0400 && c <= 0x040F) return c + 0x50;                  // Cyrillic Ѐ..Џ
    return c;
}

// The folded form of a raw CP932 name; empty when it cannot be decoded, so
// that it matches no query (queries are never empty).
std::string fold_raw_name(std::string_view raw) {
    if (raw.empty()) return {};
    const auto text = cp932_to_utf8(raw);
    if (!text) return {};
    return fold_name(*text).value_or(std::string{});
}

bool holds_line_break_or_nul(std::string_view s) {
    // The explicit length keeps the NUL in the search set; built from the literal alone, the view
    // would end before it.
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool is_blank_line(std::string_view raw) { return trim(raw).empty(); }

}  // namespace

std::optional<std::string> fold_name(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto cp = next_code_point(utf8, i);
        if (!cp) return std::nullopt;
        append_utf8(out, fold(*cp));
    }
    return out;
}

ProfileDocument::Line ProfileDocument::classify(std::string raw) {
    Line line;
    line.raw = std::move(raw);
    // Views line.raw, since the parameter has been moved from. The line stores offsets rather than
    // views because views into a short string would dangle once the Line is moved or copied.
    const std::string_view s = line.raw;
    std::size_t first = 0;
    while (first < s.size() && is_blank(s[first])) ++first;
    if (first == s.size()) return line;

    if (s[first] == '[') {
        // The last "]" of the line, stepping over double-byte characters:
        // their second byte may be 0x5D.
        std::size_t close = std::string_view::npos;
        // In CP932, ゾ is 83 5D; stepping over both bytes keeps its 0x5D from passing for the
        // closing bracket. A lead byte that ends the line has no partner and is stepped over
        // alone.
        for (std::size_t i = first + 1; i < s.size();) {
            const auto b = static_cast<unsigned char>(s[i]);
            if (is_cp932_lead_byte(b) && i + 1 < s.size()) {
                i += 2;
                continue;
            }
            if (b == ']') close = i;
            ++i;
        }
        if (close == std::string_view::npos) return line;
        line.kind = Kind::section;
        // For "  [ A ] x" the bracket is at 2 and close is 6, so the name range 3 to 6 is trimmed
        // to 4 to 5. The text after the bracket survives in raw only.
        line.name_begin = first + 1;
        line.name_end = close;
        trim_range(s, line.name_begin, line.name_end);
        line.folded = fold_raw_name(s.substr(line.name_begin, line.name_end - line.name_begin));
        return line;
    }

    // "=" (0x3D) is never the second byte of a double-byte character.
    const std::size_t eq = s.find('=');
    if (eq == std::string_view::npos) return line;
    line.kind = Kind::key;
    // For " a = 1 " the "=" is at 3: the name range 0 to 3 becomes 1 to 2, the value range 4 to 7
    // becomes 5 to 6. A line such as "=5" is still a key, but its empty folded name matches no
    // query.
    line.name_begin = 0;
    line.name_end = eq;
    trim_range(s, line.name_begin, line.name_end);
    line.value_begin = eq + 1;
    line.value_end = s.size();
    trim_range(s, line.value_begin, line.value_end);
    line.folded = fold_raw_name(s.substr(line.name_begin, line.name_end - line.name_begin));
    return line;
}

ProfileDocument ProfileDocument::parse(std::string_view bytes) {
    ProfileDocument doc;
    // A final LF leaves nothing behind it and so adds no empty line, while last text without an LF
    // still becomes a line.
    while (!bytes.empty()) {
        const std::size_t lf = bytes.find('\n');
        std::string_view piece = bytes.substr(0, lf);
        bytes.remove_prefix(lf == std::string_view::npos ? bytes.size() : lf + 1);
        if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
        doc.lines_.push_back(classify(std::string(piece)));
    }
    return doc;
}

std::optional<ProfileDocument::Range> ProfileDocument::find_section(std::string_view folded) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind != Kind::section || lines_[i].folded != folded) continue;
        // A section header whose name can't be decoded still ends the section before it.
        std::size_t end = i + 1;
        while (end < lines_.size() && lines_[end].kind != Kind::section) ++end;
        return Range{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> ProfileDocument::find_key(const Range& range, std::string_view folded) const {
    for (std::size_t i = range.header + 1; i < range.end; ++i)
        if (lines_[i].kind == Kind::key && lines_[i].folded == folded) return i;
    return std::nullopt;
}

namespace {

// A query name, trimmed and folded; nullopt when it can match nothing.
std::optional<std::string> query_name(std::string_view name) {
    name = trim(name);
    if (name.empty()) return std::nullopt;
    return fold_name(name);
}

}  // namespace

// A key with nothing after its "=" yields an empty string, which callers can tell apart from a
// missing key. Only the first matching section is searched, even if a later duplicate holds the
// key.
std::optional<std::string> ProfileDocument::get(std::string_view section, std::string_view key) const {
    const auto s = query_name(section);
    const auto k = query_name(key);
    if (!s || !k) return std::nullopt;
    const auto range = find_section(*s);
    if (!range) return std::nullopt;
    const auto at = find_key(*range, *k);
    if (!at) return std::nullopt;
    const Line& line = lines_[*at];
    return line.raw.substr(line.value_begin, line.value_end - line.value_begin);
}

std::optional<std::string> ProfileDocument::get_text(std::string_view section, std::string_view key) const {
    const auto raw = get(section, key);
    if (!raw) return std::nullopt;
    return cp932_to_utf8(*raw);
}

bool ProfileDocument::has_section(std::string_view section) const {
    const auto s = query_name(section);
    return s && find_section(*s).has_value();
}

bool ProfileDocument::set(std::string_view section, std::string_view key, std::string_view value) {
    // Trimming comes before the checks, so a value ending in CR is accepted without it, whereas an
    // LF is refused anywhere.
    section = trim(section);
    key = trim(key);
    value = trim(value);
    if (section.empty() || key.empty()) return false;
    if (holds_line_break_or_nul(section) || holds_line_break_or_nul(key) || holds_line_break_or_nul(value))
        return false;
    // Such a key could not be read back: "a=b" set to "c" would be found as key "a" with value
    // "b=c", and a leading "[" makes the line a section or plain text.
    if (key.find('=') != std::string_view::npos || key.front() == '[') return false;
    const auto s = fold_name(section);
    const auto k = fold_name(key);
    const auto raw_section = utf8_to_cp932(section);
    const auto raw_key = utf8_to_cp932(key);
    const auto raw_value = utf8_to_cp932(value);
    // All conversions are finished before the first change to the list, so a refusal leaves the
    // document as it was.
    if (!s || !k || !raw_section || !raw_key || !raw_value) return false;

    const auto range = find_section(*s);
    if (!range) {
        lines_.push_back(classify("[" + *raw_section + "]"));
        lines_.push_back(classify(*raw_key + "=" + *raw_value));
        return true;
    }
    if (const auto at = find_key(*range, *k)) {
        Line& line = lines_[*at];
        // Keep the name as the file spells it; only the value changes.
        std::string raw = line.raw.substr(line.name_begin, line.name_end - line.name_begin) + "=" + *raw_value;
        // The rebuilt line drops blanks around the name and value, so "a = 1" set to 1 becomes
        // "a=1". Reclassifying renews the offsets, which a new value length would make stale.
        if (raw != line.raw) line = classify(std::move(raw));
        return true;
    }
    // Starting right after the header covers a section without content. With the header at 3, a
    // key at 4 and a blank line at 5, the new line goes in at 5, ahead of the blank.
    std::size_t insert_at = range->header + 1;
    for (std::size_t i = range->header + 1; i < range->end; ++i)
        if (!is_blank_line(lines_[i].raw)) insert_at = i + 1;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert_at), classify(*raw_key + "=" + *raw_value));
    return true;
}

bool ProfileDocument::remove_key(std::string_view section, std::string_view key) {
    const auto s = query_name(section);
    const auto k = query_name(key);
    if (!s || !k) return false;
    const auto range = find_section(*s);
    if (!range) return false;
    const auto at = find_key(*range, *k);
    if (!at) return false;
    // A later duplicate of the key in this section, if there is one, is what lookups find from now
    // on.
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*at));
    return true;
}

bool ProfileDocument::remove_section(std::string_view section) {
    const auto s = query_name(section);
    if (!s) return false;
    const auto range = find_section(*s);
    if (!range) return false;
    // The end is exclusive, so the next section's header stays; blank and meaningless lines inside
    // the range go too.
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(range->end));
    return true;
}

std::vector<std::string> ProfileDocument::section_names() const {
    std::vector<std::string> names;
    for (const Line& line : lines_) {
        if (line.kind != Kind::section || line.folded.empty()) continue;
        // Decodes the raw name again because the folded one has lost its letter case. Duplicate
        // sections are listed once per header.
        if (auto text = cp932_to_utf8(std::string_view(line.raw).substr(line.name_begin, line.name_end - line.name_begin)))
            names.push_back(std::move(*text));
    }
    return names;
}

std::vector<std::string> ProfileDocument::key_names(std::string_view section) const {
    std::vector<std::string> names;
    const auto s = query_name(section);
    if (!s) return names;
    const auto range = find_section(*s);
    if (!range) return names;
    for (std::size_t i = range->header + 1; i < range->end; ++i) {
        const Line& line = lines_[i];
        if (line.kind != Kind::key || line.folded.empty()) continue;
        if (auto text = cp932_to_utf8(std::string_view(line.raw).substr(line.name_begin, line.name_end - line.name_begin)))
            names.push_back(std::move(*text));
    }
    return names;
}

std::string ProfileDocument::bytes() const {
    std::size_t size = 0;
    // Two extra bytes per line for the CR LF.
    for (const Line& line : lines_) size += line.raw.size() + 2;
    std::string out;
    out.reserve(size);
    for (const Line& line : lines_) {
        out += line.raw;
        out += "\r\n";
    }
    return out;
}

}  // namespace mokemoke

/*
 * Splits INI text into lines that are offsets into one buffer, finds and edits them by name, and
 * joins them again for writing. Parsing settles only the encoding and the line bounds; classify
 * works out what a line means each time it is needed. Lookups go through find_section and then
 * find_key, which fill a mutable index as they go, so even const calls change state and must not
 * run at the same time on one document. Edits add bytes at the end of the buffer and leave the
 * bytes read in place, which line_end relies on to tell read lines from new ones.
 */
#include "core/settings/profile_store.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/settings/cp932.h"

namespace mokemoke {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The result is a view into the same bytes, empty when all are blank. The blanks lie below 0x40,
// so none can be the second byte of a code page 932 character and trimming raw bytes splits no
// character.
std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

bool holds_line_break_or_nul(std::string_view s) {
    // The explicit length 3 keeps the NUL in the set; taken as a C string, the literal would end
    // before it.
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool is_blank_line(std::string_view raw) { return trim(raw).empty(); }

// A query name, trimmed and folded; nullopt when it can match nothing.
std::optional<std::string> query_name(std::string_view name) {
    name = trim(name);
    if (name.empty()) return std::nullopt;
    return fold_name(name);
}

}  // namespace

std::optional<std::string> fold_name(std::string_view utf8) {
    // Windows' profile functions fold ASCII letters only: full-width Latin,
    // Greek and Cyrillic letters of either case are other names there.
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80) {
            out += static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + 0x20 : byte);
            ++i;
            continue;
        }
        const std::size_t start = i;
        // next_code_point moves i past the character, so the bytes from start to i are copied as
        // they stand. A malformed sequence fails the whole name.
        if (!next_code_point(utf8, i)) return std::nullopt;
        out.append(utf8.substr(start, i - start));
    }
    return out;
}

std::string_view ProfileDocument::line_end(const Line& line, bool last) const {
    const std::size_t end = line.begin + line.size;
    // A line added or changed since the file was read (its bytes follow
    // what was read) ends with CR LF.
    if (line.begin >= read_size_) return "\r\n";
    if (end < read_size_) {
        // A read line stops right before its line end, so the byte here is LF or CR, and what is
        // not LF must be CR.
        if (text_[end] == '\n') return "\n";
        return end + 1 < read_size_ && text_[end + 1] == '\n' ? "\r\n" : "\r";
    }
    // The file's last line, read without a line end, gets one only when a
    // line now follows it.
    return last ? "" : "\r\n";
}

// Growing text_ may move its buffer, so views taken earlier from raw or classify are dead after
// this call, while Line offsets stay good. The edit is counted here for added and changed lines
// alike.
ProfileDocument::Line ProfileDocument::make_line(const std::string& bytes) {
    ++edits_;
    const std::size_t begin = text_.size();
    text_ += bytes;
    return Line{begin, bytes.size()};
}

// Gives Kind::other for blank lines and for those that fit neither form. The "[" test comes first,
// so "[a=b" is no key, and "[a]b] x" is a section named "a]b".
ProfileDocument::Parsed ProfileDocument::classify(const Line& line) const {
    Parsed parsed;
    const std::string_view s = raw(line);
    std::size_t first = 0;
    while (first < s.size() && is_blank(s[first])) ++first;
    if (first == s.size()) return parsed;

    if (s[first] == '[') {
        // The last "]" of the line. In code page 932, double-byte characters
        // are stepped over: their second byte may be 0x5D. In UTF-8 no byte
        // of a multi-byte character is below 0x80.
        std::size_t close = std::string_view::npos;
        if (encoding_ == TextEncoding::cp932) {
            for (std::size_t i = first + 1; i < s.size();) {
                const auto b = static_cast<unsigned char>(s[i]);
                // A lead byte at the very end of the line has no partner and is stepped over as a
                // single byte.
                if (is_cp932_lead_byte(b) && i + 1 < s.size()) {
                    i += 2;
                    continue;
                }
                if (b == ']') close = i;
                ++i;
            }
        } else {
            close = s.rfind(']');
            if (close <= first) close = std::string_view::npos;
        }
        if (close == std::string_view::npos) return parsed;
        parsed.kind = Kind::section;
        parsed.name = trim(s.substr(first + 1, close - first - 1));
        return parsed;
    }

    // "=" (0x3D) is never the second byte of a double-byte character.
    const std::size_t eq = s.find('=');
    if (eq == std::string_view::npos) return parsed;
    // The first "=" splits the line: "a=b=c" has the name "a" and the value "b=c". "=x" is a key
    // too, but its empty name keeps it out of the index and of the name lists.
    parsed.kind = Kind::key;
    parsed.name = trim(s.substr(0, eq));
    parsed.value = trim(s.substr(eq + 1));
    return parsed;
}

std::optional<std::string> ProfileDocument::decoded_name(const Parsed& line) const {
    if (line.name.empty()) return std::nullopt;
    return decode_text(line.name, encoding_);
}

std::string ProfileDocument::folded_name(const Parsed& line) const {
    const auto text = decoded_name(line);
    if (!text) return {};
    return fold_name(*text).value_or(std::string{});
}

ProfileDocument ProfileDocument::parse(std::string_view bytes) { return parse_owned(std::string(bytes)); }

ProfileDocument ProfileDocument::parse_owned(std::string bytes) {
    ProfileDocument doc(detect_encoding(bytes));
    std::size_t at = 0;
    if (is_utf16(doc.encoding_)) {
        // Held as UTF-8 from here on, and encoded again when written.
        const std::string_view units = std::string_view(bytes).substr(2);
        // The two bytes dropped above are the byte order mark, which bytes() puts back.
        const bool big_endian = doc.encoding_ == TextEncoding::utf16be;
        auto text = utf16_to_utf8(units, big_endian);
        doc.faithful_ = text.has_value();
        doc.text_ = text ? std::move(*text) : utf16_to_utf8_lossy(units, big_endian);
    } else {
        doc.text_ = std::move(bytes);
        // The mark stays in text_ but lies before the first line, so no name begins with it;
        // bytes() writes it separately.
        if (doc.encoding_ == TextEncoding::utf8_with_bom) at = utf8_byte_order_mark.size();
    }
    const std::string_view text = doc.text_;
    // Set after any conversion to UTF-8, because line_end compares it with offsets into text_ as
    // held, not with the size of the file.
    doc.read_size_ = text.size();
    // Only an estimate to save reallocations: a file with bare CR line ends has more lines than
    // this, and the vector grows.
    doc.lines_.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    // A line ends at LF, CR LF or a CR alone, as files from every system end them.
    while (at < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos) {
            doc.lines_.push_back(Line{at, text.size() - at});
            break;
        }
        // For "a\r\nb" this stores {0, 1} and goes on at 3. A line end that closes the text starts
        // no further empty line, so "a\n" is one line.
        doc.lines_.push_back(Line{at, end - at});
        at = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return doc;
}

// Compares encoding and raw lines only. Line ends, edit counts and the state of the index play no
// part, so an LF and a CR LF copy of the same lines are equal.
bool operator==(const ProfileDocument& a, const ProfileDocument& b) {
    if (a.encoding_ != b.encoding_ || a.lines_.size() != b.lines_.size()) return false;
    for (std::size_t i = 0; i < a.lines_.size(); ++i)
        if (a.raw(a.lines_[i]) != b.raw(b.lines_[i])) return false;
    return true;
}

// ---- the index --------------------------------------------------------------

void ProfileDocument::scan_line() const {
    const std::size_t i = index_.scanned++;
    const Parsed line = classify(lines_[i]);
    if (line.kind != Kind::section) return;
    // Any section line closes the open one, even one whose name is a duplicate or cannot be
    // decoded. With "[a]", "x=1", "[A]", section "a" ends at 2; the third line folds to a name
    // already present, so open stays empty and the keys below it are never found.
    if (!index_.open.empty()) index_.sections.at(index_.open).end = i;
    index_.open.clear();
    std::string folded = folded_name(line);
    if (!folded.empty() && index_.sections.try_emplace(folded, Range{i, i + 1}).second)
        index_.open = std::move(folded);
}

// `folded` must not be empty, since an empty index_.open means that no section is open and would
// compare equal to it.
std::optional<ProfileDocument::Range> ProfileDocument::find_section(const std::string& folded) const {
    auto at = index_.sections.find(folded);
    while (at == index_.sections.end() && index_.scanned < lines_.size()) {
        scan_line();
        // open takes a name only when that name was just entered, so this test is enough to know
        // that the section has been reached.
        if (index_.open == folded) at = index_.sections.find(folded);
    }
    if (at == index_.sections.end()) return std::nullopt;
    // Its end: the next section, or the end of the file.
    while (index_.open == folded && index_.scanned < lines_.size()) scan_line();
    Range range = at->second;
    // Still open after the last line, the section runs to the end of the file. That end goes into
    // the copy alone, since append may lengthen the section later.
    if (index_.open == folded) range.end = lines_.size();
    return range;
}

// `range` must come from find_section with its end settled, as the keys are gathered once and then
// reused. The reference holds until the index is reset.
const ProfileDocument::KeyIndex& ProfileDocument::find_key_index(const Range& range) const {
    auto at = index_.keys.find(range.header);
    if (at == index_.keys.end()) {
        KeyIndex keys;
        // try_emplace keeps the line already entered, so the first of several equal keys wins.
        for (std::size_t i = range.header + 1; i < range.end; ++i)
            if (const Parsed line = classify(lines_[i]); line.kind == Kind::key)
                if (std::string name = folded_name(line); !name.empty()) keys.try_emplace(std::move(name), i);
        at = index_.keys.emplace(range.header, std::move(keys)).first;
    }
    return at->second;
}

std::optional<std::size_t> ProfileDocument::find_key(const Range& range, const std::string& folded) const {
    const KeyIndex& keys = find_key_index(range);
    const auto key = keys.find(folded);
    if (key == keys.end()) return std::nullopt;
    return key->second;
}

// A line at the end shifts nothing. When the index has looked at every
// line before it, it looks at this one too, and the keys of the open
// section learn of it; otherwise a later lookup reaches it in turn.
void ProfileDocument::append(Line line) {
    lines_.push_back(std::move(line));
    const std::size_t i = lines_.size() - 1;
    // Earlier lines are still unread, and scan_line must take them in order.
    if (index_.scanned != i) return;
    scan_line();
    if (index_.open.empty()) return;
    const Parsed added = classify(lines_[i]);
    if (added.kind != Kind::key) return;
    const std::size_t header = index_.sections.at(index_.open).header;
    // When this section's keys were never asked for there is nothing to update: find_key_index
    // will meet the new line when it builds them.
    if (const auto keys = index_.keys.find(header); keys != index_.keys.end())
        if (std::string name = folded_name(added); !name.empty()) keys->second.try_emplace(std::move(name), i);
}

void ProfileDocument::insert(std::size_t at, Line line) {
    if (at == lines_.size()) return append(std::move(line));
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    // The index holds line numbers, and those from `at` on have just shifted.
    index_ = Index{};
}

// Removes the lines from begin up to but not including end, counted as one edit however many they
// are. Their bytes stay in text_.
void ProfileDocument::erase(std::size_t begin, std::size_t end) {
    ++edits_;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(begin), lines_.begin() + static_cast<std::ptrdiff_t>(end));
    index_ = Index{};
}

// ---- the operations ---------------------------------------------------------

std::optional<std::string> ProfileDocument::get(std::string_view section, std::string_view key) const {
    const auto s = query_name(section);
    const auto k = query_name(key);
    if (!s || !k) return std::nullopt;
    const auto range = find_section(*s);
    if (!range) return std::nullopt;
    const auto at = find_key(*range, *k);
    if (!at) return std::nullopt;
    // Copied, because the view points into text_, which a later set may move. A key with nothing
    // after its "=" gives an empty string, not nullopt.
    return std::string(classify(lines_[*at]).value);
}

std::optional<std::string> ProfileDocument::get_text(std::string_view section, std::string_view key) const {
    const auto raw = get(section, key);
    if (!raw) return std::nullopt;
    return decode_text(*raw, encoding_);
}

bool ProfileDocument::has_section(std::string_view section) const {
    const auto s = query_name(section);
    return s && find_section(*s).has_value();
}

bool ProfileDocument::set(std::string_view section, std::string_view key, std::string_view value) {
    section = trim(section);
    key = trim(key);
    value = trim(value);
    if (section.empty() || key.empty()) return false;
    if (holds_line_break_or_nul(section) || holds_line_break_or_nul(key) || holds_line_break_or_nul(value))
        return false;
    // classify would split such a key at its first "=" or take the line for a section, and the key
    // could not be found again.
    if (key.find('=') != std::string_view::npos || key.front() == '[') return false;
    const auto s = fold_name(section);
    const auto k = fold_name(key);
    const auto raw_section = encode_text(section, encoding_);
    const auto raw_key = encode_text(key, encoding_);
    const auto raw_value = encode_text(value, encoding_);
    // All that can be refused has been by this point, before the first change, so a failed call
    // leaves the document as it was.
    if (!s || !k || !raw_section || !raw_key || !raw_value) return false;

    const auto range = find_section(*s);
    if (!range) {
        append(make_line("[" + *raw_section + "]"));
        append(make_line(*raw_key + "=" + *raw_value));
        return true;
    }
    if (const auto at = find_key(*range, *k)) {
        // Keep the name as the file spells it; only the value changes, so
        // the line stays a key of the same name and the index holds.
        const std::string bytes = std::string(classify(lines_[*at]).name) + "=" + *raw_value;
        // Whole lines are compared: "a=1" set to 1 is left alone, while "a = 1" becomes "a=1".
        // `bytes` is a string of its own because make_line may move the buffer that the name was
        // read from.
        if (bytes != raw(lines_[*at])) lines_[*at] = make_line(bytes);
        return true;
    }
    // Walks back over the blank lines that close the section. With "[a]", "x=1", a blank line and
    // "[b]", the range is 0 to 3 and the new key goes in at 2, above the blank line. A section
    // with nothing but blank lines gets it right below its header.
    std::size_t insert_at = range->header + 1;
    for (std::size_t i = range->end; i > range->header + 1; --i)
        if (!is_blank_line(raw(lines_[i - 1]))) {
            insert_at = i;
            break;
        }
    insert(insert_at, make_line(*raw_key + "=" + *raw_value));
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
    // Only this one line goes; a later duplicate of the key in the section becomes the one found
    // from now on.
    erase(*at, *at + 1);
    return true;
}

bool ProfileDocument::remove_section(std::string_view section) {
    const auto s = query_name(section);
    if (!s) return false;
    const auto range = find_section(*s);
    if (!range) return false;
    // Takes the blank and meaningless lines up to the next section along with the keys. A later
    // section of the same name then becomes the first.
    erase(range->header, range->end);
    return true;
}

// Goes through all lines without the index, so a section that appears twice is listed twice.
std::vector<std::string> ProfileDocument::section_names() const {
    std::vector<std::string> names;
    for (const Line& line : lines_)
        if (const Parsed parsed = classify(line); parsed.kind == Kind::section)
            if (auto text = decoded_name(parsed)) names.push_back(std::move(*text));
    return names;
}

std::vector<std::string> ProfileDocument::key_names(std::string_view section) const {
    std::vector<std::string> names;
    const auto s = query_name(section);
    if (!s) return names;
    const auto range = find_section(*s);
    if (!range) return names;
    for (std::size_t i = range->header + 1; i < range->end; ++i)
        if (const Parsed parsed = classify(lines_[i]); parsed.kind == Kind::key)
            if (auto text = decoded_name(parsed)) names.push_back(std::move(*text));
    return names;
}

std::size_t ProfileDocument::key_count(std::string_view section) const {
    const auto s = query_name(section);
    if (!s) return 0;
    const auto range = find_section(*s);
    if (!range) return 0;
    // The index has one entry for each folded name, so "x=1" and "X=2" in one section count as
    // one.
    return find_key_index(*range).size();
}

bool reads_back_in_its_encoding(const ProfileDocument& document, std::string_view bytes) {
    if (!document.faithful()) return false;
    return document.encoding() != TextEncoding::cp932 || detect_encoding(bytes) == TextEncoding::cp932;
}

std::string ProfileDocument::bytes() const {
    if (is_utf16(encoding_)) {
        // Encoded line by line, so that a large file is never held twice
        // more in UTF-8 on its way out.
        const bool big_endian = encoding_ == TextEncoding::utf16be;
        std::string out(big_endian ? utf16be_byte_order_mark : utf16le_byte_order_mark);
        std::size_t size = out.size();
        // An upper bound: a UTF-8 byte becomes at most one two-byte unit, and a line end adds at
        // most two units.
        for (const Line& line : lines_) size += (line.size + 2) * 2;
        out.reserve(size);
        std::string piece;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            piece.assign(raw(lines_[i]));
            piece += line_end(lines_[i], i + 1 == lines_.size());
            // Only valid UTF-8 is ever stored into the text (set encodes
            // through encode_text); the lossy form never fails.
            auto units = utf8_to_utf16(piece, big_endian);
            if (!units) units = utf8_to_utf16(decode_text_lossy(piece, TextEncoding::utf8), big_endian);
            out += *units;
        }
        return out;
    }
    const bool mark = encoding_ == TextEncoding::utf8_with_bom;
    std::size_t size = mark ? utf8_byte_order_mark.size() : 0;
    for (const Line& line : lines_) size += line.size + 2;
    std::string out;
    out.reserve(size);
    if (mark) out += utf8_byte_order_mark;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        out += raw(line);
        // Read lines take their line ends from text_, so a file with mixed line ends keeps them
        // line by line.
        out += line_end(line, i + 1 == lines_.size());
    }
    return out;
}

}  // namespace mokemoke

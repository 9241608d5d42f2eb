// Which encoding a settings file is in, and text in and out of it. The
// program writes code page 932, as the saver always has; a file converted
// to UTF-8 (as most Linux editors save it) is read and written in UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mokemoke {

// A UTF-16 file always has its byte order mark: that is how Windows' own
// profile functions tell one, and write one.
enum class TextEncoding { cp932, utf8, utf8_with_bom, utf16le, utf16be };

inline constexpr std::string_view utf8_byte_order_mark = "\xEF\xBB\xBF";
inline constexpr std::string_view utf16le_byte_order_mark = "\xFF\xFE";
inline constexpr std::string_view utf16be_byte_order_mark = "\xFE\xFF";

inline bool is_utf16(TextEncoding encoding) {
    return encoding == TextEncoding::utf16le || encoding == TextEncoding::utf16be;
}

// UTF-16 when the bytes begin with its byte order mark (FF FE little-endian,
// FE FF big-endian); UTF-8 when they begin with its mark, or are valid UTF-8
// as a whole and hold at least one multi-byte sequence; code page 932
// otherwise (plain ASCII included). Japanese text in code page 932 is
// practically never valid UTF-8, while UTF-8 Japanese text often is valid
// code page 932 byte for byte, so UTF-8 is the one that must be recognised.
TextEncoding detect_encoding(std::string_view bytes);

bool is_valid_utf8(std::string_view bytes);

// Decodes one UTF-8 sequence at s[i] and steps past it; nullopt (i left as
// it was) on a malformed, overlong or surrogate sequence.
std::optional<char32_t> next_code_point(std::string_view s, std::size_t& i);
void append_utf8(std::string& out, char32_t cp);

// Text of the file in `encoding` to UTF-8; nullopt when it is not valid in
// that encoding. A UTF-16 file's text is held in UTF-8 once it is read, so
// here it counts as UTF-8.
std::optional<std::string> decode_text(std::string_view raw, TextEncoding encoding);
// As above, every byte that cannot be decoded becoming U+FFFD.
std::string decode_text_lossy(std::string_view raw, TextEncoding encoding);
// UTF-8 to the file's encoding; nullopt when the text is not valid UTF-8 or
// the encoding cannot hold it.
std::optional<std::string> encode_text(std::string_view utf8, TextEncoding encoding);

// UTF-16 (without its mark) to UTF-8; nullopt when it is not valid UTF-16
// (an odd number of bytes, a surrogate without its partner). The lossy one
// makes each unit that cannot be decoded, and a last odd byte, U+FFFD.
std::optional<std::string> utf16_to_utf8(std::string_view bytes, bool big_endian);
std::string utf16_to_utf8_lossy(std::string_view bytes, bool big_endian);
// Valid UTF-8 to UTF-16, without a mark; nullopt when it is not valid UTF-8.
std::optional<std::string> utf8_to_utf16(std::string_view utf8, bool big_endian);

// How many bytes the UTF-8 text takes in code page 932: one for ASCII and
// half-width katakana, two for every other character (those code page 932
// cannot hold included).
std::size_t cp932_length(std::string_view utf8);

}  // namespace mokemoke

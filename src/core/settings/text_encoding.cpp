/*
 * Tells a settings file's encoding from its bytes and converts text between UTF-8, code page 932
 * and UTF-16. The UTF-8 side rests on next_code_point, which validates as it decodes: the validity
 * test, the lossy repair, the UTF-16 writer and the code page 932 byte count are loops over it.
 * The code page 932 conversions are handed to the cp932 functions. The strict functions answer
 * nullopt on bad input, the lossy ones return a string whatever they are given. No state is kept
 * between calls.
 */
#include "core/settings/text_encoding.h"

#include <algorithm>

#include "core/settings/cp932.h"

namespace mokemoke {

namespace {

bool is_ascii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Replaces a byte that starts no valid sequence and tries again at the very next byte, so a good
// character after a broken one survives. A cut-off E3 81 gives two U+FFFD, one for each byte.
std::string utf8_lossy(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t at = i;
        if (next_code_point(s, i)) {
            out.append(s.substr(at, i - at));
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

}  // namespace

// The caller must have i < s.size(), since the first byte is read untested. A caller that goes on
// after nullopt must step i itself, or it would loop for ever.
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
    // The last continuation byte is s[i + extra], so this keeps the loop below inside the text: E3
    // 81 alone stops here, as 0 + 2 >= 2.
    if (i + static_cast<std::size_t>(extra) >= s.size()) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (b & 0x3F);
    }
    // The least value that needs each number of continuation bytes. C0 80 decodes to 0, below
    // 0x80, and is refused as overlong.
    static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (cp < smallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// Does not check cp, so the caller must pass a valid code point. U+3042 goes out as E3 81 82.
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

bool is_valid_utf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();)
        if (!next_code_point(bytes, i)) return false;
    return true;
}

TextEncoding detect_encoding(std::string_view bytes) {
    // The marks are tested first: FF and FE never occur in valid UTF-8, so a UTF-16 file would
    // otherwise count as code page 932, and the UTF-8 mark is itself valid UTF-8, which would lose
    // the difference between utf8 and utf8_with_bom.
    if (bytes.starts_with(utf16le_byte_order_mark)) return TextEncoding::utf16le;
    if (bytes.starts_with(utf16be_byte_order_mark)) return TextEncoding::utf16be;
    if (bytes.starts_with(utf8_byte_order_mark)) return TextEncoding::utf8_with_bom;
    if (is_ascii(bytes) || !is_valid_utf8(bytes)) return TextEncoding::cp932;
    return TextEncoding::utf8;
}

// ASCII is the same text in both encodings, and most names and values
// are ASCII: those skip the converter.
std::optional<std::string> decode_text(std::string_view raw, TextEncoding encoding) {
    if (is_ascii(raw)) return std::string(raw);
    if (encoding == TextEncoding::cp932) return cp932_to_utf8(raw);
    if (!is_valid_utf8(raw)) return std::nullopt;
    return std::string(raw);
}

std::string decode_text_lossy(std::string_view raw, TextEncoding encoding) {
    if (is_ascii(raw)) return std::string(raw);
    if (encoding == TextEncoding::cp932) return cp932_to_utf8_lossy(raw);
    return utf8_lossy(raw);
}

std::optional<std::string> encode_text(std::string_view utf8, TextEncoding encoding) {
    if (is_ascii(utf8)) return std::string(utf8);
    if (encoding == TextEncoding::cp932) return utf8_to_cp932(utf8);
    if (!is_valid_utf8(utf8)) return std::nullopt;
    return std::string(utf8);
}

namespace {

// Decodes UTF-16; a unit that cannot be decoded ends it (strict) or becomes
// U+FFFD (lossy).
std::optional<std::string> utf16_decode(std::string_view bytes, bool big_endian, bool lossy) {
    const auto unit = [&](std::size_t at) {
        const auto a = static_cast<unsigned char>(bytes[at]), b = static_cast<unsigned char>(bytes[at + 1]);
        return static_cast<char32_t>(big_endian ? (a << 8) | b : (b << 8) | a);
    };
    // Exactly as much as the text takes (a surrogate pair's four bytes and a
    // lone one's three counted as three each, which is enough): a large
    // file is not held at half as much again as it needs.
    std::size_t size = 0;
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        const char32_t u = unit(at);
        size += u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
    }
    std::string out;
    out.reserve(size + 3);
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const char32_t u = unit(i);
        // i + 3 must be inside the text for the second unit to be whole. D83D DE00 gives 0x10000 +
        // 0xF400 + 0x200 = U+1F600.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                append_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        // Reached by a high surrogate without its partner or a low one on its own. Only this unit
        // is used up; the next is decoded for itself.
        if (u >= 0xD800 && u <= 0xDFFF) {
            if (!lossy) return std::nullopt;
            out += "\xEF\xBF\xBD";
            continue;
        }
        append_utf8(out, u);
    }
    // The loop stops at the end for an even number of bytes and one short of it for an odd number,
    // so a byte is left over only in the odd case.
    if (i < bytes.size()) {
        if (!lossy) return std::nullopt;
        out += "\xEF\xBF\xBD";
    }
    return out;
}

void append_utf16(std::string& out, char32_t unit, bool big_endian) {
    const auto high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    out += big_endian ? high : low;
    out += big_endian ? low : high;
}

}  // namespace

std::optional<std::string> utf16_to_utf8(std::string_view bytes, bool big_endian) {
    return utf16_decode(bytes, big_endian, false);
}

std::string utf16_to_utf8_lossy(std::string_view bytes, bool big_endian) {
    // With lossy set, neither nullopt return in utf16_decode can be reached, so there is a value
    // to take.
    return *utf16_decode(bytes, big_endian, true);
}

std::optional<std::string> utf8_to_utf16(std::string_view utf8, bool big_endian) {
    std::string out;
    // Twice the length is the most it can take: an ASCII byte becomes two bytes, and longer
    // sequences never grow.
    out.reserve(utf8.size() * 2);
    for (std::size_t i = 0; i < utf8.size();) {
        const auto cp = next_code_point(utf8, i);
        if (!cp) return std::nullopt;
        if (*cp < 0x10000) {
            append_utf16(out, *cp, big_endian);
        } else {
            // The reverse of the sum in utf16_decode: U+1F600 less 0x10000 is 0xF600, whose upper
            // bits give D83D and lower ten bits DE00.
            append_utf16(out, 0xD800 + ((*cp - 0x10000) >> 10), big_endian);
            append_utf16(out, 0xDC00 + ((*cp - 0x10000) & 0x3FF), big_endian);
        }
    }
    return out;
}

std::size_t cp932_length(std::string_view utf8) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto cp = next_code_point(utf8, i);
        // A byte that cannot be decoded counts two, like a character the code page cannot hold,
        // and the count goes on at the next byte.
        if (!cp) {
            ++i;
            length += 2;
            continue;
        }
        length += *cp < 0x80 || (*cp >= 0xFF61 && *cp <= 0xFF9F) ? 1 : 2;
    }
    return length;
}

}  // namespace mokemoke

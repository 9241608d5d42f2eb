// Code page 932 through Windows' own tables. Windows reads a few bytes that
// iconv refuses (0x80 as U+0080) and writes some private-use characters as
// bytes it cannot read back; both are refused here, so that the Windows and
// the Linux build read and write the same bytes for every text.
#include "core/settings/cp932.h"

#include <windows.h>

#include "core/settings/cp932_decode.h"
#include "core/settings/text_encoding.h"

namespace mokemoke {

namespace {

constexpr UINT code_page = 932;

// The length of the character that starts at bytes[0], by the lead byte.
std::size_t character_length(std::string_view bytes) {
    return is_cp932_lead_byte(static_cast<unsigned char>(bytes[0])) && bytes.size() >= 2 ? 2 : 1;
}

// One character of one or two bytes; nullopt when it is none.
std::optional<char32_t> decode_character(std::string_view character) {
    if (character.size() == 1 && static_cast<unsigned char>(character[0]) == 0x80) return std::nullopt;
    if (character.size() == 1 && is_cp932_lead_byte(static_cast<unsigned char>(character[0]))) return std::nullopt;
    wchar_t wide[2];
    const int n = MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, character.data(),
                                      static_cast<int>(character.size()), wide, 2);
    if (n != 1) return std::nullopt;
    return static_cast<char32_t>(wide[0]);
}

std::optional<std::string> decode(std::string_view bytes, bool lossy) {
    return decode_cp932_by(bytes, lossy, [](std::string_view front) -> std::pair<char32_t, std::size_t> {
        const std::size_t length = character_length(front);
        if (const auto cp = decode_character(front.substr(0, length))) return {*cp, length};
        return {0, 0};
    });
}

}  // namespace

std::optional<std::string> cp932_to_utf8(std::string_view bytes) { return decode(bytes, false); }

std::string cp932_to_utf8_lossy(std::string_view bytes) { return *decode(bytes, true); }

std::optional<std::string> utf8_to_cp932(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto cp = next_code_point(text, i);
        if (!cp || *cp > 0xFFFF) return std::nullopt;  // nothing beyond the BMP is in code page 932
        const wchar_t wide = static_cast<wchar_t>(*cp);
        char bytes[2];
        BOOL defaulted = FALSE;
        const int n = WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, &wide, 1, bytes, sizeof bytes, nullptr,
                                          &defaulted);
        if (n <= 0 || defaulted) return std::nullopt;
        const std::string_view written(bytes, static_cast<std::size_t>(n));
        // Only a character that reads back as itself can be stored.
        if (decode_character(written) != cp) return std::nullopt;
        out += written;
    }
    return out;
}

}  // namespace mokemoke

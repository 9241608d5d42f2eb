// Code page 932 from the table the other builds are held to
// (tests/core/settings/cp932_table.txt), for systems whose C library has no
// code page 932 (the browser's). The build makes the rows from the table.
#include "core/settings/cp932.h"

#include <array>
#include <cstdint>
#include <unordered_map>

#include "core/settings/cp932_decode.h"
#include "core/settings/text_encoding.h"

namespace mokemoke {

namespace {

struct Row {
    std::uint16_t code;      // below 0x100: one byte
    std::uint32_t character;
    std::uint16_t written;   // 0: written as `code`
};

constexpr Row rows[] = {
#include "core/settings/cp932_table_rows.inc"  // made by the build
};

constexpr std::int32_t none = -1;

struct Tables {
    std::array<std::int32_t, 256> single{};
    std::array<std::int32_t, 0x8000> pair{};  // lead bytes 0x80 to 0xFF
    std::unordered_map<char32_t, std::uint16_t> write;

    Tables() {
        single.fill(none);
        pair.fill(none);
        for (const Row& r : rows) {
            if (r.code < 0x100)
                single[r.code] = static_cast<std::int32_t>(r.character);
            else
                pair[r.code - 0x8000u] = static_cast<std::int32_t>(r.character);
            write.emplace(static_cast<char32_t>(r.character), r.written ? r.written : r.code);
        }
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

// The character at the front of `bytes` and its length in bytes; length 0
// when the front starts no character.
std::pair<char32_t, std::size_t> front_character(std::string_view bytes) {
    const Tables& t = tables();
    const auto a = static_cast<unsigned char>(bytes[0]);
    if (t.single[a] != none) return {static_cast<char32_t>(t.single[a]), 1};
    if (a >= 0x80 && bytes.size() >= 2) {
        const auto b = static_cast<unsigned char>(bytes[1]);
        const std::int32_t cp = t.pair[static_cast<std::size_t>((a - 0x80) << 8 | b)];
        if (cp != none) return {static_cast<char32_t>(cp), 2};
    }
    return {0, 0};
}

std::optional<std::string> decode(std::string_view bytes, bool lossy) {
    return decode_cp932_by(bytes, lossy, [](std::string_view front) { return front_character(front); });
}

}  // namespace

std::optional<std::string> cp932_to_utf8(std::string_view bytes) { return decode(bytes, false); }

std::string cp932_to_utf8_lossy(std::string_view bytes) { return *decode(bytes, true); }

std::optional<std::string> utf8_to_cp932(std::string_view text) {
    const auto& write = tables().write;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto cp = next_code_point(text, i);
        if (!cp) return std::nullopt;
        const auto code = write.find(*cp);
        if (code == write.end()) return std::nullopt;
        if (code->second >= 0x100) out += static_cast<char>(code->second >> 8);
        out += static_cast<char>(code->second & 0xFF);
    }
    return out;
}

}  // namespace mokemoke

// Every one- and two-byte code of code page 932 against the committed table
// (tests/core/settings/cp932_table.txt, made by scripts/cp932-table): the Linux
// build (iconv) and the Windows build (MultiByteToWideChar) must read and
// write the same bytes for every text.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "core/settings/cp932.h"
#include "core/settings/text_encoding.h"

namespace mokemoke {
namespace {

struct Table {
    std::map<std::string, char32_t> read;   // code -> character
    std::map<char32_t, std::string> write;  // character -> code
};

std::string bytes_of(const std::string& hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoul(hex.substr(i, 2), nullptr, 16));
    return out;
}

Table load_table() {
    Table t;
    std::ifstream in(MM_TEST_DATA_DIR "/core/settings/cp932_table.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string code, character, written;
        fields >> code >> character >> written;
        const auto cp = static_cast<char32_t>(std::stoul(character, nullptr, 16));
        t.read[bytes_of(code)] = cp;
        t.write.emplace(cp, bytes_of(written.empty() ? code : written));
    }
    return t;
}

const Table& table() {
    static const Table t = load_table();
    return t;
}

std::string utf8(char32_t cp) {
    std::string s;
    append_utf8(s, cp);
    return s;
}

std::string hex(std::string_view bytes) {
    std::string out;
    char two[3];
    for (const unsigned char b : bytes) {
        std::snprintf(two, sizeof two, "%02X", b);
        out += two;
    }
    return out;
}

TEST(Cp932Table, IsThere) {
    // The whole JIS X 0208 set and the extensions: far more than a broken read.
    ASSERT_GT(table().read.size(), 9000u);
    EXPECT_EQ(table().read.at("\x82\xA0"), U'あ');
    EXPECT_EQ(table().write.at(U'≒'), "\x81\xE0");  // NEC's 0x8790 is written as JIS's code
}

TEST(Cp932Table, EveryCodeReadsAsTheTableSays) {
    std::vector<std::string> codes;
    for (int a = 0; a < 256; ++a) codes.emplace_back(1, static_cast<char>(a));
    for (int a = 0x80; a < 256; ++a)
        for (int b = 0; b < 256; ++b) codes.push_back(std::string{static_cast<char>(a), static_cast<char>(b)});
    int wrong = 0;
    for (const std::string& code : codes) {
        const auto listed = table().read.find(code);
        // A lead byte followed by a one-byte code reads as two characters:
        // only the pairs that are one character are the table's business.
        if (code.size() == 2 && listed == table().read.end() && !is_cp932_lead_byte(code[0]) &&
            table().read.count(code.substr(0, 1)) && table().read.count(code.substr(1)))
            continue;
        const auto got = cp932_to_utf8(code);
        const std::optional<std::string> want =
            listed == table().read.end() ? std::nullopt : std::optional<std::string>(utf8(listed->second));
        if (got != want && ++wrong <= 20)
            ADD_FAILURE() << hex(code) << " reads as " << (got ? hex(*got) : "nothing") << ", the table says "
                          << (want ? hex(*want) : "nothing");
    }
    EXPECT_EQ(wrong, 0);
}

TEST(Cp932Table, EveryCharacterIsWrittenAsTheTableSays) {
    int wrong = 0;
    const auto check = [&](char32_t cp) {
        const auto listed = table().write.find(cp);
        const auto got = utf8_to_cp932(utf8(cp));
        const std::optional<std::string> want =
            listed == table().write.end() ? std::nullopt : std::optional<std::string>(listed->second);
        if (got != want && ++wrong <= 20)
            ADD_FAILURE() << "U+" << hex(utf8(cp)) << " (UTF-8) is written as " << (got ? hex(*got) : "nothing")
                          << ", the table says " << (want ? hex(*want) : "nothing");
    };
    for (char32_t cp = 0; cp < 0x10000; ++cp)
        if (cp < 0xD800 || cp > 0xDFFF) check(cp);
    for (const char32_t cp : {U'\U00010000', U'\U0001F600', U'\U0010FFFF'}) check(cp);
    EXPECT_EQ(wrong, 0);
}

TEST(Cp932Table, DamagedBytesReadAsReplacementCharactersOneBadByteEach) {
    const std::string replacement = "\xEF\xBF\xBD";
    const struct {
        std::string bytes, text;
    } cases[] = {
        {"a\x80" "b", "a" + replacement + "b"},
        {"\x81", replacement},                          // a lead byte at the end
        {"\x81 x", replacement + " x"},                 // a lead byte without its trail
        {"\x85\x40", replacement + "@"},                // a pair no character has
        {"\xA0\xFD\xFE\xFF", replacement + replacement + replacement + replacement},
        {"\x82\xA0\xFF\x82\xA2", "あ" + replacement + "い"},
    };
    for (const auto& c : cases) EXPECT_EQ(cp932_to_utf8_lossy(c.bytes), c.text) << hex(c.bytes);
}

}  // namespace
}  // namespace mokemoke

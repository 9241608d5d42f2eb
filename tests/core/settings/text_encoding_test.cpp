#include "core/settings/text_encoding.h"

#include <gtest/gtest.h>

#include "core/settings/cp932.h"

namespace mokemoke {
namespace {

TEST(DetectEncoding, TakesUtf8OnlyWithAMarkOrMultiByteTextValidAsAWhole) {
    const std::string speed_utf8 = "\xE9\x80\x9F\xE5\xBA\xA6";  // 速度 in UTF-8
    const std::string speed_cp932 = "\x91\xAC\x93x";            // 速度 in code page 932
    // The point of the order: UTF-8 Japanese is often valid code page 932
    // byte for byte too, so "decodes as code page 932" proves nothing.
    ASSERT_TRUE(cp932_to_utf8(speed_utf8).has_value());
    ASSERT_FALSE(is_valid_utf8(speed_cp932));

    struct Case {
        std::string bytes;
        TextEncoding expected;
    };
    const Case cases[] = {
        {"", TextEncoding::cp932},
        {"[RayStyle]\r\nspeed=50\r\n", TextEncoding::cp932},  // ASCII: the same either way
        {"[RayStyle]\r\n" + speed_utf8 + "=50\r\n", TextEncoding::utf8},
        {"[RayStyle]\r\n" + speed_cp932 + "=50\r\n", TextEncoding::cp932},
        {speed_utf8 + "=50\r\n" + speed_cp932 + "=1\r\n", TextEncoding::cp932},  // one bad line
        {speed_utf8 + "\xE9\x80", TextEncoding::cp932},                         // cut short
        {"\xC0\xAF", TextEncoding::cp932},                                      // overlong
        {"\xED\xA0\x80", TextEncoding::cp932},                                  // a surrogate
        {"\xEF\xBB\xBF", TextEncoding::utf8_with_bom},
        {"\xEF\xBB\xBF[a]\r\n", TextEncoding::utf8_with_bom},
        {"\xEF\xBB\xBF" + speed_cp932, TextEncoding::utf8_with_bom},  // the mark decides
        {"k=\xF0\x9F\x98\x80\r\n", TextEncoding::utf8},
        {"\xFF\xFE[\0a\0]\0", TextEncoding::utf16le},
        {"\xFE\xFF\0[\0a\0]", TextEncoding::utf16be},
        {"\xFF\xFE", TextEncoding::utf16le},
    };
    for (const Case& c : cases) EXPECT_EQ(detect_encoding(c.bytes), c.expected) << c.bytes;
}

TEST(TextEncoding, Utf16ToUtf8AndBackInEitherByteOrder) {
    // "a速😀": one unit, one unit, a surrogate pair.
    const std::string utf8 = "a\xE9\x80\x9F\xF0\x9F\x98\x80";
    const std::string le("a\0\x1F\x90\x3D\xD8\x00\xDE", 8), be("\0a\x90\x1F\xD8\x3D\xDE\x00", 8);
    EXPECT_EQ(utf8_to_utf16(utf8, false), le);
    EXPECT_EQ(utf8_to_utf16(utf8, true), be);
    EXPECT_EQ(utf16_to_utf8(le, false), utf8);
    EXPECT_EQ(utf16_to_utf8(be, true), utf8);
    // A lone surrogate and an odd last byte are not UTF-16.
    const std::string lone("a\0\x3D\xD8" "b\0", 6);
    EXPECT_EQ(utf16_to_utf8(lone, false), std::nullopt);
    EXPECT_EQ(utf16_to_utf8_lossy(lone, false), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(utf16_to_utf8(std::string("a\0b", 3), false), std::nullopt);
    EXPECT_EQ(utf16_to_utf8_lossy(std::string("a\0b", 3), false), "a\xEF\xBF\xBD");
    EXPECT_EQ(utf8_to_utf16("\xC0\xAF", false), std::nullopt);
}

TEST(TextEncoding, Cp932LengthCountsAsCodePage932Would) {
    EXPECT_EQ(cp932_length("abc"), 3u);
    EXPECT_EQ(cp932_length("速度"), 4u);
    EXPECT_EQ(cp932_length("ｶﾅ"), 2u);  // half-width katakana: one byte each
    EXPECT_EQ(cp932_length("\xF0\x9F\x98\x80"), 2u);
    for (const std::string text : {"abc", "速度", "ｶﾅ", "～ＡΩ"})
        EXPECT_EQ(cp932_length(text), utf8_to_cp932(text).value().size()) << text;
}

}  // namespace
}  // namespace mokemoke

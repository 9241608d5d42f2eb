// The render's BMP: headers, bottom-up rows padded to four bytes, BGR; and
// a background read back through Windows.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/files/utf8_path.h"
#include "support/temp_folder.h"
#include "windows/saver/bmp_file.h"

namespace mokemoke::win32 {
namespace {

// Assembles four bytes lowest first, so 36 00 00 00 (hex) gives 54. Each char goes through uint8_t
// because a signed char of 0x80 or more would smear ones over the higher bytes, and the top byte
// is widened before its shift so that it cannot reach an int's sign bit. The caller ensures that i
// + 3 is within the string.
std::uint32_t at32(const std::string& s, std::size_t i) {
    return static_cast<std::uint8_t>(s[i]) | static_cast<std::uint8_t>(s[i + 1]) << 8 |
           static_cast<std::uint8_t>(s[i + 2]) << 16 | static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[i + 3])) << 24;
}

TEST(BmpFile, RowsBottomUpPaddedAndInBlueGreenRedOrder) {
    // 3 x 2 pixels of 0xFFRRGGBB, top row first, a stride of 4.
    const std::uint32_t pixels[] = {0xFF102030, 0xFF405060, 0xFF708090, 0xDEADBEEF,
                                    0xFFA0B0C0, 0xFFD0E0F0, 0xFF010203, 0xDEADBEEF};
    // The 0xDEADBEEF entries lie past the width of 3 but within the stride, so they must not
    // appear in the output.
    const std::string bmp = bmp_bytes(pixels, 3, 2, 4);
    const std::size_t row = 12;  // 9 bytes padded to 12
    // 14 + 40 bytes of headers and two rows make 78. A wrong size stops the test here, before the
    // fixed offsets below are read.
    ASSERT_EQ(bmp.size(), 54u + 2 * row);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(at32(bmp, 2), bmp.size());
    EXPECT_EQ(at32(bmp, 10), 54u);
    EXPECT_EQ(at32(bmp, 18), 3u);
    // A positive height is what marks the rows as bottom-up.
    EXPECT_EQ(at32(bmp, 22), 2u);
    EXPECT_EQ(static_cast<std::uint8_t>(bmp[28]), 24);
    // The bottom row comes first.
    const std::string first(bmp, 54, row), second(bmp, 54 + row, row);
    // The explicit length keeps the padding zeros, where a plain C string would end at the first.
    EXPECT_EQ(first, std::string("\xC0\xB0\xA0\xF0\xE0\xD0\x03\x02\x01\0\0\0", row));
    EXPECT_EQ(second, std::string("\x30\x20\x10\x60\x50\x40\x90\x80\x70\0\0\0", row));
}

TEST(BmpFile, ABackgroundIsReadAsWrittenAndAnythingElseIsSaid) {
    test::TempFolder dir;
    const std::uint32_t pixels[] = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0, 0xFFD0E0F0, 0xFF010203};
    test::write_bytes(dir / "bg.bmp", bmp_bytes(pixels, 3, 2, 3));
    std::string message;
    const auto background = read_bmp(dir / "bg.bmp", message);
    ASSERT_TRUE(background) << message;
    EXPECT_EQ(background->width, 3);
    EXPECT_EQ(background->height, 2);
    ASSERT_EQ(background->pixels.size(), 6u);
    // 24-bit pixels carry no top byte, so only the colour is compared.
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(background->pixels[i] & 0xFFFFFFu, pixels[i] & 0xFFFFFFu) << i;

    test::write_bytes(dir / "text.bmp", "not a picture");
    std::filesystem::create_directory(dir / "folder.bmp");
    struct Case {
        const char* name;
        std::string line;
    };
    const Case cases[] = {
        {"text.bmp", "--background: cannot read the image '" + utf8_text(dir / "text.bmp") + "'"},
        {"folder.bmp", "--background: cannot read '" + utf8_text(dir / "folder.bmp") + "' (it is a folder)"},
        {"missing.bmp", "--background: cannot read '" + utf8_text(dir / "missing.bmp") + "' (it is not there)"},
    };
    for (const Case& c : cases) {
        // Cleared so that the previous case's text cannot satisfy this one.
        message.clear();
        EXPECT_FALSE(read_bmp(dir / c.name, message)) << c.name;
        EXPECT_EQ(message, c.line);
    }
}

}  // namespace
}  // namespace mokemoke::win32

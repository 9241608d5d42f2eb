// Reading and replacing files, on every system.
#include "core/files/atomic_file.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace mokemoke {
namespace {

namespace fs = std::filesystem;
using test::read_bytes;
using test::TempFolder;
using test::write_bytes;

// Pins down the answers of read_file and replace_file that hold on every system: an empty optional
// for what cannot be read, a value with `exists` false for what is missing, the exact bytes
// otherwise, and false from a save that has nowhere to write.
TEST(ReadFile, TellsAMissingFileFromAnUnreadableOne) {
    TempFolder dir;
    const auto missing = read_file(dir / "none.ini");
    ASSERT_TRUE(missing.has_value());
    EXPECT_FALSE(missing->exists);

    // The length is given because the text holds a zero byte; without it the string would end
    // after the "a".
    write_bytes(dir / "a.ini", std::string("a\0\r\nb", 5));
    const auto present = read_file(dir / "a.ini");
    ASSERT_TRUE(present.has_value());
    EXPECT_TRUE(present->exists);
    EXPECT_EQ(present->bytes, std::string("a\0\r\nb", 5));

    EXPECT_FALSE(read_file(dir.path()).has_value());           // a folder
    write_bytes(dir / "file", "x");
    EXPECT_FALSE(read_file(dir / "file" / "a.ini").has_value());  // parent is a file
}

TEST(ReadFile, RefusesAFileTooLargeToBeSettings) {
    TempFolder dir;
    write_bytes(dir / "huge.ini", "");
    // One byte over the limit: 256 << 20 is 268,435,456, so the size is 268,435,457.
    fs::resize_file(dir / "huge.ini", (std::uintmax_t{256} << 20) + 1);  // sparse: no disk used
    std::string why;
    EXPECT_FALSE(read_file(dir / "huge.ini", &why).has_value());
    EXPECT_NE(why.find("256 MiB"), std::string::npos) << why;
    // Cut to 1000 bytes, the same file is read again, its hole as zeros.
    fs::resize_file(dir / "huge.ini", 1000);
    EXPECT_EQ(read_file(dir / "huge.ini")->bytes, std::string(1000, '\0'));
}

TEST(ReplaceFile, FailsWhereNoFileCanBeWritten) {
    TempFolder dir;
    write_bytes(dir / "file", "not a folder");
    EXPECT_FALSE(replace_file(dir / "file" / "a.ini", "x"));
    EXPECT_FALSE(replace_file(dir / "missing" / "a.ini", "x"));
    fs::create_directory(dir / "sub");
    EXPECT_FALSE(replace_file(dir / "sub", "x"));  // a folder is not replaced
    EXPECT_EQ(read_bytes(dir / "file"), "not a folder");
    EXPECT_TRUE(fs::is_directory(dir / "sub"));
}

}  // namespace
}  // namespace mokemoke

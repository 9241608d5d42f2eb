// The settings file where POSIX decides: a FIFO in its place, a full disk.
#include "core/settings/settings_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "core/files/utf8_path.h"
#include "support/temp_folder.h"

namespace mokemoke {
namespace {

namespace fs = std::filesystem;
using test::read_bytes;
using test::TempFolder;
using test::write_bytes;

// Members are built in the order declared, so the folder exists before the path is made from it,
// and the path before the store that takes it. Keep that order.
class SettingsFileOnPosix : public ::testing::Test {
protected:
    TempFolder dir;
    fs::path path = dir / utf8_path("もけもけ光線.ini");
    SettingsFile file{path};
};

TEST_F(SettingsFileOnPosix, AFirstRunWhoseWriteFailsLoadsWhatTheFileHolds) {
    const std::string partial = "[RayStyle]\r\n\x92\xB7\x82\xB3=7\r\n";  // 長さ=7, no 速度
    write_bytes(path, partial);
    RayStyle style;
    {
        // The cap is the file's present 20 bytes. A first run has to add 速度 and the other missing
        // keys, so its longer text cannot fit.
        const test::FileSizeLimit full(partial.size());
        // No reason comes back although the write failed: the load still went ahead.
        EXPECT_EQ(file.initialise_and_load(style), std::nullopt);
    }
    EXPECT_EQ(read_bytes(path), partial);
    // The default is 512, so 7 can only have come from the file.
    EXPECT_EQ(style.trail_length, 7);
}

// A plain open of a FIFO for reading blocks until a writer appears, so a regression here may hang
// rather than fail.
TEST(SettingsFile, AFifoInTheFilesPlaceIsNeverOpenedNorWritten) {
    TempFolder dir;
    ASSERT_EQ(::mkfifo((dir / "fifo.ini").c_str(), 0644), 0);
    SettingsFile file(dir / "fifo.ini");
    const auto why = file.unreadable_reason();
    ASSERT_TRUE(why.has_value());
    EXPECT_FALSE(why->empty());
    EXPECT_FALSE(file.initialise(RayStyle{}));
    EXPECT_FALSE(file.write_setting("PRESET", "INDEX", "1"));
    EXPECT_FALSE(file.save_style(RayStyle{}, "RayStyle"));
    EXPECT_EQ(file.read_setting("RayStyle", "速度"), "");
    // Replacing the path by a rename would leave a regular file here.
    EXPECT_EQ(fs::status(dir / "fifo.ini").type(), fs::file_type::fifo);
}

TEST_F(SettingsFileOnPosix, AFailedWriteLeavesTheFileAsItWas) {
    ASSERT_TRUE(file.initialise(RayStyle{}));
    const std::string before = read_bytes(path);
    {
        const test::FileSizeLimit full(before.size());
        RayStyle wide;
        wide.speed = 123456.7f;  // a longer file than the one there
        EXPECT_FALSE(file.save_style(wide, "RayStyle"));
        // A new key with a 100-byte value also outgrows the cap.
        EXPECT_FALSE(file.write_setting("PRESET", "0", std::string(100, 'n')));
    }
    EXPECT_EQ(read_bytes(path), before);
    // No temporary file; the lock file stays for the next save.
    EXPECT_EQ(test::folder_listing(dir.path()),
              (std::vector<std::string>{".もけもけ光線.ini.lock", "もけもけ光線.ini"}));
}

}  // namespace
}  // namespace mokemoke

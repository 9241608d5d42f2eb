// The lock of a file on every system: a held lock waited for only as long
// as allowed, and a folder that cannot hold the lock file.
#include "core/files/file_lock.h"

#include <thread>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace mokemoke {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::TempFolder;

TEST(FileLock, AHeldLockIsWaitedForOnlyAsLongAsAllowed) {
    TempFolder dir;
    const fs::path path = dir / "a.ini";
    auto held = lock_file(path);
    ASSERT_TRUE(held.has_value());
    std::string why;
    EXPECT_FALSE(lock_file(path, &why, 50ms).has_value());
    EXPECT_NE(why.find("another program is saving this file"), std::string::npos) << why;

    std::thread let_go([&] {
        std::this_thread::sleep_for(150ms);
        held.reset();
    });
    const auto before = std::chrono::steady_clock::now();
    EXPECT_TRUE(lock_file(path, &why, 10s).has_value()) << why;
    EXPECT_GT(std::chrono::steady_clock::now() - before, 100ms) << "the holder's lock was not waited for";
    let_go.join();
    EXPECT_FALSE(fs::exists(path)) << "locking makes no file of its own name";
    EXPECT_TRUE(fs::exists(dir / ".a.ini.lock"));
}

TEST(FileLock, AFolderThatCannotHoldTheLockFileRefusesTheLock) {
    TempFolder dir;
    test::write_bytes(dir / "file", "x");
    std::string why;
    EXPECT_FALSE(lock_file(dir / "file" / "a.ini", &why, 50ms).has_value());
    EXPECT_FALSE(why.empty());
    fs::create_directory(dir / ".b.ini.lock");
    EXPECT_FALSE(lock_file(dir / "b.ini", &why, 50ms).has_value());
    EXPECT_EQ(why, "its lock file .b.ini.lock is a folder");
}

}  // namespace
}  // namespace mokemoke

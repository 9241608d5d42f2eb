// The lock of a file on every system, between threads that each open the
// lock file for themselves, as two programs would.
#include "core/files/file_lock.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "core/settings/settings_file.h"
#include "core/files/utf8_path.h"
#include "support/temp_folder.h"

namespace mokemoke {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::TempFolder;

// Gives each thread and round a name of its own, such as "t1-24", so no save overwrites another
// and a lost one can be counted.
std::string key(int thread, int round) {
    std::string k = "t";
    k += std::to_string(thread);
    k += '-';
    k += std::to_string(round);
    return k;
}

// A save that read the file before the other thread's save and wrote it afterwards would drop that
// change without any error. This is why the keys are read back as well as the failures counted.
TEST(FileLock, SavesFromTwoThreadsAtOnceKeepEveryChange) {
    TempFolder dir;
    const fs::path path = dir / utf8_path("もけもけ光線.ini");
    ASSERT_TRUE(SettingsFile(path).initialise(RayStyle{}));
    constexpr int rounds = 25;
    std::atomic<int> failures{0};
    std::atomic<bool> go{false};
    const auto saver = [&](int c) {
        while (!go) std::this_thread::yield();
        SettingsFile file(path);
        for (int i = 0; i < rounds; ++i)
            if (!file.write_setting("PRESET", key(c, i), "listed")) ++failures;
    };
    std::thread first(saver, 0), second(saver, 1);
    // Both threads spin until this is set, so that their saves overlap instead of the first thread
    // finishing before the second has started.
    go = true;
    first.join();
    second.join();
    EXPECT_EQ(failures, 0);
    const SettingsFile file(path);
    int missing = 0;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < rounds; ++i)
            missing += file.read_setting("PRESET", key(c, i)) != "listed";
    EXPECT_EQ(missing, 0) << "changes lost out of " << 2 * rounds;
}

TEST(FileLock, AHeldLockIsWaitedForOnlyAsLongAsAllowed) {
    TempFolder dir;
    const fs::path path = dir / "a.ini";
    // The lock lasts as long as this optional holds it; reset() in the thread below releases it.
    auto held = lock_file(path);
    ASSERT_TRUE(held.has_value());
    std::string why;
    EXPECT_FALSE(lock_file(path, &why, 50ms).has_value());
    EXPECT_NE(why.find("another program is saving this file"), std::string::npos) << why;

    std::thread let_go([&] {
        std::this_thread::sleep_for(150ms);
        held.reset();
    });
    // The clock is read after the thread has started, so the measured wait can be shorter than its
    // 150 ms sleep; hence the lower bound of 100.
    const auto before = std::chrono::steady_clock::now();
    EXPECT_TRUE(lock_file(path, &why, 10s).has_value()) << why;
    EXPECT_GT(std::chrono::steady_clock::now() - before, 100ms) << "the holder's lock was not waited for";
    let_go.join();
    EXPECT_FALSE(fs::exists(path)) << "locking makes no file of its own name";
    EXPECT_TRUE(fs::exists(dir / ".a.ini.lock"));
}

TEST(FileLock, AFolderThatCannotHoldTheLockFileRefusesTheLock) {
    TempFolder dir;
    // An ordinary file stands where the parent folder should be, so no lock file can be created
    // under it.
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

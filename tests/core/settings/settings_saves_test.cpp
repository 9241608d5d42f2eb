// Saves of the settings file from two threads at once, each opening the
// lock file for itself, as two programs would.
#include "core/settings/settings_file.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "core/files/utf8_path.h"
#include "support/temp_folder.h"

namespace mokemoke {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::TempFolder;

// A distinct key for every thread and round, such as "t1-7" for key(1, 7), so no save overwrites
// another's and a lost one shows up as a missing key.
std::string key(int thread, int round) {
    std::string k = "t";
    k += std::to_string(thread);
    k += '-';
    k += std::to_string(round);
    return k;
}

TEST(SettingsFile, SavesFromTwoThreadsAtOnceKeepEveryChange) {
    TempFolder dir;
    const fs::path path = dir / utf8_path("もけもけ光線.ini");
    ASSERT_TRUE(SettingsFile(path).initialise(RayStyle{}));
    constexpr int rounds = 25;
    std::atomic<int> failures{0};
    std::atomic<bool> go{false};
    // Both threads wait for go, so that the first cannot finish its rounds before the second has
    // started. The failure count is atomic because both add to it.
    const auto saver = [&](int c) {
        while (!go) std::this_thread::yield();
        SettingsFile file(path);
        for (int i = 0; i < rounds; ++i)
            if (!file.write_setting("PRESET", key(c, i), "listed")) ++failures;
    };
    std::thread first(saver, 0), second(saver, 1);
    go = true;
    first.join();
    second.join();
    EXPECT_EQ(failures, 0);
    // Read only after both joins, when no save is still running. With 25 rounds each, 50 keys must
    // be there.
    const SettingsFile file(path);
    int missing = 0;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < rounds; ++i)
            missing += file.read_setting("PRESET", key(c, i)) != "listed";
    EXPECT_EQ(missing, 0) << "changes lost out of " << 2 * rounds;
}

}  // namespace
}  // namespace mokemoke

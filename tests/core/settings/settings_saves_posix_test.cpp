// Saves of the settings file by two processes at once, on POSIX systems.
#include "core/settings/settings_file.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "support/processes_posix.h"
#include "support/temp_folder.h"

namespace mokemoke {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::TempFolder;
using test::exit_status;
using test::start_together;

// Two processes save into one file at the same moment, over and over: every
// change of both must be in the file afterwards. Each save reads the file
// and writes it whole, so without the lock one process writes back what it
// read before the other's save and loses that save.
TEST(SettingsFile, SavesOfTwoProcessesAtOnceKeepEveryChange) {
    TempFolder dir;
    const fs::path path = dir / "もけもけ光線.ini";
    ASSERT_TRUE(SettingsFile(path).initialise(RayStyle{}));
    constexpr int rounds = 40;
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    const auto children = start_together(2, go, [&](int c) {
        SettingsFile file(path);
        RayStyle style;
        style.trail_length = 100 + c;
        for (int i = 0; i < rounds; ++i) {
            const std::string section = "p" + std::to_string(c) + "-" + std::to_string(i);
            if (!file.write_setting("PRESET", section, "listed")) return 1;
            if (!file.save_style(style, section)) return 2;
        }
        return 0;
    });
    ::close(go[0]);
    ::close(go[1]);
    for (const pid_t child : children) EXPECT_EQ(exit_status(child), 0);

    const SettingsFile file(path);
    int missing = 0;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < rounds; ++i) {
            const std::string section = "p" + std::to_string(c) + "-" + std::to_string(i);
            missing += file.read_setting("PRESET", section) != "listed";
            missing += file.read_setting(section, "長さ") != std::to_string(100 + c);
        }
    EXPECT_EQ(missing, 0) << "changes lost out of " << 4 * rounds;
}

}  // namespace
}  // namespace mokemoke

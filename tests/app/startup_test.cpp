// The start-up's reading of the password settings: a switch that would ask
// for a password no entry can match is ignored, and every start says so.
#include "app/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace mokemoke {
namespace {

// All paths handed to the start-up lie in one folder named after the process id, so test processes
// running side by side do not meet and the user's own settings are not touched. SetUp clears the
// folder first, in case an earlier process with the same id left one.
class Startup : public ::testing::Test {
protected:
    fs::path dir;
    StartupPaths paths;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("mm-startup-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "config");
        ::chmod((dir / "config").c_str(), 0700);
        paths.settings.file = dir / "もけもけ光線.ini";
        paths.desktop_settings = DesktopSettingsFile{dir / "config" / "desktop.ini"};
        paths.instance_lock = dir / "saver.lock";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Replaces the whole file, with the password switch on and the given hash, so each case starts
    // from a known state.
    void write_desktop(const std::string& hash) {
        std::ofstream(paths.desktop_settings->path, std::ios::binary)
            << "[Control Panel\\desktop]\r\nScreenSaveUsePassword=1\r\nScreenSavePasswordHash=" << hash << "\r\n";
        ::chmod(paths.desktop_settings->path.c_str(), 0600);
    }
};

TEST_F(Startup, ASwitchNoPasswordCouldPassIsIgnoredAndReported) {
    ASSERT_TRUE(set_password(*paths.desktop_settings, "pw"));
    std::ifstream in(paths.desktop_settings->path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // Cuts the hash that set_password has just made out of the file: from its "$y$" up to the
    // carriage return that ends the line. Without that mark substr throws and the test fails.
    const std::size_t at = text.find("$y$");
    const std::string real = text.substr(at, text.find('\r', at) - at);

    struct Case {
        std::string hash;
        std::int16_t password_protected;
    };
    // The fourth hash is the real one cut after its last '$', so nothing follows its prefix; the
    // fifth has extra characters at the end.
    const Case cases[] = {
        {real, 1},
        {"", 1},  // no password: the empty entry passes
        {"garbage", 0},
        {real.substr(0, real.rfind('$') + 1), 0},
        {real + "junk", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hash);
        write_desktop(c.hash);
        ::testing::internal::CaptureStderr();
        const auto state = prepare_start(LaunchRequest{}, paths);
        // Taken before the first assertion, so a failing one cannot leave the capture running.
        const std::string said = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(state);
        EXPECT_EQ(state->password_protected, c.password_protected);
        if (c.password_protected == 0) {
            EXPECT_NE(said.find(paths.desktop_settings->path.string()), std::string::npos) << said;
            EXPECT_NE(said.find("mokemoke /a"), std::string::npos) << said;
            // The first line end is also the last character, which allows exactly one line.
            EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
        } else {
            EXPECT_EQ(said, "");
        }
    }
}

}  // namespace
}  // namespace mokemoke

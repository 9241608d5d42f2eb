// Every window mode started where there is no X display: one line that says
// so and names the display, status 1, never the toolkit's abort.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

class NoDisplay : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("mm-no-display-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "run");
        fs::permissions(dir / "run", fs::perms::owner_all);
        // A copy of its own, so that the settings file it creates stays here.
        fs::copy_file(MM_PROGRAM, dir / "mokemoke");
    }
    void TearDown() override { fs::remove_all(dir); }

    struct Result {
        int status = -1;
        std::vector<std::string> lines;
    };

    // `display` empty: DISPLAY unset.
    Result run(const std::vector<std::string>& args, const std::string& display) {
        std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XSCREENSAVER_WINDOW";
        cmd += " HOME=" + quoted(dir.string()) + " XDG_CONFIG_HOME=" + quoted((dir / "config").string()) +
               " XDG_RUNTIME_DIR=" + quoted((dir / "run").string());
        if (!display.empty()) cmd += " DISPLAY=" + quoted(display);
        cmd += " " + quoted((dir / "mokemoke").string());
        for (const auto& a : args) cmd += " " + quoted(a);
        cmd += " 2>" + quoted((dir / "stderr.txt").string()) + " >/dev/null";
        const int raw = std::system(cmd.c_str());
        Result result;
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ifstream in(dir / "stderr.txt");
        for (std::string line; std::getline(in, line);) result.lines.push_back(line);
        return result;
    }
};

TEST_F(NoDisplay, EveryWindowModeSaysSoWithStatusOne) {
    const std::vector<std::vector<std::string>> modes = {
        {"/s"}, {"/c"}, {}, {"/a"}, {"--window"}, {"--root"}, {"/p", "1234"},
    };
    // No variable at all, and a display that no server answers.
    for (const std::string display : {"", ":59999"}) {
        for (const auto& mode : modes) {
            SCOPED_TRACE((mode.empty() ? std::string("(no arguments)") : mode[0]) + " DISPLAY=" + display);
            const Result r = run(mode, display);
            EXPECT_EQ(r.status, 1);
            ASSERT_EQ(r.lines.size(), 1u) << (r.lines.empty() ? "" : r.lines.back());
            EXPECT_NE(r.lines[0].find("X display"), std::string::npos) << r.lines[0];
            EXPECT_NE(r.lines[0].find(display.empty() ? "DISPLAY is not set" : "DISPLAY=" + display),
                      std::string::npos)
                << r.lines[0];
        }
    }
}

}  // namespace

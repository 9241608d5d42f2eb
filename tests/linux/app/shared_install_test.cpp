// The program installed in a system folder, run by a user or by root: the
// settings live in the user's configuration folder and start from the
// administrator's default set in the system's configuration folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "support/guard_skip.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t nobody = 65534;
const std::string ini_name = "もけもけ光線.ini";

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class SharedInstall : public testing::Test {
protected:
    fs::path root, lib, etc, admin_set;
    void SetUp() override {
        if (::geteuid() != 0) MM_GUARD_SKIP("needs root to install for another user");
        std::string pattern = (fs::temp_directory_path() / "mm-shared-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        lib = root / "lib" / "mokemoke";
        fs::create_directories(lib);
        for (const fs::path& p : {root, root / "lib", lib}) ::chmod(p.c_str(), 0755);
        fs::copy_file(MM_PROGRAM, lib / "mokemoke");
        // The system's configuration folder ($XDG_CONFIG_DIRS, /etc/xdg).
        etc = root / "etc" / "xdg";
        admin_set = etc / "mokemoke" / ini_name;
        fs::create_directories(admin_set.parent_path());
        for (const fs::path& p : {root / "etc", etc, admin_set.parent_path()}) ::chmod(p.c_str(), 0755);
    }
    void TearDown() override {
        if (!root.empty()) fs::remove_all(root);
    }

    // A home folder of the unprivileged user.
    fs::path home(const std::string& name) {
        const fs::path h = root / name;
        fs::create_directory(h);
        EXPECT_EQ(::chown(h.c_str(), nobody, nobody), 0);
        return h;
    }

    // Runs the installed program as `user` with this environment (and
    // XDG_CONFIG_DIRS naming `etc` unless it names another); its exit status
    // (-1 when it did not end normally).
    int run_as_user(const std::vector<std::string>& args, std::vector<std::string> environment,
                    uid_t user = nobody) {
        if (std::none_of(environment.begin(), environment.end(),
                         [](const std::string& e) { return e.starts_with("XDG_CONFIG_DIRS="); }))
            environment.push_back("XDG_CONFIG_DIRS=" + etc.string());
        std::vector<std::string> argv{(lib / "mokemoke").string()};
        argv.insert(argv.end(), args.begin(), args.end());
        const pid_t child = ::fork();
        if (child == 0) {
            const int log = ::open((root / "output.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
            ::dup2(log, 1);
            ::dup2(log, 2);
            if (user != 0 && (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0))
                ::_exit(99);
            std::vector<char*> a, e;
            for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
            for (const auto& s : environment) e.push_back(const_cast<char*>(s.c_str()));
            a.push_back(nullptr);
            e.push_back(nullptr);
            ::execve(a[0], a.data(), e.data());
            ::_exit(98);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string log() const { return slurp(root / "output.log"); }
};

// 速度=50 in RayStyle and a preset "calm" with 幅=3, in Shift-JIS.
const std::string default_set =
    "[PRESET]\r\nINDEX=1\r\n0=calm\r\n[RayStyle]\r\n\x91\xAC\x93x=50\r\n[calm]\r\n\x91\xAC\x93x=50\r\n\x95\x9D=3\r\n";

// What an older version run as root left beside the installed program, which
// must not become anyone's settings.
const std::string left_beside = "[PRESET]\r\nINDEX=0\r\n[RayStyle]\r\n\x91\xAC\x93x=7\r\n";

TEST_F(SharedInstall, FirstUseCopiesTheDefaultSetIntoTheUsersOwnFile) {
    { std::ofstream(admin_set, std::ios::binary) << default_set; }
    { std::ofstream(lib / ini_name, std::ios::binary) << left_beside; }
    const fs::path h = home("home");
    ASSERT_EQ(run_as_user({"/x"}, {"HOME=" + h.string()}), 0) << log();
    const fs::path own = h / ".config" / "mokemoke" / ini_name;
    EXPECT_EQ(slurp(own), default_set) << log();
    struct stat st {};
    ASSERT_EQ(::stat(own.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, nobody);
    EXPECT_EQ(slurp(admin_set), default_set);
    EXPECT_EQ(slurp(lib / ini_name), left_beside);

    // $XDG_CONFIG_HOME wins over HOME; the first folder of $XDG_CONFIG_DIRS
    // that holds a default set gives it.
    const fs::path xdg = home("xdg");
    ASSERT_EQ(run_as_user({"/x"}, {"HOME=" + h.string(), "XDG_CONFIG_HOME=" + xdg.string(),
                                   "XDG_CONFIG_DIRS=" + (root / "none").string() + ":relative:" + etc.string()}),
              0)
        << log();
    EXPECT_EQ(slurp(xdg / "mokemoke" / ini_name), default_set);
}

// Root is no exception: the installed program run as root makes root's own
// file and writes nothing beside itself.
TEST_F(SharedInstall, RootGetsAFileOfItsOwnAndNothingIsWrittenBesideTheProgram) {
    { std::ofstream(admin_set, std::ios::binary) << default_set; }
    const fs::path h = root / "root-home";
    fs::create_directory(h);
    ASSERT_EQ(run_as_user({"/x"}, {"HOME=" + h.string()}, 0), 0) << log();
    EXPECT_EQ(slurp(h / ".config" / "mokemoke" / ini_name), default_set) << log();
    // And without a default set, the first run's file, again in root's folder.
    fs::remove(admin_set);
    const fs::path xdg = root / "root-xdg";
    ASSERT_EQ(run_as_user({"/x"}, {"HOME=" + h.string(), "XDG_CONFIG_HOME=" + xdg.string()}, 0), 0) << log();
    EXPECT_TRUE(slurp(xdg / "mokemoke" / ini_name).starts_with("[PRESET]\r\nINDEX=0\r\n")) << log();
    std::vector<std::string> beside;
    for (const auto& entry : fs::directory_iterator(lib)) beside.push_back(entry.path().filename().string());
    EXPECT_EQ(beside, std::vector<std::string>{"mokemoke"});
}

TEST_F(SharedInstall, WithoutADefaultSetTheUsersFileIsTheFirstRunFile) {
    { std::ofstream(lib / ini_name, std::ios::binary) << left_beside; }
    const fs::path h = home("home");
    ASSERT_EQ(run_as_user({"/x"}, {"HOME=" + h.string()}), 0) << log();
    const std::string made = slurp(h / ".config" / "mokemoke" / ini_name);
    EXPECT_TRUE(made.starts_with("[PRESET]\r\nINDEX=0\r\n[RayStyle]\r\n\x91\xAC\x93x=192\r\n")) << made;
    EXPECT_EQ(slurp(lib / ini_name), left_beside);
}

TEST_F(SharedInstall, AConfigurationFolderTheUserCannotWriteIsSaidAndFails) {
    const fs::path h = home("home");
    // Root's, 0755: the user can read it but not make the settings folder.
    const fs::path xdg = root / "not-yours";
    fs::create_directory(xdg);
    ::chmod(xdg.c_str(), 0755);
    EXPECT_EQ(run_as_user({"/x"}, {"HOME=" + h.string(), "XDG_CONFIG_HOME=" + xdg.string()}), 1);
    const std::string said = log();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find((xdg / "mokemoke" / ini_name).string() + " cannot be created"), std::string::npos) << said;
    EXPECT_NE(said.find("XDG_CONFIG_HOME"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(xdg / "mokemoke"));
}

TEST_F(SharedInstall, TheRenderReadsTheDefaultSetUntilTheUserHasAFileAndWritesNeither) {
    { std::ofstream(admin_set, std::ios::binary) << default_set; }
    const fs::path h = home("home");
    const std::vector<std::string> env{"HOME=" + h.string()};
    const std::string picture = (h / "p.png").string();
    ASSERT_EQ(run_as_user({"--render", picture, "--size", "32x32", "--ticks", "1", "--preset", "calm"}, env), 0)
        << log();
    EXPECT_FALSE(fs::exists(h / ".config")) << "the render wrote a settings file";
    EXPECT_NE(run_as_user({"--render", picture, "--preset", "nothing"}, env), 0);
    EXPECT_NE(log().find(admin_set), std::string::npos) << log();
}

// The user's configuration folder is a link to another user's folder that
// anyone may write: their file there is neither rewritten nor taken over.
TEST_F(SharedInstall, ALinkIntoAnotherUsersFolderIsNotFollowed) {
    constexpr uid_t other = 65533;
    const fs::path theirs = root / "theirs";
    fs::create_directory(theirs);
    const std::string their_file = "[PRESET]\r\nINDEX=0\r\n";  // no 速度: a first run would write it
    { std::ofstream(theirs / ini_name, std::ios::binary) << their_file; }
    ASSERT_EQ(::chown(theirs.c_str(), other, other), 0);
    ASSERT_EQ(::chown((theirs / ini_name).c_str(), other, other), 0);
    ::chmod(theirs.c_str(), 0777);
    ::chmod((theirs / ini_name).c_str(), 0666);
    const fs::path h = home("home");
    fs::create_directories(h / ".config");
    fs::create_symlink(theirs, h / ".config" / "mokemoke");
    ASSERT_EQ(::chown((h / ".config").c_str(), nobody, nobody), 0);
    ASSERT_EQ(::lchown((h / ".config" / "mokemoke").c_str(), nobody, nobody), 0);

    for (const char* letter : {"/x", "/s"}) {
        SCOPED_TRACE(letter);
        // No display: "/s" ends after the start-up's reading and writing.
        run_as_user({letter}, {"HOME=" + h.string()});
        EXPECT_EQ(slurp(theirs / ini_name), their_file) << log();
        struct stat st {};
        ASSERT_EQ(::stat((theirs / ini_name).c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, other);
        EXPECT_NE(log().find("not yours"), std::string::npos) << log();
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(theirs), fs::directory_iterator()), 1) << "something was made there";
}

TEST_F(SharedInstall, HelpNamesTheUsersFile) {
    const fs::path h = home("home");
    ASSERT_EQ(run_as_user({"--help"}, {"HOME=" + h.string()}), 0);
    EXPECT_NE(log().find("Settings file: " + (h / ".config" / "mokemoke" / ini_name).string()), std::string::npos)
        << log();
    EXPECT_NE(log().find("a copy of " + admin_set.string()), std::string::npos) << log();
}

}  // namespace

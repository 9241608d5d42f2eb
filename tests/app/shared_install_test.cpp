// The program installed where its user cannot write, run as that user: the
// settings move to the user's configuration folder and start from the file
// the administrator left beside the program.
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

namespace fs = std::filesystem;

namespace {

// Serves as user id and group id alike: chown, setgid and setuid all take it.
constexpr uid_t nobody = 65534;
const std::string ini_name = "もけもけ光線.ini";

// Binary mode keeps CRLF and the Shift-JIS bytes as they are, so the tests can compare byte for
// byte. A file that is not there reads as an empty string.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test gets a fresh temporary root with the program in lib/mokemoke, owned by root. The tests
// write files there as root, then run the program as another user and look at what it left behind.
class SharedInstall : public testing::Test {
protected:
    fs::path root, lib;
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to install for another user";
        // mkdtemp writes the chosen name over the X's, so it needs a string of its own that it may
        // change.
        std::string pattern = (fs::temp_directory_path() / "mm-shared-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        lib = root / "lib" / "mokemoke";
        fs::create_directories(lib);
        // mkdtemp makes the folder 0700. With 0755 the other user can reach and run the program
        // but cannot write beside it.
        for (const fs::path& p : {root, root / "lib", lib}) ::chmod(p.c_str(), 0755);
        fs::copy_file(MM_PROGRAM, lib / "mokemoke");
    }
    void TearDown() override {
        // TearDown runs after a skip too, and root is then still empty.
        if (!root.empty()) fs::remove_all(root);
    }

    // A home folder of the unprivileged user.
    fs::path home(const std::string& name) {
        const fs::path h = root / name;
        fs::create_directory(h);
        // The test creates the folder as root; without the change of owner the program could not
        // make .config in it.
        EXPECT_EQ(::chown(h.c_str(), nobody, nobody), 0);
        return h;
    }

    // Runs the installed program as the unprivileged user with exactly this
    // environment; its exit status (-1 when it did not end normally).
    int run_as_user(const std::vector<std::string>& args, const std::vector<std::string>& environment) {
        std::vector<std::string> argv{(lib / "mokemoke").string()};
        argv.insert(argv.end(), args.begin(), args.end());
        const pid_t child = ::fork();
        if (child == 0) {
            // Opened before the privileges are dropped, since the user may not create files in
            // root. O_APPEND collects the output of every run in a test in one log.
            const int log = ::open((root / "output.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
            ::dup2(log, 1);
            ::dup2(log, 2);
            // The groups go first: after setuid the process no longer has the right to change
            // them. Status 99 means that this step failed, 98 that the program could not be
            // started.
            if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(99);
            // execve wants arrays of pointers that end in a null. They point into argv and
            // environment, which stay alive until the call.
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

TEST_F(SharedInstall, FirstUseCopiesTheDefaultSetIntoTheUsersOwnFile) {
    { std::ofstream(lib / ini_name, std::ios::binary) << default_set; }
    const fs::path h = home("home");
    ASSERT_EQ(run_as_user({"/x"}, {"HOME=" + h.string()}), 0) << log();
    // Without XDG_CONFIG_HOME in the environment, the folder is .config under HOME.
    const fs::path own = h / ".config" / "mokemoke" / ini_name;
    // The copy has to match to the byte, line ends and Shift-JIS included.
    EXPECT_EQ(slurp(own), default_set) << log();
    struct stat st {};
    ASSERT_EQ(::stat(own.c_str(), &st), 0);
    // The copy is the user's own, while the administrator's file keeps its contents.
    EXPECT_EQ(st.st_uid, nobody);
    EXPECT_EQ(slurp(lib / ini_name), default_set);

    // $XDG_CONFIG_HOME wins over HOME.
    const fs::path xdg = home("xdg");
    // HOME already holds a settings file from the run above; the new folder still gets its own
    // copy of the default set.
    ASSERT_EQ(run_as_user({"/x"}, {"HOME=" + h.string(), "XDG_CONFIG_HOME=" + xdg.string()}), 0) << log();
    EXPECT_EQ(slurp(xdg / "mokemoke" / ini_name), default_set);
}

TEST_F(SharedInstall, WithoutADefaultSetTheUsersFileIsTheFirstRunFile) {
    const fs::path h = home("home");
    ASSERT_EQ(run_as_user({"/x"}, {"HOME=" + h.string()}), 0) << log();
    const std::string made = slurp(h / ".config" / "mokemoke" / ini_name);
    // Only the beginning is compared: no preset chosen, then [RayStyle] opening with 速度 in
    // Shift-JIS at 192.
    EXPECT_TRUE(made.starts_with("[PRESET]\r\nINDEX=0\r\n[RayStyle]\r\n\x91\xAC\x93x=192\r\n")) << made;
    EXPECT_FALSE(fs::exists(lib / ini_name));
}

// HOME is writable here, so status 1 also shows that the program does not quietly fall back to it.
TEST_F(SharedInstall, AConfigurationFolderTheUserCannotWriteIsSaidAndFails) {
    const fs::path h = home("home");
    // Root's, 0755: the user can read it but not make the settings folder.
    const fs::path xdg = root / "not-yours";
    fs::create_directory(xdg);
    ::chmod(xdg.c_str(), 0755);
    EXPECT_EQ(run_as_user({"/x"}, {"HOME=" + h.string(), "XDG_CONFIG_HOME=" + xdg.string()}), 1);
    const std::string said = log();
    // The log holds this one run, so a single line end means a single line of message.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find((xdg / "mokemoke" / ini_name).string() + " cannot be created"), std::string::npos) << said;
    EXPECT_NE(said.find("XDG_CONFIG_HOME"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(xdg / "mokemoke"));
}

TEST_F(SharedInstall, TheRenderReadsTheDefaultSetUntilTheUserHasAFileAndWritesNeither) {
    { std::ofstream(lib / ini_name, std::ios::binary) << default_set; }
    const fs::path h = home("home");
    const std::vector<std::string> env{"HOME=" + h.string()};
    const std::string picture = (h / "p.png").string();
    // The preset "calm" stands only in the file beside the program, so success shows that this
    // file was read.
    ASSERT_EQ(run_as_user({"--render", picture, "--size", "32x32", "--ticks", "1", "--preset", "calm"}, env), 0)
        << log();
    EXPECT_FALSE(fs::exists(h / ".config")) << "the render wrote a settings file";
    // An unknown preset makes the render fail, and its message has to name the file that was
    // searched.
    EXPECT_NE(run_as_user({"--render", picture, "--preset", "nothing"}, env), 0);
    EXPECT_NE(log().find(lib / ini_name), std::string::npos) << log();
}

// The user's configuration folder is a link to another user's folder that
// anyone may write: their file there is neither rewritten nor taken over.
TEST_F(SharedInstall, ALinkIntoAnotherUsersFolderIsNotFollowed) {
    // A third user, neither root nor the one who runs the program. The modes set below would let
    // the program write here, so only its own check of the owner can hold it back.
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
    // lchown changes the link itself; chown would follow it and give the other user's folder away.
    ASSERT_EQ(::lchown((h / ".config" / "mokemoke").c_str(), nobody, nobody), 0);

    for (const char* letter : {"/x", "/s"}) {
        SCOPED_TRACE(letter);
        // No display: "/s" ends after the start-up's reading and writing.
        run_as_user({letter}, {"HOME=" + h.string()});
        // The contents show a rewrite in place; the owner below shows a file replaced by one of
        // the user's own.
        EXPECT_EQ(slurp(theirs / ini_name), their_file) << log();
        struct stat st {};
        ASSERT_EQ(::stat((theirs / ini_name).c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, other);
        EXPECT_NE(log().find("not yours"), std::string::npos) << log();
    }
    // The settings file is the one entry expected, so a temporary or lock file left in the folder
    // makes the count 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(theirs), fs::directory_iterator()), 1) << "something was made there";
}

// Neither settings file exists in this test: the help works out both paths without needing the
// files.
TEST_F(SharedInstall, HelpNamesTheUsersFile) {
    const fs::path h = home("home");
    ASSERT_EQ(run_as_user({"--help"}, {"HOME=" + h.string()}), 0);
    EXPECT_NE(log().find("Settings file: " + (h / ".config" / "mokemoke" / ini_name).string()), std::string::npos)
        << log();
    EXPECT_NE(log().find("a copy of " + (lib / ini_name).string()), std::string::npos) << log();
}

}  // namespace

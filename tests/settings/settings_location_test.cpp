#include "settings/settings_location.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "settings/config_folder.h"
#include "temp_folder.h"

namespace mokemoke {
namespace {

namespace fs = std::filesystem;
using test::read_bytes;
using test::TempFolder;
using test::write_bytes;

constexpr uid_t nobody = 65534;

TEST(ConfigFolder, XdgThenHomeThenTheAccountAbsolutePathsOnly) {
    struct Case {
        std::optional<std::string_view> xdg, home, account;
        std::optional<fs::path> expected;
    };
    const Case cases[] = {
        {"/x/conf", "/home/u", "/acct", "/x/conf"},
        {std::nullopt, "/home/u", "/acct", "/home/u/.config"},
        {"", "/home/u", std::nullopt, "/home/u/.config"},
        {"relative/conf", "/home/u", std::nullopt, "/home/u/.config"},
        {std::nullopt, "~", "/acct", "/acct/.config"},
        {std::nullopt, std::nullopt, "/acct", "/acct/.config"},
        {std::nullopt, "", "", std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(config_folder_from(c.xdg, c.home, c.account), c.expected)
            << c.xdg.value_or("-") << " " << c.home.value_or("-") << " " << c.account.value_or("-");
    }
}

TEST(SettingsLocation, BesideAPortableProgramElsePerUserSeededFromTheDefaultSet) {
    const fs::path program = "/opt/mm", config = "/home/u/.config";
    const fs::path beside = program / settings_file_name;
    const fs::path own = config / "mokemoke" / settings_file_name;
    const fs::path default_set = fs::path("/etc/xdg/mokemoke") / settings_file_name;
    struct Case {
        const char* name;
        std::optional<fs::path> program;
        bool beside_allowed;
        std::optional<fs::path> config;
        std::optional<fs::path> default_set;
        SettingsLocation expected;
    };
    const Case cases[] = {
        {"portable copy", program, true, config, default_set, {beside, false, std::nullopt}},
        {"portable copy, no home", program, true, std::nullopt, default_set, {beside, false, std::nullopt}},
        {"shared install", program, false, config, default_set, {own, true, default_set}},
        {"shared install, no system folders", program, false, config, std::nullopt, {own, true, std::nullopt}},
        {"program file unknown", std::nullopt, false, config, default_set, {own, true, default_set}},
        {"shared install, no home", program, false, std::nullopt, default_set, {beside, false, std::nullopt}},
        {"nothing known", std::nullopt, false, std::nullopt, std::nullopt, {settings_file_name, false, std::nullopt}},
        // The user's own folder named among the system's: no copy onto itself.
        {"own folder among the system's", program, false, config, config / "mokemoke/." / settings_file_name,
         {own, true, std::nullopt}},
    };
    for (const Case& c : cases) {
        const SettingsLocation got = choose_settings_location(c.program, c.beside_allowed, c.config, c.default_set);
        EXPECT_EQ(got.file, c.expected.file) << c.name;
        EXPECT_EQ(got.per_user, c.expected.per_user) << c.name;
        EXPECT_EQ(got.seed, c.expected.seed) << c.name;
    }
}

TEST(SystemConfigFolders, AbsoluteEntriesOfXdgConfigDirsElseEtcXdg) {
    using Folders = std::vector<fs::path>;
    EXPECT_EQ(system_config_folders_from(std::nullopt), Folders{"/etc/xdg"});
    EXPECT_EQ(system_config_folders_from(""), Folders{"/etc/xdg"});
    EXPECT_EQ(system_config_folders_from("relative:also/relative"), Folders{"/etc/xdg"});
    EXPECT_EQ(system_config_folders_from("/etc/xdg/kde:relative::/etc/xdg"), (Folders{"/etc/xdg/kde", "/etc/xdg"}));
}

TEST(DefaultSetFile, TheFirstSystemFolderThatHoldsOneElseTheFirst) {
    TempFolder dir;
    const fs::path a = dir / "a", b = dir / "b";
    EXPECT_EQ(default_set_file({}), std::nullopt);
    EXPECT_EQ(default_set_file({a, b}), a / "mokemoke" / settings_file_name);
    fs::create_directories(b / "mokemoke");
    write_bytes(b / "mokemoke" / settings_file_name, "x");
    EXPECT_EQ(default_set_file({a, b}), b / "mokemoke" / settings_file_name);
}

// Runs `check` in a child as the unprivileged user; its result.
bool as_nobody(const std::function<bool()>& check) {
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(2);
        ::_exit(check() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "could not drop privileges";
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

TEST(FolderWritable, IsWhatTheUserMayDoNotWhatTheFolderLooksLike) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    TempFolder dir;
    ::chmod(dir.path().c_str(), 0755);
    const fs::path shared = dir / "shared", open = dir / "open", own = dir / "own", file = dir / "file";
    fs::create_directory(shared);
    ::chmod(shared.c_str(), 0755);
    fs::create_directory(open);
    ::chmod(open.c_str(), 0777);
    fs::create_directory(own);
    ::chmod(own.c_str(), 0700);
    ASSERT_EQ(::chown(own.c_str(), nobody, nobody), 0);
    write_bytes(file, "x");

    // Root may write a folder of root's 0755.
    EXPECT_TRUE(folder_writable(shared));
    EXPECT_FALSE(folder_writable(file));
    EXPECT_FALSE(folder_writable(dir / "missing"));
    // Another user may not, but may write the open one and their own.
    EXPECT_FALSE(as_nobody([&] { return folder_writable(shared); }));
    EXPECT_TRUE(as_nobody([&] { return folder_writable(open); }));
    EXPECT_TRUE(as_nobody([&] { return folder_writable(own); }));
}

// A folder of root's is a system folder for everyone, root included; the
// folders of other users are not.
TEST(IsSystemFolder, IsAFolderOfRoots) {
    TempFolder dir;
    EXPECT_EQ(is_system_folder(dir.path()), ::geteuid() == 0);
    EXPECT_TRUE(is_system_folder("/"));
    EXPECT_FALSE(is_system_folder(dir / "missing"));
    if (::geteuid() != 0) return;
    ASSERT_EQ(::chown(dir.path().c_str(), nobody, nobody), 0);
    EXPECT_FALSE(is_system_folder(dir.path()));
}

class PrepareSettingsFile : public testing::Test {
protected:
    TempFolder dir;
    fs::path beside() const { return dir / "program" / settings_file_name; }
    fs::path seed() const { return dir / "etc" / "xdg" / "mokemoke" / settings_file_name; }
    fs::path own() const { return dir / "home" / ".config" / "mokemoke" / settings_file_name; }
    SettingsLocation location() const { return {own(), true, seed()}; }
    void SetUp() override {
        fs::create_directories(dir / "program");
        fs::create_directories(seed().parent_path());
    }
};

TEST_F(PrepareSettingsFile, FirstUseCopiesTheDefaultSetIntoNewPrivateFolders) {
    const std::string seed = "[PRESET]\r\nINDEX=0\r\n[RayStyle]\r\n\x91\xAC\x93x=50\r\n";
    write_bytes(this->seed(), seed);
    ASSERT_TRUE(prepare_settings_file(location()));
    EXPECT_EQ(read_bytes(own()), seed);
    struct stat st {};
    ASSERT_EQ(::stat(own().parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((dir / "home" / ".config").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Later uses keep the user's own file, whatever the default set becomes.
    write_bytes(own(), "mine");
    write_bytes(this->seed(), "changed by the administrator");
    ASSERT_TRUE(prepare_settings_file(location()));
    EXPECT_EQ(read_bytes(own()), "mine");
}

TEST_F(PrepareSettingsFile, WithoutAUsableSeedOnlyTheFolderIsMade) {
    ASSERT_TRUE(prepare_settings_file(location()));
    EXPECT_TRUE(fs::is_directory(own().parent_path()));
    EXPECT_FALSE(fs::exists(own()));

    // A FIFO in the seed's place is not opened (that would block the start).
    ASSERT_EQ(::mkfifo(seed().c_str(), 0644), 0);
    ASSERT_TRUE(prepare_settings_file(location()));
    EXPECT_FALSE(fs::exists(own()));

    // Something already in the file's place is never replaced, even a dangling link.
    fs::remove(seed());
    write_bytes(seed(), "seed");
    fs::create_symlink(dir / "nowhere", own());
    ASSERT_TRUE(prepare_settings_file(location()));
    EXPECT_TRUE(fs::is_symlink(own()));
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
}

TEST_F(PrepareSettingsFile, AFileBesideTheProgramNeedsNothingAndAFolderThatCannotBeMadeFails) {
    EXPECT_TRUE(prepare_settings_file({beside(), false, std::nullopt}));
    EXPECT_FALSE(fs::exists(beside()));
    write_bytes(dir / "home", "a file where the home folder should be");
    EXPECT_FALSE(prepare_settings_file(location()));
}

TEST_F(PrepareSettingsFile, AReaderReadsTheSeedUntilTheUserHasAFile) {
    EXPECT_EQ(settings_file_to_read(location()), own());  // nothing anywhere: the user's file
    write_bytes(seed(), "seed");
    EXPECT_EQ(settings_file_to_read(location()), seed());
    ASSERT_TRUE(prepare_settings_file(location()));
    EXPECT_EQ(settings_file_to_read(location()), own());
    EXPECT_EQ(settings_file_to_read({beside(), false, std::nullopt}), beside());
}

}  // namespace
}  // namespace mokemoke

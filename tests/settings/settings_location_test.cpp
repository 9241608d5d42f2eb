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

TEST(SettingsLocation, BesideAWritableProgramElsePerUserSeededFromBeside) {
    const fs::path program = "/opt/mm", config = "/home/u/.config";
    const fs::path beside = program / settings_file_name;
    const fs::path own = config / "mokemoke" / settings_file_name;
    struct Case {
        const char* name;
        std::optional<fs::path> program;
        bool writable;
        std::optional<fs::path> config;
        SettingsLocation expected;
    };
    const Case cases[] = {
        {"portable copy", program, true, config, {beside, false, std::nullopt}},
        {"portable copy, no home", program, true, std::nullopt, {beside, false, std::nullopt}},
        {"shared install", program, false, config, {own, true, beside}},
        {"program file unknown", std::nullopt, false, config, {own, true, std::nullopt}},
        {"shared install, no home", program, false, std::nullopt, {beside, false, std::nullopt}},
        {"nothing known", std::nullopt, false, std::nullopt, {settings_file_name, false, std::nullopt}},
        // The program inside its own configuration folder: no copy onto itself.
        {"program in the config folder", config / "mokemoke/.", false, config, {own, true, std::nullopt}},
    };
    for (const Case& c : cases) {
        const SettingsLocation got = choose_settings_location(c.program, c.writable, c.config);
        EXPECT_EQ(got.file, c.expected.file) << c.name;
        EXPECT_EQ(got.per_user, c.expected.per_user) << c.name;
        EXPECT_EQ(got.seed, c.expected.seed) << c.name;
    }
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

class PrepareSettingsFile : public testing::Test {
protected:
    TempFolder dir;
    fs::path beside() const { return dir / "program" / settings_file_name; }
    fs::path own() const { return dir / "home" / ".config" / "mokemoke" / settings_file_name; }
    SettingsLocation location() const { return {own(), true, beside()}; }
    void SetUp() override { fs::create_directories(dir / "program"); }
};

TEST_F(PrepareSettingsFile, FirstUseCopiesTheFileBesideTheProgramIntoNewPrivateFolders) {
    const std::string seed = "[PRESET]\r\nINDEX=0\r\n[RayStyle]\r\n\x91\xAC\x93x=50\r\n";
    write_bytes(beside(), seed);
    ASSERT_TRUE(prepare_settings_file(location()));
    EXPECT_EQ(read_bytes(own()), seed);
    struct stat st {};
    ASSERT_EQ(::stat(own().parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((dir / "home" / ".config").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Later uses keep the user's own file, whatever the default set becomes.
    write_bytes(own(), "mine");
    write_bytes(beside(), "changed by the administrator");
    ASSERT_TRUE(prepare_settings_file(location()));
    EXPECT_EQ(read_bytes(own()), "mine");
}

TEST_F(PrepareSettingsFile, WithoutAUsableSeedOnlyTheFolderIsMade) {
    ASSERT_TRUE(prepare_settings_file(location()));
    EXPECT_TRUE(fs::is_directory(own().parent_path()));
    EXPECT_FALSE(fs::exists(own()));

    // A FIFO in the seed's place is not opened (that would block the start).
    ASSERT_EQ(::mkfifo(beside().c_str(), 0644), 0);
    ASSERT_TRUE(prepare_settings_file(location()));
    EXPECT_FALSE(fs::exists(own()));

    // Something already in the file's place is never replaced, even a dangling link.
    fs::remove(beside());
    write_bytes(beside(), "seed");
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
    write_bytes(beside(), "seed");
    EXPECT_EQ(settings_file_to_read(location()), beside());
    ASSERT_TRUE(prepare_settings_file(location()));
    EXPECT_EQ(settings_file_to_read(location()), own());
    EXPECT_EQ(settings_file_to_read({beside(), false, std::nullopt}), beside());
}

}  // namespace
}  // namespace mokemoke

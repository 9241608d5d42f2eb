// What the settings location does on POSIX systems: the XDG folders, the
// kernel's answer to who may write a folder, private new folders, FIFOs
// and links in the way.
#include "core/settings/settings_location.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/files/config_folder.h"
#include "core/files/utf8_path.h"
#include "support/temp_folder.h"
#include "support/guard_skip.h"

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
    if (::geteuid() != 0) MM_GUARD_SKIP("needs root to act as another user");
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

TEST(SystemConfigFolders, AbsoluteEntriesOfXdgConfigDirsElseEtcXdg) {
    using Folders = std::vector<fs::path>;
    EXPECT_EQ(system_config_folders_from(std::nullopt), Folders{"/etc/xdg"});
    EXPECT_EQ(system_config_folders_from(""), Folders{"/etc/xdg"});
    EXPECT_EQ(system_config_folders_from("relative:also/relative"), Folders{"/etc/xdg"});
    EXPECT_EQ(system_config_folders_from("/etc/xdg/kde:relative::/etc/xdg"), (Folders{"/etc/xdg/kde", "/etc/xdg"}));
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

class PrepareSettingsFileOnPosix : public testing::Test {
protected:
    TempFolder dir;
    fs::path seed() const { return dir / "etc" / "xdg" / "mokemoke" / utf8_path(settings_file_name); }
    fs::path own() const { return dir / "home" / ".config" / "mokemoke" / utf8_path(settings_file_name); }
    SettingsLocation location() const { return {own(), true, seed()}; }
    void SetUp() override { fs::create_directories(seed().parent_path()); }
};

TEST_F(PrepareSettingsFileOnPosix, TheNewFoldersAreTheUsersAlone) {
    write_bytes(seed(), "seed");
    ASSERT_TRUE(prepare_settings_file(location()));
    struct stat st {};
    ASSERT_EQ(::stat(own().parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((dir / "home" / ".config").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(PrepareSettingsFileOnPosix, AFifoSeedIsNotOpenedAndALinkInTheWayIsKept) {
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

}  // namespace
}  // namespace mokemoke

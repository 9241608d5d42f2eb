/*
 * Runs read_file and replace_file against real files in a temporary folder and checks both the
 * returned result and what is then on disk. Successful replacements are checked for content,
 * permission bits and intact symbolic links, failed ones mostly for an old file that kept its
 * bytes. Folder listings taken after a call show whether a temporary file stayed behind. Some
 * tests change state of the whole process, such as the umask or the file size limit, and put it
 * back before they read results.
 */
#include "settings/atomic_file.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace mokemoke {
namespace {

namespace fs = std::filesystem;
using test::folder_listing;
using test::read_bytes;
using test::TempFolder;
using test::write_bytes;

// Masks off the file type bits, so the result compares directly with values such as 0644. stat
// follows symbolic links, and if it fails the zeroed struct makes this return 0 besides the
// recorded failure.
mode_t mode_of(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
}

TEST(ReadFile, TellsAMissingFileFromAnUnreadableOne) {
    TempFolder dir;
    const auto missing = read_file(dir / "none.ini");
    ASSERT_TRUE(missing.has_value());
    EXPECT_FALSE(missing->exists);

    // The explicit length 5 keeps the NUL and what follows it; built from the bare literal, the
    // string would end after "a".
    write_bytes(dir / "a.ini", std::string("a\0\r\nb", 5));
    const auto present = read_file(dir / "a.ini");
    ASSERT_TRUE(present.has_value());
    EXPECT_TRUE(present->exists);
    EXPECT_EQ(present->bytes, std::string("a\0\r\nb", 5));

    EXPECT_FALSE(read_file(dir.path()).has_value());           // a folder
    write_bytes(dir / "file", "x");
    // Opening this path fails with ENOTDIR, not ENOENT, so it has to count as an error and not as
    // an absent file.
    EXPECT_FALSE(read_file(dir / "file" / "a.ini").has_value());  // parent is a file
}

TEST(ReplaceFile, CreatesOrReplacesKeepingPermissionsAndNoTemporaryFile) {
    TempFolder dir;
    // The umask decides the mode of a new file, so it is fixed here: 0666 without 022 gives the
    // 0644 expected below, while 0600 loses nothing.
    const mode_t old_mask = ::umask(022);
    EXPECT_TRUE(replace_file(dir / "new.ini", "fresh"));
    EXPECT_TRUE(replace_file(dir / "private.ini", "secret", 0600));
    ::umask(old_mask);
    EXPECT_EQ(read_bytes(dir / "new.ini"), "fresh");
    EXPECT_EQ(mode_of(dir / "new.ini"), 0644u);
    EXPECT_EQ(mode_of(dir / "private.ini"), 0600u);

    // The old text is longer than the new one, so a tail left by overwriting in place would show.
    // Mode 0640 differs from the 0644 of a newly created file, so it must have been carried over.
    write_bytes(dir / "old.ini", "old contents that are longer");
    ::chmod((dir / "old.ini").c_str(), 0640);
    EXPECT_TRUE(replace_file(dir / "old.ini", "new"));
    EXPECT_EQ(read_bytes(dir / "old.ini"), "new");
    EXPECT_EQ(mode_of(dir / "old.ini"), 0640u);

    EXPECT_EQ(folder_listing(dir.path()), (std::vector<std::string>{"new.ini", "old.ini", "private.ini"}));
}

TEST(ReplaceFile, WritesThroughSymbolicLinks) {
    TempFolder dir;
    fs::create_directory(dir / "real");
    write_bytes(dir / "real" / "target.ini", "old");
    // A relative target counts from the folder that holds the link, not from the working
    // directory.
    fs::create_symlink("real/target.ini", dir / "relative.ini");
    fs::create_symlink(dir / "relative.ini", dir / "chain.ini");
    fs::create_symlink(dir / "real" / "later.ini", dir / "dangling.ini");

    EXPECT_TRUE(replace_file(dir / "chain.ini", "through two links"));
    EXPECT_TRUE(fs::is_symlink(dir / "chain.ini"));
    EXPECT_TRUE(fs::is_symlink(dir / "relative.ini"));
    EXPECT_EQ(read_bytes(dir / "real" / "target.ini"), "through two links");

    EXPECT_TRUE(replace_file(dir / "dangling.ini", "created"));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.ini"));
    EXPECT_EQ(read_bytes(dir / "real" / "later.ini"), "created");

    // Each link names the other, so following them never reaches a file and the call has to give
    // up.
    fs::create_symlink("loop2.ini", dir / "loop1.ini");
    fs::create_symlink("loop1.ini", dir / "loop2.ini");
    EXPECT_FALSE(replace_file(dir / "loop1.ini", "x"));
}

TEST(ReplaceFile, AFullDiskLeavesTheOldFileAsItWas) {
    TempFolder dir;
    const std::string old_bytes = "[a]\r\nk=1\r\n";
    write_bytes(dir / "a.ini", old_bytes);
    {
        // The 8192 bytes pass the limit of 4096, so writing fails partway, after some data may
        // already be stored. The inner block lifts the limit before the checks.
        const test::FileSizeLimit full(4096);
        EXPECT_FALSE(replace_file(dir / "a.ini", std::string(8192, 'x')));
    }
    EXPECT_EQ(read_bytes(dir / "a.ini"), old_bytes);
    EXPECT_EQ(folder_listing(dir.path()), std::vector<std::string>{"a.ini"});
}

TEST(ReplaceFile, FailsWhereNoFileCanBeWritten) {
    TempFolder dir;
    write_bytes(dir / "file", "not a folder");
    EXPECT_FALSE(replace_file(dir / "file" / "a.ini", "x"));
    EXPECT_FALSE(replace_file(dir / "missing" / "a.ini", "x"));
    fs::create_directory(dir / "sub");
    EXPECT_FALSE(replace_file(dir / "sub", "x"));  // a folder is not replaced
    EXPECT_EQ(read_bytes(dir / "file"), "not a folder");
    EXPECT_TRUE(fs::is_directory(dir / "sub"));
}

TEST(ReplaceFile, AReadOnlyFolderLeavesTheOldFileAsItWas) {
    TempFolder dir;
    write_bytes(dir / "a.ini", "old");
    ::chmod(dir.path().c_str(), 0555);
    bool failed = false;
    if (::access(dir.path().c_str(), W_OK) != 0) {
        failed = !replace_file(dir / "a.ini", "new");
    } else {
        // Root writes into read-only folders; try as an unprivileged user.
        if (::geteuid() != 0) GTEST_SKIP() << "read-only folder is writable for this user";
        // Changing user cannot be undone here, so a child does it and the parent stays root. The
        // child reports by exit status: 0 when replace_file failed as wanted, 1 when it succeeded,
        // 2 when the user could not be changed.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group goes first, since after setuid the process may no longer change it. _exit
            // skips destructors, so the child does not delete the folder the parent still checks.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
            ::_exit(replace_file(dir / "a.ini", "new") ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The exit status means something only after a normal exit; a child killed by a signal
        // must not pass for a refused write.
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_NE(WEXITSTATUS(status), 2) << "could not drop privileges";
        failed = WEXITSTATUS(status) == 0;
    }
    EXPECT_TRUE(failed);
    EXPECT_EQ(read_bytes(dir / "a.ini"), "old");
    EXPECT_EQ(folder_listing(dir.path()), std::vector<std::string>{"a.ini"});
}

}  // namespace
}  // namespace mokemoke

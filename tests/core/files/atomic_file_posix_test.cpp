// Reading and replacing files where POSIX decides: FIFOs and sockets,
// permission bits and owners, links of other users, flock, killed
// processes, a full disk, read-only folders.
#include "core/files/atomic_file.h"

#include <csignal>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "support/guard_skip.h"

namespace mokemoke {
namespace {

namespace fs = std::filesystem;
using test::folder_listing;
using test::read_bytes;
using test::TempFolder;
using test::write_bytes;

// Runs read_file and replace_file against real FIFOs, sockets, links, modes and owners, with a new
// TempFolder for each test. A test sets up its files with write_bytes or plain system calls, makes
// the calls, then looks at what is on disk; where folder_listing is compared, a temporary file
// left behind fails the test as well. Calls that may block, must be killed or need fewer rights
// run in a forked child, whose exit status carries the result back, because a failure recorded in
// the child would not reach the parent's test run. Cases about another user need root, which hands
// files to uid 65534.
mode_t mode_of(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    // The mask keeps the permission, set-id and sticky bits and drops the file type: 0100644
    // becomes 0644. As stat follows links, a link gives the mode of its target.
    return st.st_mode & 07777;
}

// Runs `body` in a child process that ends after `seconds`, so a call that
// blocks fails the test instead of hanging it; the child's exit status.
template <class Body>
int in_child(Body body, unsigned seconds = 5) {
    // The child leaves through _exit, so the exit handlers and destructors it copied from the
    // parent do not run a second time. What `body` returns must fit an exit status, 0 to 255.
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(seconds);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal gives 128 plus its number. SIGALRM is 14, so a blocked call comes
    // back as 142 and cannot pass for the 0 the tests want.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Binding is what makes the socket's name in the folder, and the name stays after the descriptor
// is closed. The path has to fit sun_path, as snprintf cuts a longer one.
void make_socket(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

TEST(ReadFile, RefusesAnythingButARegularFileWithoutBlocking) {
    TempFolder dir;
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    make_socket(dir / "socket");
    fs::create_directory(dir / "folder");
    // The target is relative, so it is looked up from the link's own folder and leads to the FIFO
    // above.
    fs::create_symlink("fifo", dir / "link-to-fifo");
    for (const char* name : {"fifo", "socket", "folder", "link-to-fifo"}) {
        // A FIFO nobody writes to used to block the open for ever.
        EXPECT_EQ(in_child([&] {
                      std::string why;
                      const bool refused = !read_file(dir / name, &why).has_value() && !why.empty();
                      const bool kept = !replace_file(dir / name, "x");
                      // One status covers both calls: 0 only if the read was refused with a reason
                      // and the replacement was refused too.
                      return refused && kept ? 0 : 1;
                  }),
                  0)
            << name;
    }
    // A rename can put a regular file over a FIFO or socket without ever opening it, so the types
    // are looked at again after the refusals.
    EXPECT_EQ(fs::status(dir / "fifo").type(), fs::file_type::fifo);
    EXPECT_EQ(fs::status(dir / "socket").type(), fs::file_type::socket);
}

TEST(ReadFile, AFileThatCannotBeOpenedIsUnreadableNotMissing) {
    TempFolder dir;
    // Mode 0 shuts the file itself, while 0755 on the folder lets the unprivileged user still
    // reach its name. The open then fails for lack of permission and not because the path cannot
    // be walked.
    write_bytes(dir / "closed.ini", "[a]\r\n");
    ::chmod((dir / "closed.ini").c_str(), 0);
    ::chmod(dir.path().c_str(), 0755);
    // Root reads anything: try as an unprivileged user where we are root.
    const int status = in_child([&] {
        // The group has to go first: once the user id is given up, the process may no longer
        // change its group. Status 2 tells a failed change of user from a wrong answer, which is
        // 1.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 2;
        std::string why;
        // An empty optional is wanted here; a missing file would give a value with `exists` false.
        // The first letter is left out of the search so that its case does not matter.
        return !read_file(dir / "closed.ini", &why) && why.find("ermission") != std::string::npos ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
}

TEST(ReplaceFile, CreatesOrReplacesKeepingPermissionsAndNoTemporaryFile) {
    TempFolder dir;
    // The umask belongs to the whole process and takes bits from the mode of new files, so it is
    // fixed for these two saves and then put back. With 022 the default must come out as 0644,
    // while 0600 loses nothing.
    const mode_t old_mask = ::umask(022);
    EXPECT_TRUE(replace_file(dir / "new.ini", "fresh"));
    EXPECT_TRUE(replace_file(dir / "private.ini", "secret", 0600));
    ::umask(old_mask);
    EXPECT_EQ(read_bytes(dir / "new.ini"), "fresh");
    EXPECT_EQ(mode_of(dir / "new.ini"), 0644u);
    EXPECT_EQ(mode_of(dir / "private.ini"), 0600u);

    // The old contents are 28 bytes and the new ones 3, so writing over the old bytes without
    // cutting the file would leave a tail that the comparison finds.
    write_bytes(dir / "old.ini", "old contents that are longer");
    ::chmod((dir / "old.ini").c_str(), 0640);
    // No mode is passed, so 0640 can only come from the file that was there before.
    EXPECT_TRUE(replace_file(dir / "old.ini", "new"));
    EXPECT_EQ(read_bytes(dir / "old.ini"), "new");
    EXPECT_EQ(mode_of(dir / "old.ini"), 0640u);

    EXPECT_EQ(folder_listing(dir.path()), (std::vector<std::string>{"new.ini", "old.ini", "private.ini"}));
}

TEST(ReplaceFile, WritesThroughSymbolicLinks) {
    TempFolder dir;
    fs::create_directory(dir / "real");
    write_bytes(dir / "real" / "target.ini", "old");
    fs::create_symlink("real/target.ini", dir / "relative.ini");
    // chain.ini leads to relative.ini and that to real/target.ini, so the save has two links to
    // follow, one absolute and one relative.
    fs::create_symlink(dir / "relative.ini", dir / "chain.ini");
    // The target does not exist yet: the save has to create it in `real`, not put a file in place
    // of the link.
    fs::create_symlink(dir / "real" / "later.ini", dir / "dangling.ini");

    EXPECT_TRUE(replace_file(dir / "chain.ini", "through two links"));
    // is_symlink looks at the name itself. A rename onto chain.ini would have turned the link into
    // a regular file and left the target old.
    EXPECT_TRUE(fs::is_symlink(dir / "chain.ini"));
    EXPECT_TRUE(fs::is_symlink(dir / "relative.ini"));
    EXPECT_EQ(read_bytes(dir / "real" / "target.ini"), "through two links");

    EXPECT_TRUE(replace_file(dir / "dangling.ini", "created"));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.ini"));
    EXPECT_EQ(read_bytes(dir / "real" / "later.ini"), "created");

    // Each link names the other, so no file is ever reached; following them has to end in a
    // failure instead of going round for ever.
    fs::create_symlink("loop2.ini", dir / "loop1.ini");
    fs::create_symlink("loop1.ini", dir / "loop2.ini");
    EXPECT_FALSE(replace_file(dir / "loop1.ini", "x"));
}

TEST(ReplaceFile, FollowsOnlyLinksThatAreAllOurs) {
    if (::geteuid() != 0) MM_GUARD_SKIP("needs root to give links and files to another user");
    TempFolder dir;
    constexpr uid_t other = 65534;
    write_bytes(dir / "theirs.ini", "their file");
    ASSERT_EQ(::chown((dir / "theirs.ini").c_str(), other, other), 0);
    write_bytes(dir / "ours.ini", "our file");
    fs::create_symlink("theirs.ini", dir / "to-theirs.ini");               // our link, their file
    fs::create_symlink("ours.ini", dir / "their-link.ini");               // their link, our file
    // lchown changes the link itself. chown would follow it and give ours.ini away, and the case
    // would no longer be their link to our file.
    ASSERT_EQ(::lchown((dir / "their-link.ini").c_str(), other, other), 0);
    fs::create_symlink("their-link.ini", dir / "chain.ini");              // through their link
    // later.ini is never made here, so if it exists after the loop, a save has followed their
    // link.
    fs::create_symlink("later.ini", dir / "their-dangling.ini");
    ASSERT_EQ(::lchown((dir / "their-dangling.ini").c_str(), other, other), 0);

    for (const char* name : {"to-theirs.ini", "their-link.ini", "chain.ini", "their-dangling.ini"}) {
        std::string why;
        EXPECT_FALSE(read_file(dir / name, &why).has_value()) << name;
        EXPECT_NE(why.find("not yours"), std::string::npos) << name << ": " << why;
        EXPECT_FALSE(replace_file(dir / name, "rewritten")) << name;
    }
    EXPECT_EQ(read_bytes(dir / "theirs.ini"), "their file");
    EXPECT_EQ(read_bytes(dir / "ours.ini"), "our file");
    EXPECT_FALSE(fs::exists(dir / "later.ini"));

    // A file of theirs that is no link is still replaced, keeping its owner.
    EXPECT_TRUE(replace_file(dir / "theirs.ini", "new"));
    // A file newly made by root and renamed into place would belong to root, so the uid shows that
    // the owner was carried over.
    struct stat st {};
    ASSERT_EQ(::stat((dir / "theirs.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, other);
}

// Every name on the way counts, not only the last one: a folder reached
// through a link must be ours (or root's), and so must the file.
TEST(ReplaceFile, ALinkOnTheWayLeadsOnlyIntoOurOwnFolders) {
    TempFolder dir;
    fs::create_directories(dir / "ours" / "mokemoke");
    write_bytes(dir / "ours" / "mokemoke" / "a.ini", "ours");
    fs::create_directory(dir / "home");
    fs::create_symlink(dir / "ours", dir / "home" / "config");
    // From `home` this goes up, back into `home`, through the link `config` to `ours`, past the
    // dot and into `mokemoke`. So again/a.ini is ours/mokemoke/a.ini, reached through two links,
    // with "..", "." and a closing slash on the way.
    fs::create_symlink("../home/config/./mokemoke/", dir / "home" / "again");
    EXPECT_EQ(read_file(dir / "home" / "config" / "mokemoke" / "a.ini")->bytes, "ours");
    EXPECT_TRUE(replace_file(dir / "home" / "again" / "a.ini", "through two folder links"));
    EXPECT_TRUE(replace_file(dir / "home" / "config" / "mokemoke" / "b.ini", "new"));
    EXPECT_EQ(read_bytes(dir / "ours" / "mokemoke" / "a.ini"), "through two folder links");
    EXPECT_EQ(read_bytes(dir / "ours" / "mokemoke" / "b.ini"), "new");
    // Both saves landed in the real folder, and no temporary file stayed beside them.
    EXPECT_EQ(folder_listing(dir / "ours" / "mokemoke"), (std::vector<std::string>{"a.ini", "b.ini"}));

    // The part above runs for every user; only the rest needs root.
    if (::geteuid() != 0) MM_GUARD_SKIP("needs root to give folders and links to another user");
    constexpr uid_t other = 65534;
    // Their folder, open to all, with their file, open to all.
    fs::create_directories(dir / "theirs" / "mokemoke");
    write_bytes(dir / "theirs" / "mokemoke" / "a.ini", "their file");
    // Neither the modes nor root's rights stand in the way of a write here, so a refusal can come
    // only from who owns the names.
    for (const fs::path& p : {dir / "theirs", dir / "theirs" / "mokemoke", dir / "theirs" / "mokemoke" / "a.ini"}) {
        ASSERT_EQ(::chown(p.c_str(), other, other), 0);
        ::chmod(p.c_str(), fs::is_directory(p) ? 0777 : 0666);
    }
    fs::create_symlink(dir / "theirs", dir / "home" / "to-theirs");
    fs::create_directory(dir / "ours" / "their-link");
    fs::create_symlink(dir / "ours" / "mokemoke", dir / "ours" / "their-link" / "to-ours");
    ASSERT_EQ(::lchown((dir / "ours" / "their-link" / "to-ours").c_str(), other, other), 0);
    // The first two fail on the folder behind our own link, whether or not the file exists; the
    // third fails on the link, though folder and file are ours.
    const fs::path refused[] = {
        dir / "home" / "to-theirs" / "mokemoke" / "a.ini",    // their file in their folder
        dir / "home" / "to-theirs" / "mokemoke" / "new.ini",  // a new file in their folder
        dir / "ours" / "their-link" / "to-ours" / "a.ini",    // their link to our folder
    };
    for (const fs::path& path : refused) {
        std::string why;
        EXPECT_FALSE(read_file(path, &why).has_value()) << path;
        EXPECT_NE(why.find("not yours"), std::string::npos) << path << ": " << why;
        EXPECT_FALSE(replace_file(path, "rewritten")) << path;
        // errno is looked at right after the call, before another call can change it.
        EXPECT_EQ(errno, EPERM) << path;
    }
    EXPECT_EQ(read_bytes(dir / "theirs" / "mokemoke" / "a.ini"), "their file");
    EXPECT_EQ(folder_listing(dir / "theirs" / "mokemoke"), (std::vector<std::string>{"a.ini"}));
    EXPECT_EQ(read_bytes(dir / "ours" / "mokemoke" / "a.ini"), "through two folder links");
}

TEST(ReplaceFile, RemovesTheTemporaryFilesOfKilledSavesOnly) {
    TempFolder dir;
    write_bytes(dir / "a.ini", "old");
    // A temporary name is a dot, the file's name, a dot and six characters. Ab12Cd and busy00 fit,
    // longer1 has seven, and the last one belongs to b.ini.
    write_bytes(dir / ".a.ini.Ab12Cd", "left by a killed save");
    write_bytes(dir / ".a.ini.busy00", "a save that runs");
    write_bytes(dir / ".a.ini.longer1", "not one of ours");
    write_bytes(dir / ".b.ini.Ab12Cd", "another file's");
    // The lock marks a save as running. flock ties it to this open file and not to the process, so
    // replace_file meets it even though it runs in the same process and opens the file anew.
    const int busy = ::open((dir / ".a.ini.busy00").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);
    EXPECT_TRUE(replace_file(dir / "a.ini", "new"));
    ::close(busy);
    EXPECT_EQ(read_bytes(dir / "a.ini"), "new");
    EXPECT_EQ(folder_listing(dir.path()),
              (std::vector<std::string>{".a.ini.busy00", ".a.ini.longer1", ".b.ini.Ab12Cd", "a.ini"}));
}

TEST(ReplaceFile, AKilledSaveLeavesOldOrNewContentsAndNothingElse) {
    TempFolder dir;
    const fs::path file = dir / "a.ini";
    // A mebibyte each makes a save long enough for the kill to land inside it, and one letter
    // throughout makes any mixture or cut show.
    const std::string first(1 << 20, 'a'), second(1 << 20, 'b');
    ASSERT_TRUE(replace_file(file, first));
    // A fixed seed gives the same row of delays, 0 to 3000 microseconds, in each run.
    std::mt19937 random(7);
    for (int round = 0; round < 60; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The loop has no end, so the child never returns into the test; only the kill stops
            // it. It begins with `second` and then alternates.
            for (int i = 0;; ++i) replace_file(file, i % 2 ? first : second);
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(random));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // The child has been waited for, so nobody is writing any more when the file is read.
        const std::string now = read_bytes(file);
        ASSERT_TRUE(now == first || now == second) << "partial contents after round " << round;
    }
    // The locks of the killed children went with them, so this save can clear away whatever
    // temporary files they left, and a single name remains.
    ASSERT_TRUE(replace_file(file, "last"));
    EXPECT_EQ(read_bytes(file), "last");
    EXPECT_EQ(folder_listing(dir.path()), std::vector<std::string>{"a.ini"});
}

TEST(ReplaceFile, AFullDiskLeavesTheOldFileAsItWas) {
    TempFolder dir;
    const std::string old_bytes = "[a]\r\nk=1\r\n";
    write_bytes(dir / "a.ini", old_bytes);
    {
        // The 8192 bytes below do not fit into 4096, so the save has to fail part of the way. The
        // limit ends with the braces, before the checks.
        const test::FileSizeLimit full(4096);
        EXPECT_FALSE(replace_file(dir / "a.ini", std::string(8192, 'x')));
    }
    EXPECT_EQ(read_bytes(dir / "a.ini"), old_bytes);
    EXPECT_EQ(folder_listing(dir.path()), std::vector<std::string>{"a.ini"});
}

TEST(ReplaceFile, AReadOnlyFolderLeavesTheOldFileAsItWas) {
    TempFolder dir;
    write_bytes(dir / "a.ini", "old");
    ::chmod(dir.path().c_str(), 0555);
    bool failed = false;
    // access answers for the real user: root gets 0 even on a folder of mode 0555 and goes the
    // other way, through a child.
    if (::access(dir.path().c_str(), W_OK) != 0) {
        failed = !replace_file(dir / "a.ini", "new");
    } else {
        // Root writes into read-only folders; try as an unprivileged user.
        if (::geteuid() != 0) GTEST_SKIP() << "read-only folder is writable for this user";
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
            ::_exit(replace_file(dir / "a.ini", "new") ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_NE(WEXITSTATUS(status), 2) << "could not drop privileges";
        // The child turns the result round: 0 means the save failed, as it should, 1 that it went
        // through, and 2 that the user could not be changed.
        failed = WEXITSTATUS(status) == 0;
    }
    EXPECT_TRUE(failed);
    EXPECT_EQ(read_bytes(dir / "a.ini"), "old");
    EXPECT_EQ(folder_listing(dir.path()), std::vector<std::string>{"a.ini"});
}

}  // namespace
}  // namespace mokemoke

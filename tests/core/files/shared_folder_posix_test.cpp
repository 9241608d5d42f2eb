// Files in folders another user can write into, with two real users: the
// tests start as root and run each side in a child under its own uid.
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <string>

#include <gtest/gtest.h>

#include "core/files/atomic_file.h"
#include "core/files/config_folder.h"
#include "core/files/file_lock.h"
#include "support/temp_folder.h"
#include "support/guard_skip.h"

namespace mokemoke {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::TempFolder;

constexpr uid_t victim = 64011;
constexpr uid_t other = 64012;

// Runs body() in a child as `uid`, started at once; the child's pid.
template <class Body>
pid_t start_as(uid_t uid, Body body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(60);
        if (::setgroups(0, nullptr) != 0 || ::setresgid(uid, uid, uid) != 0 || ::setresuid(uid, uid, uid) != 0)
            ::_exit(100);
        ::_exit(body());
    }
    return pid;
}

int exit_status(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

template <class Body>
int run_as(uid_t uid, Body body) {
    return exit_status(start_as(uid, body));
}

class SharedFolder : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) MM_GUARD_SKIP("two users need root to start them");
        ::chmod(dir.path().c_str(), 0755);
    }
    // A folder of `uid`'s with `mode`.
    fs::path folder_of(uid_t uid, const std::string& name, mode_t mode) {
        const fs::path path = dir / name;
        fs::create_directory(path);
        EXPECT_EQ(::chown(path.c_str(), uid, uid), 0);
        EXPECT_EQ(::chmod(path.c_str(), mode), 0);
        return path;
    }
    TempFolder dir;
};

// The victim's own link leads into a world-writable folder without the
// sticky bit, where the other user swaps his file for the victim's as fast
// as he can: no read may ever give his content.
TEST_F(SharedFolder, AFileSwappedUnderTheWalkIsNeverRead) {
    const fs::path shared = folder_of(0, "shared", 0777);
    const fs::path home = folder_of(victim, "home", 0755);
    test::write_bytes(shared / "s.ini", "victim");
    ASSERT_EQ(::chown((shared / "s.ini").c_str(), victim, victim), 0);
    test::write_bytes(shared / "evil", "other");
    ASSERT_EQ(::chown((shared / "evil").c_str(), other, other), 0);
    ASSERT_EQ(::symlink((shared / "s.ini").c_str(), (home / "s.ini").c_str()), 0);

    const pid_t swapper = start_as(other, [&] {
        const fs::path file = shared / "s.ini", keep = shared / "keep", evil = shared / "evil";
        for (;;) {
            ::rename(file.c_str(), keep.c_str());
            ::rename(evil.c_str(), file.c_str());
            ::rename(file.c_str(), evil.c_str());
            ::rename(keep.c_str(), file.c_str());
        }
        return 0;
    });
    const int status = run_as(victim, [&] {
        int read_his = 0;
        const auto until = std::chrono::steady_clock::now() + 1500ms;
        while (std::chrono::steady_clock::now() < until) {
            const auto contents = read_file(home / "s.ini");
            if (contents && contents->bytes == "other") ++read_his;
        }
        return read_his == 0 ? 0 : 1;
    });
    ::kill(swapper, SIGKILL);
    exit_status(swapper);
    EXPECT_EQ(status, 0) << "the other user's file was read through the victim's link";
}

// ".." after a link leads to the folder the link points into; a folder made
// on the way is made there, in the other user's, only if the walk allows.
TEST_F(SharedFolder, MissingFoldersAreNeverMadeInAnotherUsersFolderAfterALink) {
    const fs::path his = folder_of(other, "his", 0777);
    folder_of(other, "his/inner", 0755);
    const fs::path home = folder_of(victim, "home", 0755);
    ASSERT_EQ(::symlink((his / "inner").c_str(), (home / "l").c_str()), 0);

    EXPECT_EQ(run_as(victim, [&] { return make_missing_folders(home / "l" / ".." / "mokemoke") ? 1 : 0; }), 0);
    EXPECT_FALSE(fs::exists(his / "mokemoke"));
    // Without a link the same walk makes them all, each the victim's.
    EXPECT_EQ(run_as(victim, [&] { return make_missing_folders(home / "a" / ".." / "b" / "c") ? 0 : 1; }), 0);
    struct stat st {};
    ASSERT_EQ(::stat((home / "b" / "c").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, victim);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
}

// The other user makes the lock file first and holds it: the victim's lock
// is refused at once, saying whose it is, never waited on. Free, it is
// taken as any lock file.
TEST_F(SharedFolder, AnotherUsersLockFileIsNeverWaitedOn) {
    const fs::path shared = folder_of(0, "shared", 0777);
    const fs::path file = shared / "s.ini";
    int held[2], done[2];
    ASSERT_EQ(::pipe(held), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t holder = start_as(other, [&] {
        ::close(done[1]);
        const int fd = ::open((shared / ".s.ini.lock").c_str(), O_RDONLY | O_CREAT, 0644);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) return 1;
        (void)::write(held[1], "x", 1);
        char byte;
        (void)::read(done[0], &byte, 1);
        return 0;
    });
    ::close(held[1]);
    ::close(done[0]);
    char byte;
    ASSERT_EQ(::read(held[0], &byte, 1), 1);
    EXPECT_EQ(run_as(victim, [&] {
                  std::string why;
                  const auto before = std::chrono::steady_clock::now();
                  if (lock_file(file, &why, 10s)) return 1;
                  if (std::chrono::steady_clock::now() - before > 2s) return 2;
                  return why.starts_with("its lock file .s.ini.lock is held by another user (") ? 0 : 3;
              }),
              0);
    ::close(done[1]);
    EXPECT_EQ(exit_status(holder), 0);
    EXPECT_EQ(run_as(victim, [&] { return lock_file(file, nullptr, 10s) ? 0 : 1; }), 0);
    ::close(held[0]);
}

}  // namespace
}  // namespace mokemoke

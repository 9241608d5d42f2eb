/*
 * Exercises a file lock with one holder at a time, along with the functions that choose its path
 * and probe whether it is held. Locks compete within one process and across a fork, and a killed
 * holder must leave nothing locked. Tests that let the path be chosen steer it through
 * XDG_RUNTIME_DIR, XDG_CACHE_HOME and HOME, then vary modes, owners and symlinks to see which
 * folder is accepted, passed over or refused. Destructors undo the folders and variables, so a
 * failed assertion, which returns early, still cleans up.
 */
#include "linux/desktop/instance_lock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mokemoke::qt {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "mm-lock-XXXXXX").string();
        // mkdtemp replaces the X characters inside the buffer, so pattern holds the real name only
        // after this call.
        const char* made = ::mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr);
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Sets an environment variable for one test and restores it afterwards.
class ScopedEnvironment {
public:
    // A nullopt value unsets the variable, which differs from setting it to an empty string. The
    // old value is copied before the change because setenv may invalidate the pointer from getenv.
    ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~ScopedEnvironment() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

mode_t mode_of(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

TEST(InstanceLock, TwoLocksInOneProcessExcludeEachOther) {
    TempFolder folder;
    const fs::path file = folder.path() / "saver.lock";
    EXPECT_FALSE(saver_instance_running(file)) << "no file yet";

    InstanceLock first(file);
    // Two objects on one path must compete even inside one process. A lock owned by the process as
    // a whole, such as a classic fcntl record lock, would let the second one in.
    InstanceLock second(file);
    ASSERT_TRUE(first.acquire());
    EXPECT_TRUE(first.held());
    EXPECT_TRUE(first.acquire()) << "taking a held lock again keeps it";
    EXPECT_FALSE(second.acquire());
    EXPECT_FALSE(second.held());
    EXPECT_TRUE(saver_instance_running(file));
    EXPECT_TRUE(saver_instance_running(file)) << "the test itself keeps nothing";

    first.release();
    EXPECT_FALSE(first.held());
    EXPECT_FALSE(saver_instance_running(file));
    ASSERT_TRUE(second.acquire());
    EXPECT_TRUE(saver_instance_running(file));

    // Moving hands the lock over; destroying the holder drops it.
    {
        InstanceLock moved = std::move(second);
        EXPECT_TRUE(moved.held());
        EXPECT_FALSE(second.held());
        EXPECT_TRUE(saver_instance_running(file));
    }
    // second is still alive here, so this also shows that the moved-from object kept no hold.
    EXPECT_FALSE(saver_instance_running(file));
}

TEST(InstanceLock, AForkedHolderIsSeenAndAKilledOneLeavesNoStaleLock) {
    TempFolder folder;
    const fs::path file = folder.path() / "saver.lock";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        InstanceLock lock(file);
        const char answer = lock.acquire() ? 'y' : 'n';
        if (::write(ready[1], &answer, 1) != 1) ::_exit(3);
        // pause returns after a handled signal, hence the loop: the child must hold the lock until
        // it is killed.
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char answer = 0;
    // Blocks until the child has tried the lock. The parent closed its own write end, so a child
    // that dies early gives end of file and 0 here instead of a hang.
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(answer, 'y');

    EXPECT_TRUE(saver_instance_running(file));
    InstanceLock mine(file);
    EXPECT_FALSE(mine.acquire());

    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    // kill only sends the signal. Waiting for the child to end makes sure its descriptors are
    // closed before the lock is probed again.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    EXPECT_TRUE(fs::exists(file)) << "the file stays, only the lock goes";
    EXPECT_FALSE(saver_instance_running(file));
    EXPECT_TRUE(mine.acquire());
}

TEST(InstanceLock, RefusesALockFileThatIsASymlink) {
    TempFolder folder;
    const fs::path target = folder.path() / "elsewhere";
    const fs::path file = folder.path() / "saver.lock";
    // The link dangles, so an open that followed it with creation allowed would make the target
    // appear.
    fs::create_symlink(target, file);
    InstanceLock lock(file);
    EXPECT_FALSE(lock.acquire());
    EXPECT_FALSE(fs::exists(target)) << "the link must not be followed to create a file";
}

TEST(InstanceLock, LivesInAPrivateFolderOfTheRuntimeDirectory) {
    TempFolder runtime;
    ASSERT_EQ(::chmod(runtime.path().c_str(), 0700), 0);
    ScopedEnvironment environment("XDG_RUNTIME_DIR", runtime.path().string());

    const auto path = instance_lock_path();
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, runtime.path() / "mokemoke" / "saver.lock");
    EXPECT_EQ(mode_of(runtime.path() / "mokemoke"), 0700u);

    InstanceLock lock;
    ASSERT_TRUE(lock.acquire());
    EXPECT_TRUE(saver_instance_running());
    EXPECT_EQ(mode_of(*path) & 077, 0u);
    lock.release();
    EXPECT_FALSE(saver_instance_running());

}

TEST(InstanceLock, ARuntimeFolderThatIsNotPrivatelyOursIsPassedOver) {
    TempFolder runtime, cache;
    ASSERT_EQ(::chmod(runtime.path().c_str(), 0700), 0);
    ScopedEnvironment environment("XDG_RUNTIME_DIR", runtime.path().string());
    ScopedEnvironment cache_variable("XDG_CACHE_HOME", cache.path().string());
    const fs::path ours = runtime.path() / "mokemoke";
    const fs::path real = runtime.path() / "real";
    ASSERT_TRUE(fs::create_directory(real));
    ASSERT_EQ(::chmod(real.c_str(), 0700), 0);

    // True needs a path outside ours; an empty result counts as failure, because the cache folder
    // is there to fall back on. The path is worked out anew on each call, so it reflects the
    // folder's present state.
    const auto passed_over = [&] {
        const auto path = instance_lock_path();
        return path && path->parent_path() != ours;
    };
    ASSERT_TRUE(fs::create_directory(ours));
    ASSERT_EQ(::chmod(ours.c_str(), 0755), 0);
    EXPECT_TRUE(passed_over()) << "open to others";
    if (::geteuid() == 0) {
        // Changing the owner needs root. The mode goes back to 0700 first, so ownership is the one
        // remaining reason to refuse.
        ASSERT_EQ(::chmod(ours.c_str(), 0700), 0);
        ASSERT_EQ(::chown(ours.c_str(), 65534, 65534), 0);
        EXPECT_TRUE(passed_over()) << "owned by another user";
    }
    fs::remove(ours);
    fs::create_directory_symlink(real, ours);
    EXPECT_TRUE(passed_over()) << "a symlink";
    fs::remove(ours);
    ASSERT_EQ(::chmod(runtime.path().c_str(), 0770), 0);
    EXPECT_TRUE(passed_over()) << "the runtime folder itself is open to the group";
    EXPECT_FALSE(fs::exists(ours)) << "nothing is made in a runtime folder that is passed over";
}

// Held elsewhere and unusable are different answers: the saver window yields
// to the first, and goes ahead without a lock on the second.
TEST(InstanceLock, WithoutASafeFileItIsUnusableRatherThanHeldElsewhere) {
    InstanceLock none{std::nullopt};
    // acquire() gives false both here and for a lock held elsewhere; usable() tells the two apart.
    EXPECT_FALSE(none.usable());
    EXPECT_FALSE(none.acquire());

    TempFolder folder;
    InstanceLock holder(folder.path() / "saver.lock"), other(folder.path() / "saver.lock");
    ASSERT_TRUE(holder.acquire());
    EXPECT_FALSE(other.acquire());
    EXPECT_TRUE(other.usable()) << "a lock held by another is still a usable lock";
}

// Without a usable runtime folder the lock lives in the user's own cache
// folder, which no other user can take first (as they can a name in /tmp).
TEST(InstanceLock, FallsBackToThePrivateFolderInTheUsersCache) {
    TempFolder home;
    ScopedEnvironment home_variable("HOME", home.path().string());
    const fs::path xdg_cache = home.path() / "xdg-cache";
    for (const auto& runtime : {std::optional<std::string>(), std::optional<std::string>("relative/dir"),
                                std::optional<std::string>("/nonexistent/run")}) {
        ScopedEnvironment environment("XDG_RUNTIME_DIR", runtime);
        struct Case {
            std::optional<std::string> cache_variable;
            fs::path folder;
        };
        // A relative XDG_CACHE_HOME counts as unset: relative/cache leads to .cache under HOME.
        const Case cases[] = {
            {xdg_cache.string(), xdg_cache / "mokemoke"},
            {std::nullopt, home.path() / ".cache" / "mokemoke"},
            {std::string("relative/cache"), home.path() / ".cache" / "mokemoke"},
        };
        // The folders are made on the first round, with the runtime variable unset; the later
        // rounds must accept them as they stand.
        for (const Case& c : cases) {
            SCOPED_TRACE(runtime.value_or("(unset)") + " / " + c.cache_variable.value_or("(unset)"));
            ScopedEnvironment cache("XDG_CACHE_HOME", c.cache_variable);
            const auto path = instance_lock_path();
            ASSERT_TRUE(path);
            EXPECT_EQ(*path, c.folder / "saver.lock");
            EXPECT_EQ(mode_of(c.folder), 0700u);
            EXPECT_EQ(mode_of(c.folder.parent_path()), 0700u) << "a missing cache folder is made private";
        }
    }
}

TEST(InstanceLock, ACacheFolderThatIsNotPrivatelyOursGivesNoLock) {
    TempFolder home;
    ScopedEnvironment runtime("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnvironment cache("XDG_CACHE_HOME", home.path().string());
    const fs::path ours = home.path() / "mokemoke";
    ASSERT_TRUE(fs::create_directory(ours));
    ASSERT_EQ(::chmod(ours.c_str(), 0755), 0);
    // HOME is left alone here, yet the result must be empty: a refused XDG_CACHE_HOME does not
    // lead on to .cache under HOME.
    EXPECT_FALSE(instance_lock_path()) << "open to others";
    EXPECT_FALSE(InstanceLock().usable());
    fs::remove(ours);
    // The link leads to a folder of mode 0700, so its being a link is the reason for refusal.
    fs::create_directory_symlink(home.path(), ours);
    EXPECT_FALSE(instance_lock_path()) << "a symlink";
}

}  // namespace
}  // namespace mokemoke::qt

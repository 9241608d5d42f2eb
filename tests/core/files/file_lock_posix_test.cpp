// The lock of a file among processes, on POSIX systems: a holder that keeps
// it, the lock file's mode, and what stands in its place.
#include "core/files/file_lock.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>

#include "support/processes_posix.h"
#include "support/temp_folder.h"

namespace mokemoke {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::TempFolder;
using test::exit_status;
using test::start_together;

// Checks that lock_file keeps processes apart through a lock file beside the real one, named with
// a dot in front and .lock behind, and that it gives the reason when it fails. The first test lets
// a child hold the lock and uses a pipe to learn when it has it; the second looks at the mode of
// the lock file and then puts other things in its place.
TEST(FileLock, WaitsForItsHolderOnlyAsLongAsItMay) {
    TempFolder dir;
    const fs::path path = dir / "a.ini";
    int held[2], go[2];
    ASSERT_EQ(::pipe(held), 0);
    ASSERT_EQ(::pipe(go), 0);
    const auto holder = start_together(1, go, [&](int) {
        // The lock lives in this optional, so the child keeps it until it returns, about 400 ms
        // after sending its byte.
        const auto lock = lock_file(path);
        if (!lock) return 1;
        (void)::write(held[1], "x", 1);
        ::usleep(400'000);
        return 0;
    });
    ::close(go[0]);
    ::close(go[1]);
    char byte;
    // Blocks until the byte arrives, so the child surely has the lock before the parent tries for
    // it.
    ASSERT_EQ(::read(held[0], &byte, 1), 1);
    std::string why;
    // 50 ms run out long before the holder's 400, so this attempt has to give up.
    EXPECT_FALSE(lock_file(path, &why, 50ms).has_value());
    EXPECT_NE(why.find("another program is saving this file"), std::string::npos) << why;
    const auto before = std::chrono::steady_clock::now();
    EXPECT_TRUE(lock_file(path, &why, 10s).has_value()) << why;
    // About 350 ms of the holder's time are left at this point; asking for 100 leaves room for a
    // slow machine.
    EXPECT_GT(std::chrono::steady_clock::now() - before, 100ms) << "the holder's lock was not waited for";
    EXPECT_EQ(exit_status(holder.front()), 0);
    ::close(held[0]);
    ::close(held[1]);
    EXPECT_FALSE(fs::exists(path)) << "locking makes no file of its own name";
}

TEST(FileLock, TheLockFileTakesTheFilesPermissionsAndMustBeARegularFile) {
    TempFolder dir;
    test::write_bytes(dir / "shared.ini", "x");
    ::chmod((dir / "shared.ini").c_str(), 0664);
    ASSERT_TRUE(lock_file(dir / "shared.ini").has_value());
    struct stat st {};
    ASSERT_EQ(::stat((dir / ".shared.ini.lock").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0664u) << "whoever may change the file may lock it";

    // Whatever stands in its place is said as what it is, not as the
    // system's error of opening it.
    test::write_bytes(dir / "target", "x");
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / ".fifo.ini.lock").c_str(), 0644), 0);
    // Both links lead to things that exist, so the answer "is a link" comes only from looking at
    // the name itself and not at its target.
    fs::create_symlink(dir / "target", dir / ".link.ini.lock");
    fs::create_symlink(dir / "folder", dir / ".folderlink.ini.lock");
    fs::create_directory(dir / ".folder.ini.lock");
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socket_path = (dir / ".socket.ini.lock").string();
    ASSERT_LT(socket_path.size(), sizeof address.sun_path);
    // The extra byte is the closing zero, for which the check above has left room.
    std::memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);
    ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const struct {
        const char* file;
        const char* said;
    } cases[] = {
        {"fifo.ini", "its lock file .fifo.ini.lock is not a regular file"},
        {"socket.ini", "its lock file .socket.ini.lock is not a regular file"},
        {"link.ini", "its lock file .link.ini.lock is a link"},
        {"folderlink.ini", "its lock file .folderlink.ini.lock is a link"},
        {"folder.ini", "its lock file .folder.ini.lock is a folder"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(lock_file(dir / c.file, &why, 50ms).has_value()) << c.file;
        // The whole text is compared, so each case has to name its own lock file and the right
        // kind of thing.
        EXPECT_EQ(why, c.said);
    }
    ::close(socket);
}

}  // namespace
}  // namespace mokemoke

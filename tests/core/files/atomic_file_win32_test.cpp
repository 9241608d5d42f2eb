// What only Windows can get wrong in reading and replacing the settings
// file: names outside the system's code page, other programs holding the
// file open, the read-only attribute, pipes and folders under the name,
// the temporary files of killed saves.
#include "core/files/atomic_file.h"

#include <windows.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/files/utf8_path.h"
#include "support/temp_folder.h"

namespace mokemoke {
namespace {

namespace fs = std::filesystem;
using test::folder_listing;
using test::read_bytes;
using test::TempFolder;
using test::write_bytes;

// The names in a folder as Windows itself lists them, in UTF-16.
std::vector<std::wstring> wide_listing(const fs::path& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW((folder / L"*").c_str(), &entry);
    // A failed search gives an empty list, which no expected listing here equals.
    if (search == INVALID_HANDLE_VALUE) return names;
    // FindFirstFileW has already filled `entry` with the first name, so the body has to run before
    // FindNextFileW overwrites it.
    do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return names;
}

// Plays another program that has the file open, with the sharing the test chooses, for as long as
// the object lives. The constructor does not throw when the open fails, so a test has to ask
// valid() first. Copies are ruled out because two owners would close the same handle twice.
class OpenHandle {
public:
    OpenHandle(const fs::path& path, DWORD share)
        : h_(CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~OpenHandle() {
        if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    }
    OpenHandle(const OpenHandle&) = delete;
    OpenHandle& operator=(const OpenHandle&) = delete;
    bool valid() const { return h_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE h_;
};

TEST(FilesOnWindows, TheJapaneseNameIsWrittenAndReadAsItselfWhateverTheCodePage) {
    // scripts/test-windows runs this with the Western code page 1252, which
    // cannot hold the name: only the wide calls can.
    const TempFolder dir;
    const fs::path file = dir / utf8_path("もけもけ光線.ini");
    ASSERT_TRUE(replace_file(file, "[RayStyle]\r\n")) << std::strerror(errno);
    // The first save creates the file, this one replaces it, so both ways are tried with the name.
    ASSERT_TRUE(replace_file(file, "[RayStyle]\r\nspeed=50\r\n")) << std::strerror(errno);
    // The names are compared in UTF-16, as a listing converted to the code page could not show
    // these characters.
    EXPECT_EQ(wide_listing(dir.path()), std::vector<std::wstring>{L"もけもけ光線.ini"});
    const auto back = read_file(file);
    ASSERT_TRUE(back && back->exists);
    EXPECT_EQ(back->bytes, "[RayStyle]\r\nspeed=50\r\n");
    // A missing file with such a name has to be told as missing too, not as unreadable.
    EXPECT_FALSE(read_file(dir / utf8_path("無い.ini"))->exists);
}

TEST(FilesOnWindows, ASaveWaitsForAReaderThatLetsGoSoon) {
    // Windows will not replace a file while someone has it open, even one
    // that shares it for deletion, as our own reads do.
    const TempFolder dir;
    const fs::path file = dir / "settings.ini";
    write_bytes(file, "old");
    // Held by pointer so that the thread below can close the handle at a moment of its own
    // choosing.
    auto reader = std::make_unique<OpenHandle>(file, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    ASSERT_TRUE(reader->valid());
    // The handle closes after about 200 ms, while the main thread is inside replace_file. A save
    // that gave up at the first refusal would return false.
    std::thread let_go([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        reader.reset();
    });
    EXPECT_TRUE(replace_file(file, "new")) << std::strerror(errno);
    // Joined before the checks, and before `reader` goes out of scope; a std::thread destroyed
    // while still joinable would end the program.
    let_go.join();
    EXPECT_EQ(read_bytes(file), "new");
    EXPECT_EQ(folder_listing(dir.path()), std::vector<std::string>{"settings.ini"});
}

TEST(FilesOnWindows, AFileHeldWithoutSharingFailsTheSaveAndStaysAsItWas) {
    const TempFolder dir;
    const fs::path file = dir / "settings.ini";
    write_bytes(file, "old");
    {
        // Sharing for reading alone forbids others to write, rename or delete the file until the
        // handle closes. That happens at the end of the braces, so the checks after them see a
        // file nobody holds.
        const OpenHandle holder(file, FILE_SHARE_READ);
        ASSERT_TRUE(holder.valid());
        // Cleared first, so that a value other than 0 afterwards comes from the failed save.
        errno = 0;
        EXPECT_FALSE(replace_file(file, "new"));
        EXPECT_NE(errno, 0);
    }
    EXPECT_EQ(read_bytes(file), "old");
    EXPECT_EQ(folder_listing(dir.path()), std::vector<std::string>{"settings.ini"});
}

TEST(FilesOnWindows, AFileMarkedReadOnlyIsNotReplaced) {
    const TempFolder dir;
    const fs::path file = dir / "settings.ini";
    write_bytes(file, "old");
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(replace_file(file, "new"));
    EXPECT_EQ(read_bytes(file), "old");
    EXPECT_EQ(folder_listing(dir.path()), std::vector<std::string>{"settings.ini"});
    // Windows does not delete a file marked read-only, so the mark is taken off again to let the
    // folder be cleared.
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(FilesOnWindows, APipeOrAFolderUnderTheNameIsRefusedWithoutWaiting) {
    const TempFolder dir;
    fs::create_directory(dir / "folder");
    std::string why;
    EXPECT_FALSE(read_file(dir / "folder", &why));
    EXPECT_EQ(why, "it is a folder");
    errno = 0;
    EXPECT_FALSE(replace_file(dir / "folder", "x"));
    EXPECT_EQ(errno, EISDIR);

    // A pipe with no writer would block a plain read for ever.
    const std::wstring name = L"\\\\.\\pipe\\mokemoke-test-" + std::to_wstring(GetCurrentProcessId());
    // The process id in the name keeps test runs at the same time from meeting on one pipe. This
    // end only writes and never does, so a reader that opened the pipe and asked for bytes would
    // go on waiting.
    const HANDLE pipe = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 0, 0, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(read_file(fs::path(name), &why));
    EXPECT_EQ(why, "it is not a regular file");
    CloseHandle(pipe);
}

TEST(FilesOnWindows, OnlyTheOldTemporaryFilesOfKilledSavesAreRemoved) {
    const TempFolder dir;
    const fs::path file = dir / "settings.ini";
    write_bytes(file, "old");
    // abc123 and def456 have the six characters of a temporary name, notours has seven. Of the two
    // that fit, only the first is made old below.
    write_bytes(dir / ".settings.ini.abc123", "left by a killed save an hour ago");
    write_bytes(dir / ".settings.ini.def456", "a save writing now");
    write_bytes(dir / ".settings.ini.notours", "another name");
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // A FILETIME counts steps of 100 ns in two halves of 32 bits. Joined into one number, it can
    // lose an hour, 3600 × 10,000,000 = 36,000,000,000 steps, which is more than the low half
    // holds.
    ULARGE_INTEGER hour_ago{{now.dwLowDateTime, now.dwHighDateTime}};
    hour_ago.QuadPart -= 3600ull * 10'000'000ull;
    const FILETIME old_time{hour_ago.LowPart, hour_ago.HighPart};
    // The right to write attributes is enough to set the times. The handle is closed before the
    // save, since one that shares nothing would keep the file from being deleted.
    const HANDLE stale = CreateFileW((dir / ".settings.ini.abc123").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(stale, INVALID_HANDLE_VALUE);
    // Only the time of the last write is moved back; the null pointers leave creation and last
    // access as they are.
    ASSERT_TRUE(SetFileTime(stale, nullptr, nullptr, &old_time));
    CloseHandle(stale);

    ASSERT_TRUE(replace_file(file, "new")) << std::strerror(errno);
    EXPECT_EQ(folder_listing(dir.path()),
              (std::vector<std::string>{".settings.ini.def456", ".settings.ini.notours", "settings.ini"}));
}

}  // namespace
}  // namespace mokemoke

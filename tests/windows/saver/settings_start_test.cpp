// Where mokemoke.scr keeps its settings, seen from outside as a user would:
// in a system folder never beside itself (even where it could write there)
// but in %APPDATA%, seeded from %ProgramData%; a file that cannot be made is
// said, and /x then fails.
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/files/utf8_path.h"
#include "support/temp_folder.h"
#include "windows/saver/scr_process.h"

namespace mokemoke::win32 {
namespace {

namespace fs = std::filesystem;

constexpr const wchar_t* scr = L"" MM_SCR_PROGRAM;
const fs::path ini_name = utf8_path("もけもけ光線.ini");
const fs::path lock_name = utf8_path(".もけもけ光線.ini.lock");

fs::path known_folder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    fs::path folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path))) folder = path;
    CoTaskMemFree(path);
    return folder;
}

test::Finished run(const fs::path& program, const std::wstring& arguments) {
    test::ScrProcess process(L"\"" + program.wstring() + L"\" " + arguments, program.parent_path().wstring());
    return process.finish();
}

// A file or folder of this prefix's that a test replaces, put back as it was.
class KeptAside {
public:
    explicit KeptAside(fs::path path) : path_(std::move(path)), aside_(path_.wstring() + L".kept") {
        std::error_code ec;
        fs::rename(path_, aside_, ec);
        kept_ = !ec;
    }
    ~KeptAside() {
        std::error_code ec;
        fs::remove_all(path_, ec);
        if (kept_) fs::rename(aside_, path_, ec);
    }

private:
    fs::path path_, aside_;
    bool kept_ = false;
};

// In System32, the .scr a process that may write there runs (an elevated
// one, or any under Wine), the settings go to the user's own file, which
// starts as the administrator's default set, and nothing is left beside it.
TEST(ScrSettings, InSystem32TheUsersOwnFileStartsFromProgramData) {
    wchar_t system32[MAX_PATH] = {};
    ASSERT_GT(GetSystemDirectoryW(system32, MAX_PATH), 0u);
    const fs::path installed = fs::path(system32) / L"mokemoke-settings-test.scr";
    ASSERT_TRUE(fs::copy_file(scr, installed, fs::copy_options::overwrite_existing));
    const fs::path own = known_folder(FOLDERID_RoamingAppData) / L"mokemoke" / ini_name;
    const fs::path default_set = known_folder(FOLDERID_ProgramData) / L"mokemoke" / ini_name;
    ASSERT_FALSE(own.empty() || default_set.empty());
    const KeptAside own_kept(own), default_kept(default_set);

    // A whole file, as a first run writes it, and a preset of the administrator's.
    mokemoke::test::TempFolder portable;
    fs::copy_file(scr, portable / L"mokemoke.scr");
    ASSERT_EQ(run(portable / L"mokemoke.scr", L"/x").status, 0u);
    const std::string seed = mokemoke::test::read_bytes(portable / ini_name) + "[office]\r\nINDEX=1\r\n";
    fs::create_directories(default_set.parent_path());
    mokemoke::test::write_bytes(default_set, seed);

    const test::Finished done = run(installed, L"/x");
    EXPECT_EQ(done.status, 0u) << done.errors;
    EXPECT_EQ(mokemoke::test::read_bytes(own), seed);
    std::error_code ec;
    EXPECT_FALSE(fs::exists(fs::path(system32) / ini_name, ec));
    EXPECT_FALSE(fs::exists(fs::path(system32) / lock_name, ec));
    fs::remove(installed, ec);
}

// Where the file cannot be made, the run says so and /x ends with status 1.
TEST(ScrSettings, AFileThatCannotBeMadeIsSaidAndSlashXFails) {
    mokemoke::test::TempFolder folder;
    // Beside a portable copy whose lock is a folder.
    const fs::path portable = folder / L"portable" / L"mokemoke.scr";
    fs::create_directories(portable.parent_path() / lock_name);
    fs::copy_file(scr, portable);
    // In %APPDATA%, for a copy in System32, with the same lock.
    wchar_t system32[MAX_PATH] = {};
    ASSERT_GT(GetSystemDirectoryW(system32, MAX_PATH), 0u);
    const fs::path installed = fs::path(system32) / L"mokemoke-unmade-test.scr";
    ASSERT_TRUE(fs::copy_file(scr, installed, fs::copy_options::overwrite_existing));
    const fs::path own_folder = known_folder(FOLDERID_RoamingAppData) / L"mokemoke";
    ASSERT_FALSE(own_folder.empty());
    const KeptAside kept(own_folder);
    fs::create_directories(own_folder / lock_name);

    const struct {
        const char* what;
        fs::path program;
        fs::path file;
    } cases[] = {
        {"the lock is a folder", portable, portable.parent_path() / ini_name},
        {"the lock in %APPDATA% is a folder", installed, own_folder / ini_name},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const test::Finished done = run(c.program, L"/x");
        EXPECT_EQ(done.status, 1u);
        EXPECT_NE(done.errors.find("mokemoke: the settings file " + utf8_text(c.file) + " cannot be created"),
                  std::string::npos)
            << done.errors;
        std::error_code ec;
        EXPECT_FALSE(fs::exists(c.file, ec));
    }
    std::error_code ec;
    fs::remove(installed, ec);
}

}  // namespace
}  // namespace mokemoke::win32

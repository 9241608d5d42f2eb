// Where the settings live on Windows: beside the program when its folder
// can be written and is no system folder, else %APPDATA%\mokemoke, and
// Japanese folder names made through the wide calls.
#include "core/settings/settings_location.h"

#include <windows.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "core/files/config_folder.h"
#include "core/files/program_path.h"
#include "core/files/utf8_path.h"
#include "support/temp_folder.h"

namespace mokemoke {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;
using test::write_bytes;

TEST(SettingsLocationOnWindows, AProgramFolderThatCannotBeWrittenSendsTheFileToAppData) {
    const auto app_data = user_config_folder();
    ASSERT_TRUE(app_data);
    // Windows' own answer, through another door: the environment it sets.
    const wchar_t* environment = _wgetenv(L"APPDATA");
    ASSERT_NE(environment, nullptr);
    EXPECT_TRUE(fs::equivalent(*app_data, fs::path(environment)));

    const fs::path system_folder = L"C:\\Windows\\System32";
    // The administrator's default set lies in the machine's program data.
    const auto default_set = default_set_file(system_config_folders());
    ASSERT_TRUE(default_set);
    EXPECT_EQ(default_set->filename(), fs::path(L"もけもけ光線.ini"));
    if (const wchar_t* program_data = _wgetenv(L"ProgramData")) {
        EXPECT_TRUE(fs::equivalent(default_set->parent_path().parent_path(), fs::path(program_data)));
    }
    const SettingsLocation location = choose_settings_location(system_folder, false, app_data, default_set);
    EXPECT_EQ(location.file, *app_data / L"mokemoke" / L"もけもけ光線.ini");
    EXPECT_TRUE(location.per_user);
    EXPECT_EQ(location.seed, *default_set);
}

TEST(SettingsLocationOnWindows, TheProgramFolderIsTheRunningFilesAndCanBeWritten) {
    const auto folder = program_folder();
    ASSERT_TRUE(folder);
    EXPECT_TRUE(fs::exists(*folder / L"settings_tests.exe"));
    EXPECT_TRUE(folder_writable(*folder));
    // A portable copy keeps its settings with it.
    EXPECT_EQ(settings_location().file, *folder / L"もけもけ光線.ini");
}

// What is installed in Windows' folders or in Program Files is everyone's:
// never a settings file beside it, even where the process may write.
TEST(SettingsLocationOnWindows, TheWindowsAndProgramFilesFoldersAreSystemFolders) {
    wchar_t system32[MAX_PATH] = {};
    ASSERT_GT(GetSystemDirectoryW(system32, MAX_PATH), 0u);
    const fs::path system = system32;
    std::wstring upper = system.wstring();
    CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
    const wchar_t* program_files = _wgetenv(L"ProgramFiles");
    ASSERT_NE(program_files, nullptr);
    const TempFolder dir;
    const struct {
        fs::path folder;
        bool system;
    } cases[] = {
        {system, true},
        {upper, true},
        {system / L"", true},
        {system.parent_path(), true},
        {system / L"drivers" / L"etc", true},
        {fs::path(program_files) / L"mokemoke", true},
        // Beside them, sharing the start of the name only.
        {fs::path(system.parent_path().wstring() + L"-portable"), false},
        {dir.path(), false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_system_folder(c.folder), c.system) << c.folder.string();
}

TEST(SettingsLocationOnWindows, FolderWritableLeavesNothingBehindAndRefusesWhatIsNoFolder) {
    const TempFolder dir;
    write_bytes(dir / "file", "x");
    EXPECT_TRUE(folder_writable(dir.path()));
    EXPECT_FALSE(folder_writable(dir / "file"));
    EXPECT_FALSE(folder_writable(dir / "missing"));
    EXPECT_EQ(test::folder_listing(dir.path()), std::vector<std::string>{"file"});
}

TEST(SettingsLocationOnWindows, MissingFoldersWithJapaneseNamesAreMadeAndTheSeedCopied) {
    const TempFolder dir;
    const fs::path own = dir / utf8_path("ユーザー") / utf8_path("設定") / L"mokemoke" / utf8_path(settings_file_name);
    const fs::path beside = dir / utf8_path(settings_file_name);
    write_bytes(beside, "[RayStyle]\r\n");
    ASSERT_TRUE(prepare_settings_file({own, true, beside}));
    EXPECT_EQ(test::read_bytes(own), "[RayStyle]\r\n");
    EXPECT_EQ(test::folder_listing(own.parent_path()), std::vector<std::string>{settings_file_name});
    // A drive's root and existing folders on the way are no failure.
    EXPECT_TRUE(make_missing_folders(own.parent_path()));
}

}  // namespace
}  // namespace mokemoke

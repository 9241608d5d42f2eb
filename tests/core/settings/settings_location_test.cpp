/*
 * Checks which settings file is chosen for given folders, then what happens on disk when that
 * choice is prepared and read. The choice is a SettingsLocation of a file, a per-user flag and an
 * optional seed. prepare_settings_file turns it into folders and a copied seed, and
 * settings_file_to_read picks between the file and the seed. The disk tests build their paths
 * under a TempFolder, so they touch no real home or system folder.
 */
#include "core/settings/settings_location.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/files/utf8_path.h"
#include "support/temp_folder.h"

namespace mokemoke {
namespace {

namespace fs = std::filesystem;
using test::read_bytes;
using test::TempFolder;
using test::write_bytes;

TEST(SettingsLocation, BesideAPortableProgramElsePerUserSeededFromTheDefaultSet) {
    const fs::path program = "/opt/mm", config = "/home/u/.config";
    const fs::path name = utf8_path(settings_file_name);
    const fs::path beside = program / name;
    const fs::path own = config / "mokemoke" / name;
    const fs::path default_set = fs::path("/etc/xdg/mokemoke") / name;
    struct Case {
        const char* name;
        std::optional<fs::path> program;
        bool beside_allowed;
        std::optional<fs::path> config;
        std::optional<fs::path> default_set;
        SettingsLocation expected;
    };
    // The allowed place beside the program wins even when a config folder is known, and it drops
    // the seed. Otherwise the config folder is used. Without one the file falls back beside the
    // program although that was not allowed, and with no program either, to the bare name, a
    // relative path.
    const Case cases[] = {
        {"portable copy", program, true, config, default_set, {beside, false, std::nullopt}},
        {"portable copy, no home", program, true, std::nullopt, default_set, {beside, false, std::nullopt}},
        {"shared install", program, false, config, default_set, {own, true, default_set}},
        {"shared install, no system folders", program, false, config, std::nullopt, {own, true, std::nullopt}},
        {"program file unknown", std::nullopt, false, config, default_set, {own, true, default_set}},
        {"shared install, no home", program, false, std::nullopt, default_set, {beside, false, std::nullopt}},
        {"nothing known", std::nullopt, false, std::nullopt, std::nullopt, {name, false, std::nullopt}},
        // The user's own folder named among the system's: no copy onto itself.
        {"own folder among the system's", program, false, config, config / "mokemoke/." / name,
         {own, true, std::nullopt}},
    };
    for (const Case& c : cases) {
        const SettingsLocation got = choose_settings_location(c.program, c.beside_allowed, c.config, c.default_set);
        EXPECT_EQ(got.file, c.expected.file) << c.name;
        EXPECT_EQ(got.per_user, c.expected.per_user) << c.name;
        EXPECT_EQ(got.seed, c.expected.seed) << c.name;
    }
}

TEST(DefaultSetFile, TheFirstSystemFolderThatHoldsOneElseTheFirst) {
    TempFolder dir;
    const fs::path a = dir / "a", b = dir / "b", name = utf8_path(settings_file_name);
    EXPECT_EQ(default_set_file({}), std::nullopt);
    // Neither folder exists yet, so a returned path is no proof that a file is there.
    EXPECT_EQ(default_set_file({a, b}), a / "mokemoke" / name);
    fs::create_directories(b / "mokemoke");
    write_bytes(b / "mokemoke" / name, "x");
    EXPECT_EQ(default_set_file({a, b}), b / "mokemoke" / name);
}

// SetUp makes the seed's folder but neither the seed nor anything under home, so a test that wants
// a seed writes it, and own()'s parents must come from prepare_settings_file.
class PrepareSettingsFile : public testing::Test {
protected:
    TempFolder dir;
    fs::path beside() const { return dir / "program" / utf8_path(settings_file_name); }
    fs::path seed() const { return dir / "etc" / "xdg" / "mokemoke" / utf8_path(settings_file_name); }
    fs::path own() const { return dir / "home" / ".config" / "mokemoke" / utf8_path(settings_file_name); }
    SettingsLocation location() const { return {own(), true, seed()}; }
    void SetUp() override {
        fs::create_directories(dir / "program");
        fs::create_directories(seed().parent_path());
    }
};

TEST_F(PrepareSettingsFile, FirstUseCopiesTheDefaultSetIntoNewFolders) {
    // The bytes after [RayStyle] are code page 932 and not valid UTF-8, and the lines end in CRLF,
    // so a copy that re-encoded text or changed line ends would fail the comparison. The local
    // name hides the method, hence this->seed().
    const std::string seed = "[PRESET]\r\nINDEX=0\r\n[RayStyle]\r\n\x91\xAC\x93x=50\r\n";
    write_bytes(this->seed(), seed);
    ASSERT_TRUE(prepare_settings_file(location()));
    EXPECT_EQ(read_bytes(own()), seed);

    // Later uses keep the user's own file, whatever the default set becomes.
    write_bytes(own(), "mine");
    write_bytes(this->seed(), "changed by the administrator");
    ASSERT_TRUE(prepare_settings_file(location()));
    EXPECT_EQ(read_bytes(own()), "mine");
}

TEST_F(PrepareSettingsFile, WithoutAUsableSeedOnlyTheFolderIsMade) {
    // A missing seed is no error: the call succeeds and leaves no empty file behind.
    ASSERT_TRUE(prepare_settings_file(location()));
    EXPECT_TRUE(fs::is_directory(own().parent_path()));
    EXPECT_FALSE(fs::exists(own()));

}

TEST_F(PrepareSettingsFile, AFileBesideTheProgramNeedsNothingAndAFolderThatCannotBeMadeFails) {
    EXPECT_TRUE(prepare_settings_file({beside(), false, std::nullopt}));
    EXPECT_FALSE(fs::exists(beside()));
    // A plain file called home stops .config from being created beneath it, even for root.
    write_bytes(dir / "home", "a file where the home folder should be");
    EXPECT_FALSE(prepare_settings_file(location()));
}

TEST_F(PrepareSettingsFile, AReaderReadsTheSeedUntilTheUserHasAFile) {
    EXPECT_EQ(settings_file_to_read(location()), own());  // nothing anywhere: the user's file
    write_bytes(seed(), "seed");
    EXPECT_EQ(settings_file_to_read(location()), seed());
    // The copy made here is what turns the answer from the seed to the user's file.
    ASSERT_TRUE(prepare_settings_file(location()));
    EXPECT_EQ(settings_file_to_read(location()), own());
    EXPECT_EQ(settings_file_to_read({beside(), false, std::nullopt}), beside());
}

}  // namespace
}  // namespace mokemoke

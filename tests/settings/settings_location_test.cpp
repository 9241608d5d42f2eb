/*
 * Checks where the settings file lives and how it gets there. choose_settings_location is tested
 * as a plain decision over made-up paths, and its result, a SettingsLocation, is what
 * prepare_settings_file and settings_file_to_read take. Those two run on real folders through a
 * fixture that lays out a program folder and a home. The tests follow one sequence: the seed
 * beside the program is read until preparation copies it, and from then on the user's own file
 * wins.
 */
#include "settings/settings_location.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/utf8_path.h"
#include "temp_folder.h"

namespace mokemoke {
namespace {

namespace fs = std::filesystem;
using test::read_bytes;
using test::TempFolder;
using test::write_bytes;

TEST(SettingsLocation, BesideAWritableProgramElsePerUserSeededFromBeside) {
    const fs::path program = "/opt/mm", config = "/home/u/.config";
    const fs::path name = utf8_path(settings_file_name);
    const fs::path beside = program / name;
    const fs::path own = config / "mokemoke" / name;
    // One row of the table: the three inputs and the expected result. An empty program or config
    // means that folder is unknown.
    struct Case {
        const char* name;
        std::optional<fs::path> program;
        bool writable;
        std::optional<fs::path> config;
        SettingsLocation expected;
    };
    // For example, the shared install has /opt/mm unwritable and /home/u/.config known, so the
    // file goes under /home/u/.config/mokemoke and the one in /opt/mm becomes the seed. In the
    // last row the trailing "/." makes the two paths differ as text though they name the same
    // file, so comparing them unnormalized would wrongly give a seed.
    const Case cases[] = {
        {"portable copy", program, true, config, {beside, false, std::nullopt}},
        {"portable copy, no home", program, true, std::nullopt, {beside, false, std::nullopt}},
        {"shared install", program, false, config, {own, true, beside}},
        {"program file unknown", std::nullopt, false, config, {own, true, std::nullopt}},
        {"shared install, no home", program, false, std::nullopt, {beside, false, std::nullopt}},
        {"nothing known", std::nullopt, false, std::nullopt, {name, false, std::nullopt}},
        // The program inside its own configuration folder: no copy onto itself.
        {"program in the config folder", config / "mokemoke/.", false, config, {own, true, std::nullopt}},
    };
    for (const Case& c : cases) {
        const SettingsLocation got = choose_settings_location(c.program, c.writable, c.config);
        EXPECT_EQ(got.file, c.expected.file) << c.name;
        EXPECT_EQ(got.per_user, c.expected.per_user) << c.name;
        EXPECT_EQ(got.seed, c.expected.seed) << c.name;
    }
}

// Only the program folder exists at the start. The home folder and all below it are missing, so a
// test can see whether preparation makes the whole chain.
class PrepareSettingsFile : public testing::Test {
protected:
    TempFolder dir;
    fs::path beside() const { return dir / "program" / utf8_path(settings_file_name); }
    fs::path own() const { return dir / "home" / ".config" / "mokemoke" / utf8_path(settings_file_name); }
    SettingsLocation location() const { return {own(), true, beside()}; }
    void SetUp() override { fs::create_directories(dir / "program"); }
};

TEST_F(PrepareSettingsFile, FirstUseCopiesTheFileBesideTheProgramIntoNewFolders) {
    // The seed holds CRLF line ends and bytes that are not valid UTF-8, so any text conversion
    // during the copy would change it.
    const std::string seed = "[PRESET]\r\nINDEX=0\r\n[RayStyle]\r\n\x91\xAC\x93x=50\r\n";
    write_bytes(beside(), seed);
    ASSERT_TRUE(prepare_settings_file(location()));
    EXPECT_EQ(read_bytes(own()), seed);

    // Later uses keep the user's own file, whatever the default set becomes.
    write_bytes(own(), "mine");
    write_bytes(beside(), "changed by the administrator");
    ASSERT_TRUE(prepare_settings_file(location()));
    EXPECT_EQ(read_bytes(own()), "mine");
}

TEST_F(PrepareSettingsFile, WithoutAUsableSeedOnlyTheFolderIsMade) {
    // The location still names a seed, but no such file exists; that counts as success and must
    // not leave an empty settings file.
    ASSERT_TRUE(prepare_settings_file(location()));
    EXPECT_TRUE(fs::is_directory(own().parent_path()));
    EXPECT_FALSE(fs::exists(own()));

}

TEST_F(PrepareSettingsFile, AFileBesideTheProgramNeedsNothingAndAFolderThatCannotBeMadeFails) {
    // With per_user false there is nothing to copy or create, so the call succeeds and leaves the
    // file absent.
    EXPECT_TRUE(prepare_settings_file({beside(), false, std::nullopt}));
    EXPECT_FALSE(fs::exists(beside()));
    // A plain file takes the name of the home folder, so the folders below it cannot be created.
    write_bytes(dir / "home", "a file where the home folder should be");
    EXPECT_FALSE(prepare_settings_file(location()));
}

TEST_F(PrepareSettingsFile, AReaderReadsTheSeedUntilTheUserHasAFile) {
    EXPECT_EQ(settings_file_to_read(location()), own());  // nothing anywhere: the user's file
    write_bytes(beside(), "seed");
    EXPECT_EQ(settings_file_to_read(location()), beside());
    // Preparation creates the user's file from the seed, which switches the answer from the seed
    // to that file.
    ASSERT_TRUE(prepare_settings_file(location()));
    EXPECT_EQ(settings_file_to_read(location()), own());
    // The user's file exists by now, yet a location that is not per user still yields its own
    // file.
    EXPECT_EQ(settings_file_to_read({beside(), false, std::nullopt}), beside());
}

}  // namespace
}  // namespace mokemoke

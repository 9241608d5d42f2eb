// The pace as the settings file and the command line give it: the text it
// may take, and its own section, which the program's writes leave alone.
#include "core/settings/tick_rate.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/settings/settings_file.h"
#include "support/temp_folder.h"

namespace mokemoke {
namespace {

// Both bounds are included: 500.0 passes, 500.001 and 0.99 do not. Blanks may surround the number
// but not split it. "6.4e1" and "0x40" would both mean 64, so they are refused for their form, not
// their size. The long "1.00…1" is accepted because it rounds to exactly 1.0 as a double.
TEST(TickRate, ADecimalNumberFromOneToFiveHundred) {
    const struct {
        const char* text;
        std::optional<double> pace;
    } cases[] = {
        {"64", 64.0},     {"18.2", 18.2},   {" 100\t", 100.0}, {"1", 1.0},     {"500", 500.0},
        {"500.0", 500.0}, {"64.", 64.0},    {".5e3", {}},      {"0.99", {}},   {"500.001", {}},
        {"0", {}},        {"-64", {}},      {"+64", {}},       {"6.4e1", {}},  {"inf", {}},
        {"nan", {}},      {"", {}},         {".", {}},         {"1.2.3", {}},  {"64 ticks", {}},
        {"0x40", {}},     {"6 4", {}},      {"0064.50", 64.5}, {"1.0000000000000000000001", 1.0},
        {"0.0000000000000000000001", {}},   {"99999999999999999999", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_ticks_per_second(c.text), c.pace);
    }
}

TEST(TickRate, ReadFromItsOwnSectionAndKeptByEverySave) {
    test::TempFolder folder;
    const auto path = folder.path() / "settings.ini";
    SettingsFile file(path);

    // Loads from disk into a fresh TickRateSetting each time, so nothing lingers from an earlier
    // read. The load must report no error even when the pace in the file is unusable.
    const auto read = [&] {
        RayStyle style;
        TickRateSetting pace;
        EXPECT_EQ(file.initialise_and_load(style, &pace), std::nullopt);
        return pace;
    };
    ASSERT_TRUE(file.initialise(RayStyle{}));
    EXPECT_EQ(read().ticks_per_second, 64.0);

    // Appended as raw bytes, so the spelling and the blanks around the equals sign are known
    // exactly and can be searched for after save_style.
    test::write_bytes(path, test::read_bytes(path) + "[MokeMoke]\r\nticksPerSecond = 18.2\r\n");
    EXPECT_EQ(read().ticks_per_second, 18.2) << "names in any letter case, as every key";
    RayStyle changed;
    changed.speed = 100.0f;
    ASSERT_TRUE(file.save_style(changed, "RayStyle"));
    EXPECT_NE(test::read_bytes(path).find("[MokeMoke]\r\nticksPerSecond = 18.2\r\n"), std::string::npos);

    // A value that cannot be used: the default, and its text for a message.
    ASSERT_TRUE(file.write_setting("mokemoke", "TicksPerSecond", "2000"));
    // 2000 is above the limit of 500.
    const TickRateSetting bad = read();
    EXPECT_EQ(bad.ticks_per_second, 64.0);
    EXPECT_EQ(bad.unusable, "2000");
    ASSERT_TRUE(file.write_setting("mokemoke", "TicksPerSecond", ""));
    EXPECT_EQ(read().unusable, std::nullopt) << "an empty value is no value";
}

}  // namespace
}  // namespace mokemoke

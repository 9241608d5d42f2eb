// The option table itself: spellings that cannot clash, help that fits a
// terminal, and every row read by the parser of each mode it names.
#include "core/options/option_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/options/command_line.h"
#include "core/options/render_options.h"

namespace mokemoke {
namespace {

// A value each argument kind takes.
std::string sample_value(const OptionRow& row) {
    // Options whose value has a checked form need a case of their own, while file names and preset
    // names take any text, such as "x". A new option with a checked value needs a case here, or
    // the test of every row fails on it.
    switch (row.id) {
    case OptionId::window_id: return "0x99";
    case OptionId::seed: return "0x10";
    case OptionId::size: return "8x8";
    case OptionId::ticks: return "3";
    // The samples for frames and every are tried without --ticks, so they must divide the render's
    // default of 1000 ticks: 1000 / 4 is 250 and 1000 / 10 is 100.
    case OptionId::frames: return "4";
    case OptionId::every: return "10";
    case OptionId::ticks_per_second: return "18.2";
    case OptionId::set: return "pen_width=2";
    case OptionId::render: return "o.png";
    default: return "x";
    }
}

TEST(OptionTable, SpellingsAreUniqueAndHelpFitsEightyColumns) {
    std::set<std::string_view> spellings;
    for (const OptionRow& row : option_table) {
        SCOPED_TRACE(std::string(row.names[0]));
        // Compares addresses, not contents: looking up the id must lead back to this very row,
        // which fails for one of two rows that share an id.
        EXPECT_EQ(&option(row.id), &row) << "one row per option";
        EXPECT_NE(row.modes, 0u);
        EXPECT_FALSE(row.help.empty());
        for (const std::string_view name : row.names) {
            // A row with fewer spellings than the array has places leaves the others empty.
            if (name.empty()) continue;
            EXPECT_TRUE(name.starts_with("-")) << name;
            // The set is kept across all rows, so insert also reports a spelling that another row
            // already uses.
            EXPECT_TRUE(spellings.insert(name).second) << name << " twice";
            EXPECT_EQ(find_option(name), &row);
        }
    }
    for (const bool render : {false, true}) {
        const std::string usage = option_usage(render, render ? 6 : 2, render ? 27 : 21);
        std::size_t start = 0;
        // The condition finds the next line break and stores it in end, so end - start is the
        // line's length in bytes without the break.
        for (std::size_t end; (end = usage.find('\n', start)) != std::string::npos; start = end + 1)
            EXPECT_LE(end - start, 80u) << usage.substr(start, end - start);
    }
}

TEST(OptionTable, EveryRowIsReadInTheModesItNamesAndRefusedInTheOthers) {
    for (const OptionRow& row : option_table) {
        if (row.id == OptionId::end_of_options) continue;
        SCOPED_TRACE(std::string(row.names[0]));
        for (const std::string_view name : row.names) {
            if (name.empty()) continue;
            std::vector<std::string> args{std::string(name)};
            if (row.takes_argument()) args.push_back(sample_value(row));

            // The saver modes: a hack option alone, the others with /s.
            std::vector<std::string> saver = args;
            // Without letters a preset would go to the settings dialog, which refuses it, so it
            // needs a mode that draws.
            if (row.id == OptionId::preset) saver.push_back("/s");
            const CommandLine line = parse_command_line(saver, std::nullopt);
            if (row.id == OptionId::render) {
                EXPECT_EQ(line.action, CommandAction::render);
            } else if ((row.modes & saver_modes) != 0) {
                // Anything but an error counts, since help and version are read here too and do
                // not give a launch.
                EXPECT_NE(line.action, CommandAction::error) << line.message;
            } else {
                ASSERT_EQ(line.action, CommandAction::error);
                EXPECT_NE(line.message.find("--render FILE.png"), std::string::npos) << line.message;
            }

            std::vector<std::string> render{"--render", "o.png"};
            // The row for --render is already in the list with its file, so it is not added a
            // second time.
            if (row.id != OptionId::render) render.insert(render.end(), args.begin(), args.end());
            const auto parsed = parse_render_options(render);
            const bool read = std::holds_alternative<RenderOptions>(parsed);
            // Checks both directions: a listed option must be read and any other refused. The
            // message is fetched just after a refusal, because std::get throws when the variant
            // holds the options.
            EXPECT_EQ(read, listed_with_render(row) || row.id == OptionId::render)
                << (read ? "" : std::get<ArgumentError>(parsed).message);
        }
    }
}

}  // namespace
}  // namespace mokemoke

/*
 * Runs a preset list against a real settings file in a fresh folder and checks both sides after a
 * step: the names the list holds and what the file says when read again. A typical test writes a
 * file, fills a list from it, saves, deletes or loads, and then compares the list, a second list
 * and the raw sections. Records are built from a seed, so a value read back tells which preset it
 * came from. Positions refer to the list as last filled or refreshed, and some tests rewrite the
 * file in between to show that the file's own list decides.
 */
#include "core/dialog_model/preset_list.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/dialog_model/preset_messages.h"
#include "preset_fixture.h"
#include "core/settings/settings_file.h"
#include "core/settings/text_encoding.h"

namespace mokemoke {
namespace {

using test::distinct_style;
using test::ini_bytes;
using Names = std::vector<std::string>;
using Keys = std::vector<std::pair<std::string, std::string>>;
using PresetListTest = test::PresetListFile;

// Counts copies, not bytes: 31 times "光" is 93 bytes in UTF-8 but 62 in Shift-JIS, the measure
// that the name limit uses. Zero or fewer times gives an empty string.
std::string repeat(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}


// ---- fill_preset_list ---------------------------------------------------------

struct IndexCase {
    const char* index;
    Names names;
};

TEST_F(PresetListTest, FillReadsIndexAsAnIntAndNeverMoreEntriesThanTheSectionHasKeys) {
    // The halves tell the rounding apart. Cutting 1.5 down to 1 would list "x" alone, and rounding
    // 2.5 up to 3 would add an empty third entry.
    const IndexCase cases[] = {
        {"2", {"x", "y"}},
        {"", {}},
        {"abc", {}},
        {"-1", {}},
        {"1.5", {"x", "y"}},  // nearest, ties to even
        {"2.5", {"x", "y"}},
        {"0.5", {}},
        {"99999999", {"x", "y", ""}},  // bounded by the three keys of "PRESET"
    };
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.index);
        // The section has three keys, INDEX, 0 and 1, so a huge INDEX is held to 3. Slots 0 to 2
        // are then read, and slot 2, which has no key, gives the empty name.
        write(ini_bytes({"[PRESET]", std::string("INDEX=") + c.index, "0=x", "1=y"}));
        PresetList list = filled();
        EXPECT_EQ(list.names(), c.names);
        EXPECT_EQ(list.preset_count(), static_cast<std::int32_t>(c.names.size()));
    }
}

TEST_F(PresetListTest, FillWithoutFileIsEmptyAndWithUnreadableFileFails) {
    PresetList list(path());
    // A missing file counts as an empty list and not as a failure, since that is the state before
    // the first save.
    EXPECT_TRUE(list.fill_preset_list());
    EXPECT_TRUE(list.names().empty());

    std::filesystem::create_directory(path());  // a folder where the file should be
    EXPECT_FALSE(list.fill_preset_list());
    EXPECT_TRUE(list.names().empty());
    // A save reads the file before it writes, so it stops at the read and reports that, not a
    // write failure.
    EXPECT_EQ(list.save_preset_as("x", RayStyle{}).outcome, PresetOutcome::read_failed);
}

// ---- save_preset_as -------------------------------------------------------------

// A file a Linux editor converted to UTF-8: its presets stay listed, and
// what is saved goes in as UTF-8.
TEST_F(PresetListTest, AUtf8FileKeepsItsPresetsAndGetsNewOnesInUtf8) {
    // Written as it stands and not through ini_bytes, which would turn the text into CP932.
    write("[PRESET]\r\nINDEX=1\r\n0=ゆったり\r\n[RayStyle]\r\n速度=50\r\n[ゆったり]\r\n速度=96\r\n");
    PresetList list = filled();
    EXPECT_EQ(list.names(), Names{"ゆったり"});
    RayStyle style;
    ASSERT_EQ(list.load_preset(0, style).outcome, PresetOutcome::done);
    EXPECT_EQ(style.speed, 96.0f);

    ASSERT_EQ(list.save_preset_as("細い", distinct_style()).outcome, PresetOutcome::done);
    // The encoding is judged over the whole file, so a new entry added in CP932 among the UTF-8
    // ones would show here.
    EXPECT_EQ(detect_encoding(bytes()), TextEncoding::utf8);
    EXPECT_NE(bytes().find("\r\n1=細い\r\n"), std::string::npos);
    EXPECT_EQ(filled().names(), (Names{"ゆったり", "細い"}));
    EXPECT_EQ(loaded("細い"), distinct_style());

    // The delete moves "細い" from slot 1 to slot 0, which rewrites a Japanese name and must keep
    // the encoding too.
    ASSERT_EQ(list.delete_preset(0).outcome, PresetOutcome::done);
    EXPECT_EQ(filled().names(), Names{"細い"});
    EXPECT_EQ(detect_encoding(bytes()), TextEncoding::utf8);
}

TEST_F(PresetListTest, SavesAppendSlotsAndSectionsInTheFileLayout) {
    write(ini_bytes({"[PRESET]", "INDEX=0", "[RayStyle]", "速度=192"}));
    PresetList list = filled();
    const RayStyle calm = distinct_style(1), thin = distinct_style(2);

    const PresetResult first = list.save_preset_as("calm", calm);
    EXPECT_EQ(first.outcome, PresetOutcome::done);
    EXPECT_EQ(first.position, 0);
    EXPECT_FALSE(first.updated_existing);
    EXPECT_EQ(list.save_preset_as("thin", thin).position, 1);

    EXPECT_EQ(list.names(), (Names{"calm", "thin"}));
    // INDEX was there before and is updated where it stands; the new slots follow it in the order
    // of the saves.
    EXPECT_EQ(preset_section(), (Keys{{"INDEX", "2"}, {"0", "calm"}, {"1", "thin"}}));
    EXPECT_EQ(document().section_names(), (Names{"PRESET", "RayStyle", "calm", "thin"}));
    // A saved section holds the full set of keys in the order of the parameter table, not just the
    // values that differ from the defaults.
    EXPECT_EQ(document().key_names("calm"), Names(parameter_keys.begin(), parameter_keys.end()));
    EXPECT_EQ(loaded("calm"), calm);
    EXPECT_EQ(loaded("thin"), thin);
    // The current settings are not touched.
    EXPECT_EQ(document().get_text("RayStyle", "速度"), "192");
}

TEST_F(PresetListTest, SaveIntoAFileWithoutPresetSectionStartsAtSlotZero) {
    PresetList list = filled();  // no file at all
    EXPECT_EQ(list.save_preset_as("x", distinct_style()).outcome, PresetOutcome::done);
    // Here INDEX comes after the slot, because a save writes the slot first and neither key
    // existed. In a file that already has INDEX, it keeps its place.
    EXPECT_EQ(preset_section(), (Keys{{"0", "x"}, {"INDEX", "1"}}));
    EXPECT_EQ(filled().names(), Names{"x"});
}

struct DuplicateCase {
    const char* first;
    const char* second;
    Names names;  // afterwards; the second save overwrote the first when one entry is left
};

// Saves one name, then a second one, and compares the outcome with the names expected to remain.
// The same name in another ASCII case replaces the values but keeps the first spelling; any other
// name is appended.
TEST_F(PresetListTest, ANameAlreadyListedInAnyLetterCaseIsUpdatedInPlace) {
    const DuplicateCase cases[] = {
        {"calm", "calm", {"calm"}},
        {"calm", "CALM", {"calm"}},
        {"Ωmega", "ΩMEGA", {"Ωmega"}},
        {"Ωmega", "ωmega", {"Ωmega", "ωmega"}},  // only ASCII letters fold
        {"ｃａｌｍ", "ＣＡＬＭ", {"ｃａｌｍ", "ＣＡＬＭ"}},
        {"calm", "ｃａｌｍ", {"calm", "ｃａｌｍ"}},
        {"calm", "calm2", {"calm", "calm2"}},
    };
    for (const DuplicateCase& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        write_presets({"other"});
        PresetList list = filled();
        ASSERT_EQ(list.save_preset_as(c.first, distinct_style(5)).outcome, PresetOutcome::done);
        // What a view asks about before it saves: the entry to be replaced.
        EXPECT_EQ(list.existing_name(c.second),
                  c.names.size() == 1 ? std::optional<std::string>(c.first) : std::nullopt);
        // Another seed than the first save's 5, so the values read back show which save they came
        // from.
        const PresetResult again = list.save_preset_as(c.second, distinct_style(6));
        ASSERT_EQ(again.outcome, PresetOutcome::done);

        Names expected{"other"};
        expected.insert(expected.end(), c.names.begin(), c.names.end());
        EXPECT_EQ(list.names(), expected);
        EXPECT_EQ(filled().names(), expected);
        EXPECT_EQ(again.updated_existing, c.names.size() == 1);
        // "other" holds position 0, so the second save ends at the last entry either way: 1 when
        // it updated the first, 2 when it was appended.
        EXPECT_EQ(again.position, static_cast<int>(expected.size()) - 1);
        // Looked up by the second spelling: section names ignore ASCII case too, so "CALM" finds
        // the section [calm].
        EXPECT_EQ(loaded(c.second), distinct_style(6));
        EXPECT_EQ(loaded("other"), distinct_style(1));
        EXPECT_EQ(document().get_text("PRESET", "INDEX"), std::to_string(expected.size()));
    }
}

struct RefusedCase {
    // A std::string and not a C string, because one case contains a null character that would end
    // the name early.
    std::string name;
    NameProblem problem;
};

TEST_F(PresetListTest, NamesTheFileCannotGiveBackAreRefusedAndNothingIsWritten) {
    // The order of the checks shows in places: blanks alone count as empty, not as surrounding
    // blanks. The limit is 63 bytes in Shift-JIS, so 64 letters fail, as do 31 two-byte characters
    // plus two letters.
    const RefusedCase cases[] = {
        {"", NameProblem::empty},
        {"   ", NameProblem::empty},
        {"a\nb", NameProblem::control_character},
        {"a\r", NameProblem::control_character},
        {"a\tb", NameProblem::control_character},
        {std::string("a\0b", 3), NameProblem::control_character},
        {" calm", NameProblem::surrounding_blanks},
        {"calm ", NameProblem::surrounding_blanks},
        {std::string(64, 'a'), NameProblem::too_long},
        {repeat("光", 31) + "ab", NameProblem::too_long},  // 62 + 2 bytes in Shift-JIS
        {"😀", NameProblem::not_encodable},
        {"〜", NameProblem::not_encodable},  // wave dash: Shift-JIS gives back the full-width tilde
        {"\xFF", NameProblem::not_encodable},
        {"PRESET", NameProblem::reserved},
        {"preset", NameProblem::reserved},
        {"RayStyle", NameProblem::reserved},
        {"RAYSTYLE", NameProblem::reserved},
        {"MokeMoke", NameProblem::reserved},
    };
    write_presets({"x"});
    const std::string before = bytes();
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The check alone and the save must name the same problem, so that a view can warn before
        // it saves.
        EXPECT_EQ(check_preset_name(c.name), c.problem);
        PresetList list = filled();
        const PresetResult result = list.save_preset_as(c.name, distinct_style(9));
        EXPECT_EQ(result.outcome, PresetOutcome::name_refused);
        EXPECT_EQ(result.problem, c.problem);
        EXPECT_EQ(list.names(), Names{"x"});
        EXPECT_EQ(bytes(), before);
    }
}

TEST_F(PresetListTest, NamesTheStoreCanHoldRoundTripThroughSaveFillLoadAndAMoveDown) {
    // Characters with a meaning in the file format, names of exactly 63 bytes, and near misses of
    // the reserved names. Full-width blanks are not trimmed, and full-width "ＰＲＥＳＥＴ" is not taken
    // for the reserved ASCII name.
    const std::string names[] = {
        "]", "[", "a]b", "[a]", "]]x[[", "x=y", "=", ";comment", "ゾ",  // "ゾ" ends in the byte of "]"
        "　全角の空白　", "ｶﾀｶﾅ", "～", "a b", std::string(63, 'n'), repeat("光", 31) + "a",
        "PRESETS", "ＰＲＥＳＥＴ",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(check_preset_name(name), NameProblem::none);
        write_presets({"first"});
        PresetList list = filled();
        ASSERT_EQ(list.save_preset_as(name, distinct_style(7)).outcome, PresetOutcome::done);
        ASSERT_EQ(list.delete_preset(0).outcome, PresetOutcome::done);  // moves the name to slot 0

        // Filled anew from the file, so the name has been written twice, to slot 1 and then to
        // slot 0, and read back from there.
        PresetList again = filled();
        EXPECT_EQ(again.names(), Names{name});
        RayStyle style;
        EXPECT_EQ(again.load_preset(0, style).outcome, PresetOutcome::done);
        EXPECT_EQ(style, distinct_style(7));
    }
}

// ---- delete_preset ----------------------------------------------------------------

struct DeleteCase {
    int position;
    Names names;
};

// A delete drops the section and moves the later slots down by one. Without "x", slot 0 holds "y",
// slot 1 holds "z", key 2 is gone and INDEX is 2.
TEST_F(PresetListTest, DeleteRemovesTheSectionAndClosesTheGap) {
    const DeleteCase cases[] = {
        {0, {"y", "z"}},
        {1, {"x", "z"}},
        {2, {"x", "y"}},  // the last: nothing moves
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.position);
        write_presets({"x", "y", "z"});
        PresetList list = filled();
        // Copied before the delete, which changes the list that the name is taken from.
        const std::string gone = list.names()[static_cast<std::size_t>(c.position)];
        EXPECT_EQ(list.delete_preset(c.position).outcome, PresetOutcome::done);

        EXPECT_EQ(list.names(), c.names);
        EXPECT_EQ(preset_section(), (Keys{{"INDEX", "2"}, {"0", c.names[0]}, {"1", c.names[1]}}));
        EXPECT_FALSE(document().has_section(gone));
        // The others keep their own values.
        const Names all{"x", "y", "z"};
        // Goes by the original order: "z" was written with seed 3 and must still have it after
        // moving to slot 1.
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (all[i] != gone) {
                EXPECT_EQ(loaded(all[i]), distinct_style(static_cast<int>(i) + 1));
            }
        }
    }
}

TEST_F(PresetListTest, AnEntryNamingASectionTheProgramKeepsGoesAndTheSectionStays) {
    // Hand-made lists whose first entry names the record, the list or the pace.
    for (const char* own : {"mokemoke", "MokeMoke", " mokemoke", "RayStyle", "raystyle", "PRESET", "Preset"}) {
        SCOPED_TRACE(own);
        const RayStyle record = distinct_style(4);
        // Built by hand, since write_presets would store a preset's values in a section for each
        // listed name and so overwrite the very sections that must survive.
        ProfileDocument doc;
        store_style(doc, record, "RayStyle");
        doc.set("mokemoke", "TicksPerSecond", "30");
        doc.set("PRESET", "INDEX", "2");
        doc.set("PRESET", "0", own);
        doc.set("PRESET", "1", "x");
        store_style(doc, distinct_style(1), "x");
        write(doc.bytes());

        PresetList list = filled();
        const PresetResult result = list.delete_preset(0);
        // Still reported as done: the entry leaves the list, and only the section of that name is
        // kept.
        ASSERT_EQ(result.outcome, PresetOutcome::done);
        EXPECT_EQ(list.names(), Names{"x"});
        EXPECT_EQ(preset_section(), (Keys{{"INDEX", "1"}, {"0", "x"}}));
        EXPECT_EQ(loaded("RayStyle"), record);
        EXPECT_EQ(document().get_text("mokemoke", "TicksPerSecond"), "30");
        EXPECT_EQ(loaded("x"), distinct_style(1));
        // The user is told why something of that name is still in the file.
        EXPECT_NE(delete_failure_text(result, path()).find("設定ファイルが使う名前なので"), std::string::npos);
    }
}

TEST_F(PresetListTest, DeletesInARowKeepTheSlotsNumberedFromZero) {
    write_presets({"x", "y", "z"});
    PresetList list = filled();
    ASSERT_EQ(list.delete_preset(1).outcome, PresetOutcome::done);
    EXPECT_EQ(preset_section(), (Keys{{"INDEX", "2"}, {"0", "x"}, {"1", "z"}}));
    // Position 1 again, but now it means "z", which moved there when "y" went.
    ASSERT_EQ(list.delete_preset(1).outcome, PresetOutcome::done);
    EXPECT_EQ(preset_section(), (Keys{{"INDEX", "1"}, {"0", "x"}}));
    ASSERT_EQ(list.delete_preset(0).outcome, PresetOutcome::done);
    // The emptied list keeps its section with INDEX=0; it is not removed along with the last
    // preset.
    EXPECT_EQ(preset_section(), (Keys{{"INDEX", "0"}}));
    EXPECT_EQ(document().section_names(), Names{"PRESET"});
    EXPECT_TRUE(list.names().empty());
}

TEST_F(PresetListTest, DeleteWithNothingPickedDoesNothing) {
    for (const Names& names : {Names{}, Names{"x"}}) {
        write_presets(names);
        const std::string before = bytes();
        PresetList list = filled();
        // Tries the value for no pick and the first position past the end, which is 0 for the
        // empty list and 1 for the list with "x".
        for (int position : {-1, static_cast<int>(names.size())})
            EXPECT_EQ(list.delete_preset(position).outcome, PresetOutcome::nothing_selected);
        EXPECT_EQ(bytes(), before);
        EXPECT_EQ(list.names(), names);
    }
}

TEST_F(PresetListTest, DeleteKeepsASectionThatAnotherSlotStillNames) {
    // Two slots for one section, as an older version left after saving a
    // name twice.
    write(ini_bytes({"[PRESET]", "INDEX=3", "0=calm", "1=x", "2=CALM", "[calm]", "速度=5", "[x]", "速度=6"}));
    PresetList list = filled();
    // Slot 2 spells the name "CALM", but that is the same section as [calm]. Removing it along
    // with slot 0 would leave the remaining entry without values.
    ASSERT_EQ(list.delete_preset(0).outcome, PresetOutcome::done);
    EXPECT_EQ(list.names(), (Names{"x", "CALM"}));
    EXPECT_EQ(document().get_text("calm", "速度"), "5");
    // "CALM" has moved to position 1 and is the last slot naming the section, so now the section
    // goes as well.
    ASSERT_EQ(list.delete_preset(1).outcome, PresetOutcome::done);
    EXPECT_FALSE(document().has_section("calm"));
}

TEST_F(PresetListTest, MovingANameDownKeepsAHandWrittenNameLongerThanAValueReads) {
    // 70 letters are past the 63 that a save accepts, so such a name can only come from a file
    // edited by hand.
    const std::string long_name(70, 'L');
    write(ini_bytes({"[PRESET]", "INDEX=2", "0=x", "1=" + long_name}));
    PresetList list = filled();
    ASSERT_EQ(list.delete_preset(0).outcome, PresetOutcome::done);
    // Read from the document directly, because the move must carry the whole stored text and not a
    // shortened form of it.
    EXPECT_EQ(document().get_text("PRESET", "0"), long_name);
}

// ---- the file changed by another program -------------------------------------------

TEST_F(PresetListTest, DeleteRemovesNothingWhenTheSlotNoLongerHoldsTheListedName) {
    write_presets({"x", "y", "z"});
    PresetList list = filled();
    write_presets({"y", "z"});  // another program deleted x
    const std::string before = bytes();

    // Going by position alone would delete "z". The name in the file's slot is compared with the
    // listed one first, and on a mismatch the list is read again and the file left as it is.
    const PresetResult result = list.delete_preset(1);  // y in our list, z in the file
    EXPECT_EQ(result.outcome, PresetOutcome::list_changed);
    EXPECT_TRUE(result.list_refreshed);
    EXPECT_EQ(list.names(), (Names{"y", "z"}));
    EXPECT_EQ(bytes(), before);

    std::filesystem::remove(path());
    // With the file gone, slot 0 no longer holds "y" either. That is a changed list, not a read
    // failure, and the list becomes empty.
    EXPECT_EQ(list.delete_preset(0).outcome, PresetOutcome::list_changed);
    EXPECT_TRUE(list.names().empty());
}

TEST_F(PresetListTest, DeleteActsOnTheFileWhenTheSlotStillMatches) {
    write_presets({"x", "y"});
    PresetList list = filled();
    write_presets({"x", "y", "w"});  // another program appended w
    const PresetResult result = list.delete_preset(0);
    EXPECT_EQ(result.outcome, PresetOutcome::done);
    // Slot 0 still held "x", so the delete went ahead, but the list also took in "w" and a view
    // has to show its entries anew.
    EXPECT_TRUE(result.list_refreshed);
    EXPECT_EQ(list.names(), (Names{"y", "w"}));
    EXPECT_EQ(preset_section(), (Keys{{"INDEX", "2"}, {"0", "y"}, {"1", "w"}}));
}

TEST_F(PresetListTest, SaveGoesByTheFilesListNotOurs) {
    write_presets({"x"});
    PresetList list = filled();
    write_presets({"x", "y"});  // another program appended y
    // Our list holds only "x", so the answer must come from the file, and in the file's spelling.
    EXPECT_EQ(list.existing_name("Y"), "y");

    const PresetResult added = list.save_preset_as("z", distinct_style(8));
    EXPECT_EQ(added.outcome, PresetOutcome::done);
    EXPECT_TRUE(added.list_refreshed);
    // By our own list the new slot would have been 1, the one "y" holds in the file, and "y" would
    // have dropped out of the list.
    EXPECT_EQ(added.position, 2);
    EXPECT_EQ(list.names(), (Names{"x", "y", "z"}));
    EXPECT_EQ(loaded("y"), distinct_style(2));

    const PresetResult updated = list.save_preset_as("Y", distinct_style(9));
    EXPECT_TRUE(updated.updated_existing);
    EXPECT_EQ(updated.position, 1);
    // The save before this one left the list equal to the file, so there is nothing to take over.
    EXPECT_FALSE(updated.list_refreshed);
    EXPECT_EQ(loaded("y"), distinct_style(9));
    EXPECT_EQ(filled().names(), (Names{"x", "y", "z"}));
}

// ---- load_preset -----------------------------------------------------------------------

TEST_F(PresetListTest, LoadTakesWhatTheSectionHoldsAndKeepsTheRest) {
    // Three presets that lack something: "part" has two of the keys, "gone" has no section, and
    // the one value of "bad" is not a number.
    write(ini_bytes({"[PRESET]", "INDEX=3", "0=part", "1=gone", "2=bad", "[part]", "幅=30", "角変率=.5", "[bad]",
                     "幅=abc"}));
    PresetList list = filled();
    // These values differ from the defaults, so a field reset to its default by the load would be
    // noticed.
    const RayStyle start = distinct_style(3);

    RayStyle style = start;
    EXPECT_EQ(list.load_preset(0, style).outcome, PresetOutcome::done);
    RayStyle expected = start;
    expected.pen_width = 30;
    expected.turn_chance = 0.5f;
    EXPECT_EQ(style, expected);

    // A missing section and an unreadable value both count as done and leave the record unchanged.
    for (int position : {1, 2}) {
        style = start;
        EXPECT_EQ(list.load_preset(position, style).outcome, PresetOutcome::done);
        EXPECT_EQ(style, start);
    }
    for (int position : {-1, 3}) EXPECT_EQ(list.load_preset(position, style).outcome, PresetOutcome::nothing_selected);
}

}  // namespace
}  // namespace mokemoke

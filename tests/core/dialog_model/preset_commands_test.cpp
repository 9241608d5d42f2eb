// The preset list as the dialog model drives it: Combo1's entries and pick,
// loading into the record and every control, deleting, and the messages;
// and OK, which saves the record.
#include <gtest/gtest.h>

#include "core/dialog_model/dialog_commands.h"
#include "core/dialog_model/dialog_model.h"
#include "core/dialog_model/preset_messages.h"
#include "preset_fixture.h"
#include "core/files/utf8_path.h"

namespace mokemoke {
namespace {

using Names = std::vector<std::string>;

// The order of the members matters: the model is bound to `style`, which must exist first. The
// folder behind path() belongs to the base class and is therefore ready before `list` is made.
class PresetCommandsTest : public test::PresetFile {
protected:
    void SetUp() override {
        // The sections hold distinct_style(1), (2) and (3), so the preset at position p carries
        // seed p + 1. The list was built before this file existed and learns its names only in the
        // fill below.
        write_presets({"x", "y", "z"});
        model.set_par();
        model.fill_preset_list(list);
    }
    RayStyle style;
    DialogModel model{style};
    PresetList list{path()};
};

// Filling gives Combo1 its entries but leaves the pick at -1 and the record at its defaults, so
// opening the dialog cannot change the settings in use.
TEST_F(PresetCommandsTest, FillingPicksNothingAndLoadsNothing) {
    EXPECT_EQ(model.preset_names(), (Names{"x", "y", "z"}));
    EXPECT_EQ(model.at("Combo1").value, -1);
    EXPECT_EQ(style, RayStyle{});
}

TEST_F(PresetCommandsTest, PickingLoadsTheRecordAndShowsItEverywhere) {
    // Position 1 is "y", stored with seed 2. The returned requests tell the host what to follow
    // up: the draw mode now in force and whether the trail length differs from before.
    const HostRequests requests = model.load_preset(list, 1);
    EXPECT_EQ(style, test::distinct_style(2));
    EXPECT_EQ(model.at("Combo1").value, 1);
    EXPECT_EQ(requests.draw_mode, style.draw_mode);
    EXPECT_TRUE(requests.trail_length_changed);

    // Every control as a model opened on that record shows it, but the pick.
    RayStyle fresh_style = test::distinct_style(2);
    DialogModel fresh(fresh_style);
    fresh.set_par();
    auto shown = model.state();
    // The fresh model was given no list, so its Combo1 has neither entries nor pick. Taking over
    // that one control leaves all the others to be compared.
    shown[*find_control("Combo1")] = fresh.at("Combo1");
    EXPECT_EQ(shown, fresh.state());

    // The same preset again changes no length.
    EXPECT_FALSE(model.load_preset(list, 1).trail_length_changed);
}

TEST_F(PresetCommandsTest, DeleteRemovesThePickedEntryAndDropsThePick) {
    model.load_preset(list, 1);
    // Kept to show that a delete removes the stored preset but not the settings already loaded
    // from it.
    const RayStyle loaded = style;
    const PresetReply reply = model.delete_preset(list);
    EXPECT_EQ(reply.result.outcome, PresetOutcome::done);
    EXPECT_TRUE(reply.message.empty());
    EXPECT_EQ(model.preset_names(), (Names{"x", "z"}));
    EXPECT_EQ(model.at("Combo1").value, -1);
    EXPECT_EQ(style, loaded);
    EXPECT_FALSE(document().has_section("y"));

    const std::string before = bytes();
    // The first delete dropped the pick, so this one has nothing to act on and must leave the
    // file's bytes alone.
    EXPECT_EQ(model.delete_preset(list).result.outcome, PresetOutcome::nothing_selected);
    EXPECT_EQ(bytes(), before);
}

TEST_F(PresetCommandsTest, ADeleteAfterTheFileChangedShowsTheFilesListAndSaysSo) {
    model.load_preset(list, 1);
    // Slot 1 now holds "b" while the model still shows "y" there. The delete must notice the
    // mismatch instead of removing "b".
    write_presets({"a", "b", "c"});
    const PresetReply reply = model.delete_preset(list);
    EXPECT_EQ(reply.result.outcome, PresetOutcome::list_changed);
    EXPECT_EQ(model.preset_names(), (Names{"a", "b", "c"}));
    EXPECT_EQ(model.at("Combo1").value, -1);
    EXPECT_NE(reply.message.find("読み直しました"), std::string::npos);
}

TEST_F(PresetCommandsTest, ASavedPresetIsPickedAndReadBack) {
    style = test::distinct_style(7);
    style.speed = 1.23456789f;  // more digits than the file keeps
    const PresetResult saved = list.save_preset_as("new", style);
    ASSERT_EQ(saved.outcome, PresetOutcome::done);
    // The save result carries the position to pick. The record is then read back from the file, so
    // it holds what a later load would give: 1.23456789 turns into 1.234568.
    model.preset_saved(list, saved);
    EXPECT_EQ(model.preset_names(), (Names{"x", "y", "z", "new"}));
    EXPECT_EQ(model.at("Combo1").value, 3);
    EXPECT_EQ(style.speed, 1.234568f);
}

TEST_F(PresetCommandsTest, TheOneEntryPicksAndDeletesAndAFailureIsABoxThatTakesTheDialog) {
    DialogModel entry(style);
    entry.set_par();
    // With the list handed over, handle() can load and delete presets by itself; the tests above
    // pass the list to each call instead.
    entry.set_presets(list);
    const std::size_t combo = *find_control("Combo1"), remove = *find_control("Command3");
    const DialogReply picked = entry.handle(combo, {EventKind::pick, 1});
    EXPECT_EQ(style, test::distinct_style(2));
    EXPECT_TRUE(picked.requests.trail_length_changed);
    EXPECT_EQ(picked.command, Command::none);

    // Another program changed the list: the delete says so in a box, and
    // until that box closes nothing of the dialog reacts.
    write_presets({"a", "b", "c"});
    const DialogReply refused = entry.handle(remove, {EventKind::click});
    EXPECT_EQ(refused.command, Command::delete_preset);
    EXPECT_NE(refused.message.find("読み直しました"), std::string::npos);
    ASSERT_TRUE(entry.inert());
    const RayStyle before = style;
    EXPECT_EQ(entry.handle(combo, {EventKind::pick, 0}).command, Command::none);
    // Button 0 is OK, as the end of this test shows. While the box is open its click is dropped
    // like the pick above.
    entry.handle(*find_control("btn", 0), {EventKind::click});
    EXPECT_EQ(style, before);
    EXPECT_EQ(entry.at("Combo1").value, -1);

    entry.close_box();
    EXPECT_FALSE(entry.inert());
    // The refused delete left no pick, so this one ends without a message. No box opens, and the
    // OK click that follows gets through.
    const DialogReply done = entry.handle(remove, {EventKind::click});
    EXPECT_EQ(done.message, "") << "nothing picked: nothing to say";
    EXPECT_EQ(entry.handle(*find_control("btn", 0), {EventKind::click}).command, Command::ok);
}

TEST(PresetMessages, SayWhatWentWrongInOneLineAndWhere) {
    const std::filesystem::path path = utf8_path("/nowhere/もけもけ光線.ini");
    struct Case {
        PresetOutcome outcome;
        NameProblem problem;
        const char* name;
        std::string save_text;
    };
    // The emoji occurs twice in "a😀b😀" but is named once in the message. Only the read and write
    // failures mention the path.
    const Case cases[] = {
        {PresetOutcome::name_refused, NameProblem::empty, "", "保存する名前を入力してください"},
        {PresetOutcome::name_refused, NameProblem::not_encodable, "a😀b😀", "次の文字は設定ファイルに保存できません：😀"},
        {PresetOutcome::name_refused, NameProblem::reserved, "preset",
         "「PRESET」「RayStyle」「mokemoke」は設定ファイルが使う名前なので、プリセットの名前にできません。"},
        {PresetOutcome::write_failed, NameProblem::none, "x",
         "設定ファイルに書き込めないため、保存できませんでした。\n/nowhere/もけもけ光線.ini"},
        {PresetOutcome::read_failed, NameProblem::none, "x",
         "設定ファイルを読めないため、保存できませんでした。\n/nowhere/もけもけ光線.ini"},
    };
    // The text is built from the result, the path and the name as typed; fields of the result not
    // set here keep their defaults.
    for (const Case& k : cases)
        EXPECT_EQ(save_failure_text({.outcome = k.outcome, .problem = k.problem}, path, k.name), k.save_text);
    EXPECT_EQ(delete_failure_text({.outcome = PresetOutcome::done}, path), "");
    EXPECT_EQ(delete_failure_text({.outcome = PresetOutcome::write_failed}, path),
              "設定ファイルに書き込めないため、削除できませんでした。\n/nowhere/もけもけ光線.ini");
}

TEST_F(PresetCommandsTest, OkSavesTheRecordOrSaysWhyNot) {
    style = test::distinct_style(3);
    // No value means the save worked; otherwise the value is the message to show.
    EXPECT_EQ(ok_click(style, path()), std::nullopt);
    RayStyle saved;
    load_style_from(document(), saved, "RayStyle");
    EXPECT_EQ(saved, style);

    // The file's folder is a regular file: no one can write there, root included.
    const std::filesystem::path blocked = path() / utf8_path("もけもけ光線.ini");
    const auto message = ok_click(style, blocked);
    ASSERT_TRUE(message);
    // The reason follows, in the system's words.
    const std::string head = "設定を保存できませんでした。\n保存先: " + utf8_text(blocked) + "\n(it cannot be read: ";
    // Only the start and the closing bracket are compared, because the words between them differ
    // from system to system.
    EXPECT_EQ(message->substr(0, head.size()), head);
    EXPECT_EQ(message->back(), ')');
}

}  // namespace
}  // namespace mokemoke

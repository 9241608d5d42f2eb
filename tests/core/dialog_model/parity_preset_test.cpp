// The preset file the Windows dialog's save-as box writes after the shared
// changes: the same file is written and read here.
#include <gtest/gtest.h>

#include "core/dialog_model/dialog_model.h"
#include "core/dialog_model/parity_changes.h"
#include "core/dialog_model/preset_list.h"
#include "support/temp_folder.h"

namespace mokemoke {
namespace {

// Plays the shared changes on a dialog model and returns the record they leave. The model works on
// `style` itself, so nothing has to be copied out of it at the end.
RayStyle changed_style() {
    RayStyle style;
    DialogModel model(style);
    model.set_par();
    for (const test::DialogChange& change : test::parity_changes) {
        switch (change.kind) {
        case test::ChangeKind::slide: model.bar_scroll(change.index, change.value); break;
        case test::ChangeKind::pick: model.combo2_click(change.value); break;
        case test::ChangeKind::click:
            // An option is clicked by name and index. A check box is told its new state, the
            // opposite of what it shows, so any tick other than Tick::on becomes on.
            if (change.name.starts_with("Option")) model.option_click(change.name, change.index);
            else model.check_click(change.name, change.index, model.at(change.name, change.index).tick != Tick::on);
            break;
        }
    }
    return style;
}

TEST(ParityPreset, SavedHereItIsTheFileWindowsWritesAndThatFileLoadsBack) {
    const std::string fixture = test::read_bytes(MM_TEST_DATA_DIR "/core/dialog_model/parity_preset.ini");
    ASSERT_FALSE(fixture.empty());
    test::TempFolder folder;
    const auto path = folder / "もけもけ光線.ini";
    PresetList list(path);
    ASSERT_EQ(list.save_preset_as(test::parity_preset_name, changed_style()).outcome, PresetOutcome::done);
    EXPECT_EQ(test::read_bytes(path), fixture);

    // From here the fixture itself is read, whatever the save above left in the file.
    test::write_bytes(path, fixture);
    // A second list has only the file to take its names from.
    PresetList read(path);
    ASSERT_TRUE(read.fill_preset_list());
    ASSERT_EQ(read.names(), std::vector<std::string>{std::string(test::parity_preset_name)});
    // Starts from the defaults, so a changed value that the file lacked would show as a
    // difference.
    RayStyle loaded;
    ASSERT_EQ(read.load_preset(0, loaded).outcome, PresetOutcome::done);
    EXPECT_EQ(loaded, changed_style());
}

}  // namespace
}  // namespace mokemoke

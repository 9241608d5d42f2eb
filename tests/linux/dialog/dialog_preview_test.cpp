// The settings dialog with the real saver window behind it: OK saves the
// record as the walker left it. (Showing, stopping, going on and the close
// by input are the scenario table's.)
#include <QPushButton>
#include <QCheckBox>

#include <gtest/gtest.h>

#include "core/settings/settings_file.h"
#include "preview_rig.h"

namespace mokemoke::qt::testing {
namespace {

TEST(DialogPreview, OkSavesTheWidthTheWalkerReached) {
    PreviewRig rig;
    rig.style.width_change_chance = 1.0f;
    rig.style.width_change_max = 1.0f;
    rig.style.width_min = 30;
    rig.style.width_max = 40;
    rig.open();
    QCheckBox* preview = rig.dialog->control<QCheckBox>("Check3");
    preview->click();
    ASSERT_TRUE(rig.runs_for(5));
    preview->click();
    ASSERT_GE(rig.style.pen_width, 30) << "the walk lifted the width into its bounds";

    rig.dialog->control<QPushButton>("btn", 0)->click();
    EXPECT_EQ(rig.ends, 1);
    RayStyle saved;
    SettingsFile(rig.settings()).load_style(saved, "RayStyle");
    EXPECT_EQ(saved.pen_width, rig.style.pen_width);
}

}  // namespace
}  // namespace mokemoke::qt::testing

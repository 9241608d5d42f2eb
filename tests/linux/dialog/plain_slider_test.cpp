// The sliders' channels as rendered: plain on every slider whatever its
// value, the selection colour only in a range slider's stretch in range mode.
#include <QImage>

#include "dialog_fixture.h"
#include "core/dialog_model/control_table.h"

namespace mokemoke::qt::testing {
namespace {

// Pixels of the slider, as drawn now, in the selection's colours: the style
// fills with shades of the palette's highlight, a blue far from the greys
// of a plain channel and thumb.
int selection_pixels(QSlider* slider) {
    const QImage image = slider->grab().toImage();
    const QColor highlight = slider->palette().color(QPalette::Active, QPalette::Highlight);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.blue() - c.red() > (highlight.blue() - highlight.red()) / 2;
        }
    return n;
}

TEST_F(DialogTest, NoValueSliderShowsASelection) {
    open();
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    for (const ControlInfo& info : dialog_controls()) {
        if (info.kind != ControlKind::slider) continue;
        QSlider* slider = bar(info.index);
        SCOPED_TRACE("Bar(" + std::to_string(info.index) + ")");
        // Near each end and in the middle, enabled or not (「曲がりやすさ」 at
        // 0.9 drew blue up to its thumb). Only the slider is moved, not the
        // record, so that no range mode begins.
        const QSignalBlocker quiet(slider);
        for (const double at : {0.1, 0.5, 0.9}) {
            slider->setValue(slider->minimum() + static_cast<int>((slider->maximum() - slider->minimum()) * at));
            EXPECT_EQ(selection_pixels(slider), 0) << "at " << slider->value();
        }
    }
}

TEST_F(DialogTest, ARangeSliderInRangeModeStillShowsItsStretch) {
    style.speed_change_chance = 0.5f;
    style.speed_min = 1000;
    style.speed_max = 3000;
    open();
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    RangeSlider* speed = range(0);
    ASSERT_TRUE(speed->selection_shown());
    const int stretch = speed->x_for_value(3000) - speed->x_for_value(1000);
    // The stretch is outlined and as tall as the channel or more.
    EXPECT_GE(selection_pixels(speed), stretch * 6);
}

}  // namespace
}  // namespace mokemoke::qt::testing

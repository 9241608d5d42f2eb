// Helpers for the box tests: a stand-in for the saver window behind the
// dialog, a record every control shows differently from the defaults, and a
// snapshot of what the dialog's controls show.
#pragma once

#include <filesystem>
#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLabel>
#include <QStringList>

#include "linux/dialog_boxes/dialog_boxes.h"
#include "linux/dialog/colour_swatch.h"
#include "core/dialog_model/preview_host.h"
#include "linux/dialog/range_slider.h"
#include "linux/dialog/settings_dialog.h"
#include "core/settings/ray_style.h"

namespace mokemoke::test {

using namespace mokemoke::qt;

class FakeHost : public PreviewHost {
public:
    void set_preview(bool on) override { preview = on; }
    void set_draw_mode(std::int32_t mode) override { draw_mode = mode; }
    void trail_length_changed() override { ++trail_length_changes; }
    void on_preview_closed(std::function<void()> closed) override { preview_closed = std::move(closed); }

    bool preview = false;
    // What the dialog asked to hear when the preview closes by itself.
    std::function<void()> preview_closed;
    std::int32_t draw_mode = 0;
    int trail_length_changes = 0;
};

// The box of class `Box` that is shown, if any.
template <typename Box>
Box* shown_box() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<Box*>(w); box && box->isVisible()) return box;
    return nullptr;
}

// A click on the dialog's `command` (Command1, Command2), and the box it opened.
template <typename Box>
Box* click_open(SettingsDialog& dialog, const char* command) {
    QTest::mouseClick(dialog.control<QPushButton>(command), Qt::LeftButton);
    return shown_box<Box>();
}

// A shown settings dialog with the program's boxes, on `settings`.
struct DialogWithBoxes {
    explicit DialogWithBoxes(const std::filesystem::path& settings, const QString& address = home_page_address())
        : dialog(style, settings, host) {
        give_boxes(dialog, address);
        dialog.show();
    }
    RayStyle style;
    FakeHost host;
    SettingsDialog dialog;
};

// Inside the dialog's ranges, every field away from its default, and every
// float exact in the file's number text.
inline RayStyle lively_style() {
    RayStyle s;
    s.speed = 100;
    s.trail_length = 300;
    s.leave_painted = 0;
    s.pen_width = 5;
    s.turn_chance = 0.5f;
    s.keep_spinning = 1;
    s.turn_divisor = 30;
    s.max_turn = 0.25f;
    s.draw_mode = 7;
    s.edge_mode = 2;
    s.color_scheme = 4;
    s.pastel = 10;
    s.rainbow_speed = 40;
    s.color_slowness = 5;
    s.color_random = 7;
    s.crisp_turn = 1;
    s.width_change_chance = 0.5f;
    s.width_change_divisor = 20;
    s.width_change_max = 1.5f;
    s.speed_change_chance = 0.25f;
    s.speed_change_divisor = 40;
    s.speed_change_max = 0.75f;
    s.steps_per_tick = 8;
    s.join_style = 1;
    s.start_hue = 512;
    s.hide_pointer = 1;
    s.mouse_sensitivity = 3;
    s.startup_mode = 2;
    s.save_shuffled = 1;
    s.draw_original = 0;
    s.mirror_y = 1;
    s.mirror_x = 1;
    s.mirror_origin = 1;
    s.width_max = 9;
    s.speed_max = 150;
    s.width_min = 3;
    s.speed_min = 50;
    s.gravity = 1;
    return s;
}

// What every control of the dialog shows, in the order they were built; the
// preset list itself is left out.
inline QStringList control_states(const SettingsDialog& dialog) {
    QStringList states;
    for (const QWidget* w : dialog.findChildren<QWidget*>()) {
        if (w == dialog.control<QComboBox>("Combo1")) continue;
        QString s = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
        if (const auto* slider = qobject_cast<const RangeSlider*>(w))
            s += QStringLiteral(" selection=%1+%2/%3")
                     .arg(slider->selection_start())
                     .arg(slider->selection_length())
                     .arg(slider->selection_shown());
        if (const auto* slider = qobject_cast<const QAbstractSlider*>(w)) s += QStringLiteral(" value=%1").arg(slider->value());
        if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            s += QStringLiteral(" checked=%1").arg(button->isChecked());
        if (const auto* label = qobject_cast<const QLabel*>(w)) s += QStringLiteral(" text=") + label->text();
        if (const auto* combo = qobject_cast<const QComboBox*>(w)) s += QStringLiteral(" index=%1").arg(combo->currentIndex());
        if (const auto* swatch = dynamic_cast<const ColourSwatch*>(w)) s += QStringLiteral(" colour=") + swatch->colour().name();
        s += QStringLiteral(" enabled=%1 visible=%2").arg(w->isEnabled()).arg(w->isVisibleTo(&dialog));
        states << s;
    }
    return states;
}

}  // namespace mokemoke::test

// A settings dialog on a record of its own, with a saver window stand-in
// that records what the dialog asks of it, and a settings file in a fresh
// temporary folder.
#pragma once

#include <functional>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/dialog_model/preview_host.h"
#include "linux/dialog/range_slider.h"
#include "linux/dialog/settings_dialog.h"
#include "core/engine/ray_state.h"
#include "core/settings/ray_style.h"

namespace mokemoke::qt::testing {

class FakeHost : public PreviewHost {
public:
    // One entry per call, in order: "preview on", "preview off", "mode 13",
    // "length".
    std::vector<std::string> calls;
    // What the dialog asked to hear when the preview closes by itself.
    std::function<void()> preview_closed;

    void set_preview(bool on) override { calls.push_back(on ? "preview on" : "preview off"); }
    void set_draw_mode(std::int32_t mode) override { calls.push_back("mode " + std::to_string(mode)); }
    void trail_length_changed() override { calls.push_back("length"); }
    void on_preview_closed(std::function<void()> closed) override { preview_closed = std::move(closed); }
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/mm-dialog-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        path = folder / "もけもけ光線.ini";
    }

    void TearDown() override {
        dialog.reset();
        std::error_code ignored;
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(folder, ignored);
    }

    // Builds the dialog on `style` as it now stands.
    SettingsDialog& open() {
        dialog = std::make_unique<SettingsDialog>(style, path, host, &shared);
        QObject::connect(dialog.get(), &SettingsDialog::end_program, [this] { ++end_count; });
        return *dialog;
    }

    // The pages Frame3(0..2).
    std::vector<QWidget*> pages() const {
        return {dialog->control("Frame3", 0), dialog->control("Frame3", 1), dialog->control("Frame3", 2)};
    }
    QSlider* bar(int i) const { return dialog->control<QSlider>("Bar", i); }
    RangeSlider* range(int i) const { return dialog->control<RangeSlider>("Bar", i); }
    QString par(int i) const { return dialog->control<QLabel>("Par", i)->text(); }

    // A move of the thumb as the user makes it: the slider's value changes
    // with its signals on.
    void move(int bar_index, int value) { bar(bar_index)->setValue(value); }

    RayStyle style;
    SharedRayState shared;
    FakeHost host;
    std::filesystem::path folder;
    std::filesystem::path path;
    std::unique_ptr<SettingsDialog> dialog;
    int end_count = 0;
};

}  // namespace mokemoke::qt::testing

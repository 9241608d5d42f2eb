// The settings dialog as the program runs it: the real saver session and
// its window behind the dialog through the preview's life, the program's
// boxes, and a settings file in a fresh folder.
#pragma once

#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/dialog_model/preview_life.h"
#include "linux/dialog_boxes/dialog_boxes.h"
#include "linux/desktop/saver_session.h"
#include "linux/dialog/settings_dialog.h"
#include "support/temp_folder.h"

namespace mokemoke::qt::testing {

class PreviewRig {
public:
    RayStyle style;
    RaySession ray{style, 11};
    PointerDisplay pointer;
    SaverContext context{style, ray, pointer, 0, std::nullopt};
    test::TempFolder folder;
    std::unique_ptr<SaverSession> session;
    std::unique_ptr<PreviewLife> life;
    std::unique_ptr<SettingsDialog> dialog;
    int ends = 0;

    ~PreviewRig() {
        dialog.reset();
        life.reset();
        session.reset();
    }

    std::filesystem::path settings() const { return folder / "もけもけ光線.ini"; }

    // What run_dialog does, on `style` as it now stands.
    void open() {
        session = std::make_unique<SaverSession>(context, SaverRole::dialog, folder / "saver.lock");
        life = std::make_unique<PreviewLife>(*session);
        ASSERT_TRUE(life->open());
        QObject::connect(session.get(), &SaverSession::window_unloaded, [this] { life->window_closed(); });
        dialog = std::make_unique<SettingsDialog>(style, settings(), *life, &ray.shared());
        give_boxes(*dialog);
        QObject::connect(dialog.get(), &SettingsDialog::end_program, [this] { ++ends; });
        dialog->show();
    }

    // Runs the event loop until the shown saver window has run `ticks` more.
    bool runs_for(std::uint64_t ticks) {
        const auto start = ray.ticks_finished();
        return QTest::qWaitFor([&] { return ray.ticks_finished() >= start + ticks; }, 5000);
    }
};

}  // namespace mokemoke::qt::testing

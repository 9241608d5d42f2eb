// The settings dialog's model on the page's settings file, with the life of
// the saver behind it: every event of the page's controls goes to
// DialogModel::handle, whose requests go to the preview; the save-as box's
// save and OK are the page's to carry out.
#pragma once

#include <string>

#include "core/dialog_model/dialog_model.h"
#include "core/dialog_model/preset_list.h"
#include "core/dialog_model/preview_life.h"

namespace mokemoke::web {

class WebDialog {
public:
    // `style` is the live record the saver behind the dialog runs on, and
    // `window` that saver; both must outlive the dialog. Loads the window,
    // fills the preset list and runs set_par.
    WebDialog(RayStyle& style, SharedRayState* colour_target, PreviewWindow& window);

    DialogModel& model() { return model_; }
    const PreviewLife& life() const { return life_; }

    // An event on table row `row`, its requests carried out on the preview.
    DialogReply handle(std::size_t row, ControlEvent event);
    // Combo1's list read again from the file (another tab changed it).
    void refresh_presets() { model_.set_presets(presets_); }
    // Input on the preview closed it.
    void preview_closed_by_input() { life_.window_closed(); }

    // The save-as box's 「保存」: empty when saved (the box closes), else
    // the message to show with the box left open.
    std::string save_preset_as(const std::string& name);
    // OK: empty when saved, else the message (the dialog stays open).
    std::string ok();

private:
    RayStyle& style_;
    DialogModel model_;
    PresetList presets_;
    PreviewLife life_;
};

}  // namespace mokemoke::web

// The settings dialog's model on the page's settings file: every event the
// page's controls raise goes to DialogModel, the presets to PresetList, OK
// to ok_click; what the model returns is all the page shows.
#pragma once

#include <optional>
#include <string>

#include "core/dialog_model/dialog_model.h"
#include "core/dialog_model/preset_list.h"

namespace mokemoke::web {

class WebDialog {
public:
    // `style` is the live record the saver behind the dialog runs on; it
    // must outlive the dialog. Runs set_par and fills the preset list.
    explicit WebDialog(RayStyle& style, SharedRayState* colour_target = nullptr);

    DialogModel& model() { return model_; }
    const HostRequests& opening_requests() const { return opening_; }

    HostRequests load_preset(int position) { return model_.load_preset(presets_, position); }
    // The message to show; empty when there is none.
    std::string delete_preset() { return model_.delete_preset(presets_).message; }
    // The save-as box's 「保存」: empty when saved (the box closes), else
    // the message to show with the box left open.
    std::string save_preset_as(const std::string& name, HostRequests& requests);
    // OK: empty when saved, else the message (the dialog stays open).
    std::string ok();

private:
    RayStyle& style_;
    DialogModel model_;
    PresetList presets_;
    HostRequests opening_;
};

}  // namespace mokemoke::web

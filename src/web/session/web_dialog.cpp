#include "web/session/web_dialog.h"

#include "core/dialog_model/dialog_commands.h"
#include "core/dialog_model/preset_messages.h"
#include "web/session/web_settings.h"

namespace mokemoke::web {

WebDialog::WebDialog(RayStyle& style, SharedRayState* colour_target)
    : style_(style), model_(style, NumberFormat{}, colour_target), presets_(settings_path()) {
    opening_ = model_.set_par();
    model_.fill_preset_list(presets_);
}

std::string WebDialog::save_preset_as(const std::string& name, HostRequests& requests) {
    const PresetResult result = presets_.save_preset_as(name, style_);
    if (result.outcome != PresetOutcome::done) return save_failure_text(result, settings_path(), name);
    requests = model_.preset_saved(presets_, result);
    return {};
}

std::string WebDialog::ok() { return ok_click(style_, settings_path()).value_or(std::string()); }

}  // namespace mokemoke::web

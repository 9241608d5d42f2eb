/*
 * Runs the dialog's events and preset saves through the model and has carry_out apply the requests
 * that come back to life_, while OK goes straight to the settings file.
 */
#include "web/session/web_dialog.h"

#include "core/dialog_model/dialog_commands.h"
#include "core/dialog_model/preset_messages.h"
#include "core/dialog_model/preview_host.h"
#include "web/session/web_settings.h"

namespace mokemoke::web {

WebDialog::WebDialog(RayStyle& style, SharedRayState* colour_target, PreviewWindow& window)
    : style_(style), model_(style, NumberFormat{}, colour_target), presets_(settings_path()), life_(window) {
    // Registered before open(), so no close goes unreported; the lambda holds `this`, so the
    // object must stay where it was built.
    life_.on_preview_closed([this] { model_.preview_closed(); });
    life_.open();
    model_.set_presets(presets_);
    carry_out(model_.set_par(), life_);
}

DialogReply WebDialog::handle(std::size_t row, ControlEvent event) {
    DialogReply reply = model_.handle(row, event);
    carry_out(reply.requests, life_);
    return reply;
}

std::string WebDialog::save_preset_as(const std::string& name) {
    const PresetResult result = presets_.save_preset_as(name, style_);
    // A failure returns before preset_saved, so the model hears only of saves that happened.
    if (result.outcome != PresetOutcome::done) return save_failure_text(result, settings_path(), name);
    carry_out(model_.preset_saved(presets_, result), life_);
    return {};
}

std::string WebDialog::ok() { return ok_click(style_, settings_path()).value_or(std::string()); }

}  // namespace mokemoke::web

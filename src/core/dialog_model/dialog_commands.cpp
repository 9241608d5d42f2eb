/*
 * Saves the record for the OK button and, when that fails, builds a message naming the settings
 * path and, where there is one, the write error.
 */
#include "core/dialog_model/dialog_commands.h"

#include "core/settings/settings_file.h"
#include "core/files/utf8_path.h"

namespace mokemoke {

std::optional<std::string> ok_click(const RayStyle& style, const std::filesystem::path& settings_path) {
    SettingsFile file(settings_path);
    if (file.save_style(style, "RayStyle")) return std::nullopt;
    std::string message = "設定を保存できませんでした。\n保存先: " + utf8_text(settings_path);
    if (!file.write_error().empty()) message += "\n(" + file.write_error() + ")";
    return message;
}

}  // namespace mokemoke

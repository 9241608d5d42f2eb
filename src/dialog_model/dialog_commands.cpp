/*
 * Saves the record under the name RayStyle and returns nothing on success, or a warning text with
 * the target path on failure.
 */
#include "dialog_model/dialog_commands.h"

#include "settings/settings_file.h"

namespace mokemoke {

std::optional<std::string> ok_click(const RayStyle& style, const std::filesystem::path& settings_path) {
    if (SettingsFile(settings_path).save_style(style, "RayStyle")) return std::nullopt;
    const std::u8string path = settings_path.u8string();
    return "設定を保存できませんでした。\n保存先: " + std::string(path.begin(), path.end());
}

}  // namespace mokemoke

// The dialog's commands that end the configuration run.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/settings/ray_style.h"

namespace mokemoke {

// btn(0), OK: writes `style` as "RayStyle" into the settings file. Nothing
// when it was saved (the program ends now); otherwise the message to show
// (the dialog stays open, everything as it was), since a failed save must not
// look like success.
std::optional<std::string> ok_click(const RayStyle& style, const std::filesystem::path& settings_path);

}  // namespace mokemoke

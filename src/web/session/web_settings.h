// Where the page's settings file lies: one file in the browser's file system,
// which the page fills from its storage before the first read and copies
// back after every write.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/settings/ray_style.h"
#include "core/settings/tick_rate.h"

namespace mokemoke::web {

std::filesystem::path settings_path();

// The start-up's first run and load of "RayStyle" into `style` (the
// defaults on entry), and the pace into `tick_rate` when given; the reason
// when the stored file cannot be read.
std::optional<std::string> load_settings(RayStyle& style, TickRateSetting* tick_rate = nullptr);

// Why the stored file cannot be used as it is (it cannot be read, or
// writing it back would change its bytes), or nothing.
std::optional<std::string> stored_file_fault();

// A file the user picked, read by the same parser: on success its settings
// (every section and key, in code page 932 with CR LF, as the Windows
// program writes them) replace the stored file and nothing is returned;
// otherwise the message to show, and the stored file stays as it was.
std::optional<std::string> adopt_settings_file(const std::string& bytes, const std::string& name);

}  // namespace mokemoke::web

// The start-up before the dispatch: the single-instance test, the defaults,
// the first-run initialisation and the saved parameters (from one reading of
// the settings file), the desktop's password flag, a preset over the saved
// parameters and the random source, in that order.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "linux/desktop/desktop_settings.h"
#include "core/options/command_line.h"
#include "core/settings/ray_style.h"
#include "core/settings/settings_location.h"
#include "core/settings/tick_rate.h"

namespace mokemoke::qt {

// What the rest of the run shares: set once here, read by the windows.
struct StartupState {
    RayStyle style;
    std::int16_t password_protected = 0;
    std::uint64_t seed = 0;  // of the random source: --seed, else the clock
    // The walker's pace: --ticks-per-second, else the settings file's, else 64.
    double ticks_per_second = default_ticks_per_second;
    std::filesystem::path settings_file;
    // The settings file is not there and could not be made.
    bool settings_unwritable = false;
};

struct StartupPaths {
    SettingsLocation settings;
    std::optional<DesktopSettingsFile> desktop_settings;
    std::optional<std::filesystem::path> instance_lock;  // default lock when absent
};

// The paths a normal run uses.
StartupPaths default_startup_paths();

// Nothing when another instance's saver window exists: the program then
// ends at once without touching the settings file. A per-user settings file
// is made ready (seeded) before the first-run initialisation; a preset the
// request names is loaded over "RayStyle", or reported on standard error
// when the file has none of that name.
std::optional<StartupState> prepare_start(const LaunchRequest& request, const StartupPaths& paths);

}  // namespace mokemoke::qt

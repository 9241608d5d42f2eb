// The start-up every front end runs before its mode, in this order: the
// single-instance test, the settings file made ready (a per-user one seeded),
// the first-run initialisation and the saved parameters and pace from one
// reading of the file, the desktop's password flag, a preset over the saved
// parameters, the pace and the random source's seed. Nothing is shown here: what the user must
// hear comes back as lines, which each front end shows its own way.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/options/command_line.h"
#include "core/settings/ray_style.h"
#include "core/settings/settings_location.h"
#include "core/settings/tick_rate.h"

namespace mokemoke {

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

// What the start-up needs from the system the front end runs on.
class StartupHost {
public:
    virtual ~StartupHost() = default;
    // Another instance's saver window exists.
    virtual bool saver_running() = 0;
    // The desktop's password flag (Windows' registry, the desktop settings
    // file on Linux). What is wrong with where it was read from is added to
    // `said`, a line each.
    virtual std::int16_t password_flag(std::vector<std::string>& said) = 0;
};

struct Startup {
    // Nothing when another instance's saver window exists: the program then
    // ends at once, the settings file untouched.
    std::optional<StartupState> state;
    // For the user, in the order they arose: one line each, without the
    // program's name.
    std::vector<std::string> said;
};

// A preset the request names is loaded over "RayStyle"; one the file lacks
// is said, and the saved settings are used. A file that is there but
// cannot be read is said once (its settings and presets would seem lost),
// as is one the first run could not make (nothing set would be kept), and a
// pace in it that cannot be used (unless --ticks-per-second overrides it).
Startup prepare_start(const LaunchRequest& request, const SettingsLocation& location, StartupHost& host);

}  // namespace mokemoke

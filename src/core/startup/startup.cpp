#include "core/startup/startup.h"

#include <cstdio>

#include "core/engine/random_source.h"
#include "core/files/config_folder.h"
#include "core/files/file_exists.h"
#include "core/files/utf8_path.h"
#include "core/options/argument_text.h"
#include "core/settings/settings_file.h"

namespace mokemoke {

Startup prepare_start(const LaunchRequest& request, const SettingsLocation& location, StartupHost& host) {
    Startup result;
    if (host.saver_running()) return result;

    StartupState state;
    state.settings_file = location.file;
    const std::string shown = printable(utf8_text(location.file));
    prepare_settings_file(location);
    SettingsFile settings(location.file);
    // The first-run initialisation and the load of "RayStyle" and the pace,
    // from one reading of the file (the password flag between them does not
    // touch it). A file that is there but cannot be read is said, since its
    // settings and presets would seem lost, and so is a first run that
    // could not be written: nothing the user sets would be kept.
    TickRateSetting pace;
    bool first_run_failed = false;
    const auto unreadable = settings.initialise_and_load(state.style, &pace, &first_run_failed);
    if (unreadable) {
        result.said.push_back("the settings file " + shown + " cannot be read (" + *unreadable +
                              "): the defaults are used and the file is never written");
    } else if (first_run_failed) {
        state.settings_unwritable = true;
        if (file_exists(location.file)) {
            result.said.push_back("the settings file " + shown + " cannot be written (" +
                                  printable(settings.write_error()) + "): the defaults are used");
        } else {
            const std::string_view choice = config_folder_choice();
            result.said.push_back("the settings file " + shown + " cannot be created: make " +
                                  printable(utf8_text(location.file.parent_path())) + " a folder you can write" +
                                  (location.per_user && !choice.empty() ? " (or " + std::string(choice) + ")" : "") +
                                  "; until then the defaults are used and nothing is saved");
        }
    }
    state.password_protected = host.password_flag(result.said);
    // An unreadable file has been said already, once.
    if (request.preset && !unreadable && !load_preset(settings, state.style, *request.preset))
        result.said.push_back("--preset: no preset named " + in_single_quotes(*request.preset) + " in " +
                              in_single_quotes(utf8_text(location.file)) + "; the saved settings are used");
    if (pace.unusable && !request.ticks_per_second) {
        char fallback[32];
        std::snprintf(fallback, sizeof fallback, "%g", default_ticks_per_second);
        result.said.push_back(std::string(tick_rate_key) + "=" + printable(*pace.unusable) + " in [" +
                              std::string(tick_rate_section) + "] of " + shown +
                              " is not a number of ticks a second from 1 to 500; " + fallback + " is used");
    }
    state.ticks_per_second = request.ticks_per_second.value_or(pace.ticks_per_second);
    state.seed = request.seed.value_or(RandomSource::clock_seed());
    result.state = std::move(state);
    return result;
}

}  // namespace mokemoke

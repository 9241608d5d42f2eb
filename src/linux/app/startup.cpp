#include "linux/app/startup.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "linux/desktop/instance_lock.h"
#include "core/engine/random_source.h"
#include "core/options/argument_text.h"
#include "core/files/trusted_path.h"
#include "core/settings/settings_file.h"

namespace mokemoke::qt {

StartupPaths default_startup_paths() {
    return {settings_location(), default_desktop_settings_file(), std::nullopt};
}

std::optional<StartupState> prepare_start(const LaunchRequest& request, const StartupPaths& paths) {
    const bool running = paths.instance_lock ? saver_instance_running(*paths.instance_lock)
                                             : saver_instance_running();
    if (running) return std::nullopt;

    StartupState state;
    state.settings_file = paths.settings.file;
    prepare_settings_file(paths.settings);
    SettingsFile settings(paths.settings.file);
    // The first-run initialisation and the load of "RayStyle", from one
    // reading of the file (the password flag between them does not touch
    // it). A file that is there but cannot be read is said, since its
    // settings and presets would seem lost, and so is a first run that
    // could not be written.
    TickRateSetting pace;
    bool first_run_failed = false;
    const auto unreadable = settings.initialise_and_load(state.style, &pace, &first_run_failed);
    if (const auto& why = unreadable) {
        std::fprintf(stderr,
                     "mokemoke: the settings file %s cannot be read (%s): the defaults are used and the "
                     "file is never written\n",
                     paths.settings.file.c_str(), why->c_str());
    } else if (first_run_failed) {
        // Nothing the user sets would be kept, which a start that says
        // nothing would hide. Whether the file is there is asked by the
        // walk, which no path length defeats.
        state.settings_unwritable = true;
        const auto walked = walk_path(paths.settings.file);
        const std::string file = printable(paths.settings.file.string());
        if (walked && walked->exists) {
            std::fprintf(stderr, "mokemoke: the settings file %s cannot be written (%s): the defaults are used\n",
                         file.c_str(), printable(settings.write_error()).c_str());
        } else {
            const std::string folder = paths.settings.file.parent_path().string();
            std::fprintf(stderr,
                         "mokemoke: the settings file %s cannot be created: make %s a folder you can write%s; "
                         "until then the defaults are used and nothing is saved\n",
                         file.c_str(), printable(folder).c_str(),
                         paths.settings.per_user ? " (or set XDG_CONFIG_HOME to one)" : "");
        }
    }
    if (paths.desktop_settings) {
        const DesktopSettingsFile& desktop = *paths.desktop_settings;
        state.password_protected = read_password_flag(desktop);
        if (const auto text = unreadable_password_flag(desktop))
            std::fprintf(stderr,
                         "mokemoke: ScreenSaveUsePassword=%s in %s is not a number, so no password is "
                         "asked; write 1 there to ask for it, 0 not to\n",
                         printable(*text).c_str(), desktop.path.c_str());
        // Ignored settings would quietly turn the password off: say so.
        if (!desktop_settings_usable(desktop)) {
            std::fprintf(stderr,
                         "mokemoke: the password settings in %s are ignored: the file and its "
                         "folder must be yours and writable by you alone\n",
                         desktop.path.c_str());
        } else if (stored_password(desktop) == StoredPassword::broken) {
            // No entry could match it, and the saver locks nothing: asking
            // would only keep its owner from ending it.
            state.password_protected = 0;
            std::fprintf(stderr,
                         "mokemoke: the password in %s is not a usable yescrypt hash, so no password "
                         "is asked; set a new one with \"mokemoke /a\"\n",
                         desktop.path.c_str());
        }
    }
    // An unreadable file has been reported already, once.
    if (request.preset && !unreadable && !load_preset(settings, state.style, *request.preset))
        std::fprintf(stderr, "mokemoke: --preset: no preset named %s in %s; the saved settings are used\n",
                     in_single_quotes(*request.preset).c_str(), in_single_quotes(paths.settings.file.string()).c_str());
    if (pace.unusable && !request.ticks_per_second)
        std::fprintf(stderr,
                     "mokemoke: %s=%s in [%s] of %s is not a number of ticks a second from 1 to 500; "
                     "%g is used\n",
                     std::string(tick_rate_key).c_str(), printable(*pace.unusable).c_str(),
                     std::string(tick_rate_section).c_str(), printable(paths.settings.file.string()).c_str(),
                     default_ticks_per_second);
    state.ticks_per_second = request.ticks_per_second.value_or(pace.ticks_per_second);
    state.seed = request.seed.value_or(RandomSource::clock_seed());
    return state;
}

}  // namespace mokemoke::qt

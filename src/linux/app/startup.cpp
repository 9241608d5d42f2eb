/*
 * Gathers what the start-up needs from the desktop and hands it to prepare_start. start_up wraps
 * the paths in a DesktopStartupHost, through which the core can ask whether a saver runs and what
 * the password switch says. Complaints are collected as lines instead of being printed on the
 * spot, and start_up writes them all to standard error.
 */
#include "linux/app/startup.h"

#include <cstdio>

#include "core/options/argument_text.h"
#include "linux/desktop/instance_lock.h"

namespace mokemoke::qt {

StartupPaths default_startup_paths() {
    return {settings_location(), default_desktop_settings_file(), std::nullopt};
}

bool DesktopStartupHost::saver_running() {
    return paths_.instance_lock ? saver_instance_running(*paths_.instance_lock) : saver_instance_running();
}

std::int16_t DesktopStartupHost::password_flag(std::vector<std::string>& said) {
    if (!paths_.desktop_settings) return 0;
    const DesktopSettingsFile& desktop = *paths_.desktop_settings;
    const std::string where = printable(desktop.path.string());
    // Already 0 for a missing or unreadable switch and for ignored settings, so the checks below
    // only add messages, except that a broken hash also clears the flag.
    std::int16_t flag = read_password_flag(desktop);
    if (const auto text = unreadable_password_flag(desktop))
        said.push_back("ScreenSaveUsePassword=" + printable(*text) + " in " + where +
                       " is not a number, so no password is asked; write 1 there to ask for it, 0 not to");
    // Ignored settings would quietly turn the password off: say so.
    if (!desktop_settings_usable(desktop)) {
        said.push_back("the password settings in " + where +
                       " are ignored: the file and its folder must be yours and writable by you alone");
    } else if (stored_password(desktop) == StoredPassword::broken) {
        // No entry could match it, and the saver locks nothing: asking
        // would only keep its owner from ending it.
        flag = 0;
        said.push_back("the password in " + where +
                       " is not a usable yescrypt hash, so no password is asked; set a new one with "
                       "\"mokemoke /a\"");
    }
    return flag;
}

std::optional<StartupState> start_up(const LaunchRequest& request, const StartupPaths& paths) {
    // The host keeps a reference to `paths`, which outlives it here.
    DesktopStartupHost host(paths);
    Startup start = prepare_start(request, paths.settings, host);
    for (const std::string& line : start.said) std::fprintf(stderr, "mokemoke: %s\n", line.c_str());
    return std::move(start.state);
}

}  // namespace mokemoke::qt

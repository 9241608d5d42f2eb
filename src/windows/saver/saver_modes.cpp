#include "windows/saver/saver_modes.h"

#include <windows.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "core/engine/preview_scale.h"
#include "core/engine/random_source.h"
#include "core/engine/ray_session.h"
#include "core/settings/ray_style.h"
#include "core/settings/settings_file.h"
#include "core/settings/settings_location.h"
#include "windows/saver/desktop_services.h"
#include "windows/saver/host_window.h"
#include "windows/saver/saver_window.h"
#include "windows/saver/wide_text.h"

namespace mokemoke::win32 {
namespace {

std::string shown_path(const std::filesystem::path& path) {
    return utf8_from_wide(path.wstring());
}

HWND window_from_number(std::uint32_t number) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(number));
}

int run_saver(const LaunchRequest& launch, RayStyle& style, double ticks_per_second, std::int16_t password_protected,
              HWND host) {
    PasswordFacility passwords;
    const std::uint64_t seed = launch.seed.value_or(RandomSource::clock_seed());
    RaySession session(style, seed);
    session.set_pace(ticks_per_second);
    SaverWindowSetup setup;
    setup.seed = seed;
    setup.role = *saver_role(launch);
    setup.password_protected = password_protected;
    setup.hide_pointer = style.hide_pointer == 1;
    setup.host = host;
    auto window = SaverWindow::create(session, setup, passwords);
    if (!window) return 1;
    return run_saver_loop(*window);
}

}  // namespace

int run_saver_mode(const LaunchRequest& launch, DialogRun dialog) {
    if (launch.mode == LaunchMode::xscreensaver_hack || launch.in_window) {
        print_error_line("mokemoke: --root, --window-id and --window are for X11; on Windows use /s or /p");
        return 2;
    }
    // A saver window of another instance, full screen or behind its
    // settings, ends this one at once, before anything is touched.
    if (saver_window_exists()) return 0;

    RayStyle style;
    const SettingsLocation location = settings_location();
    prepare_settings_file(location);
    SettingsFile settings(location.file);
    TickRateSetting pace;
    const auto unreadable = settings.initialise_and_load(style, &pace);
    std::error_code ec;
    bool unwritable = false;
    if (unreadable) {
        print_error_line("mokemoke: the settings file " + shown_path(location.file) + " cannot be read (" +
                         *unreadable + "): the defaults are used and the file is never written");
    } else if (!std::filesystem::exists(location.file, ec)) {
        // The first run could not make the file (a folder that cannot be
        // written, a path too long for Windows, a lock that is a folder):
        // nothing the user sets would be kept.
        unwritable = true;
        print_error_line("mokemoke: the settings file " + shown_path(location.file) +
                         " cannot be created: make " + shown_path(location.file.parent_path()) +
                         " a folder you can write; until then the defaults are used and nothing is saved");
    }
    if (pace.unusable && !launch.ticks_per_second)
        print_error_line("mokemoke: " + std::string(tick_rate_key) + "=" + *pace.unusable + " in [" +
                         std::string(tick_rate_section) + "] of " + shown_path(location.file) +
                         " is not a number of ticks a second from 1 to 500; 64 is used");
    const double ticks_per_second = launch.ticks_per_second.value_or(pace.ticks_per_second);
    const std::int16_t password_protected = read_password_flag();
    if (launch.preset && !unreadable && !load_preset(settings, style, *launch.preset))
        print_error_line("mokemoke: --preset: no preset named '" + *launch.preset + "' in '" +
                         shown_path(location.file) + "'; the saved settings are used");

    switch (launch.mode) {
    case LaunchMode::full_screen:
        return run_saver(launch, style, ticks_per_second, password_protected, nullptr);
    case LaunchMode::preview: {
        HWND host = window_from_number(launch.window_number);
        // The desktop window would get a preview over every monitor that
        // no input ends; a message-only one would show nothing, forever.
        if (const HostKind kind = host_kind(host); kind != HostKind::usable) {
            print_error_line("mokemoke: the preview cannot be shown in window " +
                             std::to_string(launch.window_number) + ": " + host_refusal(kind));
            return 2;
        }
        scale_for_preview(style);
        return run_saver(launch, style, ticks_per_second, password_protected, host);
    }
    case LaunchMode::change_password: {
        HWND owner = window_from_number(launch.window_number);
        if (!owner) owner = GetForegroundWindow();
        // Where Windows has no such dialog (every NT-based one), it locks
        // the session itself when the saver ends: nothing to change here.
        PasswordFacility passwords;
        passwords.change_password(owner);
        return 0;
    }
    case LaunchMode::dialog: {
        HWND owner = window_from_number(launch.window_number);
        return dialog(style, ticks_per_second, location.file, IsWindow(owner) ? owner : nullptr);
    }
    case LaunchMode::end_at_once:
        // Such a letter only makes the settings file; that failing is a failure.
        return unwritable ? 1 : 0;
    case LaunchMode::xscreensaver_hack:
        break;
    }
    return 0;
}

}  // namespace mokemoke::win32

#include "windows/saver/saver_modes.h"

#include <windows.h>

#include "core/engine/preview_scale.h"
#include "core/engine/ray_session.h"
#include "core/settings/ray_style.h"
#include "core/settings/settings_location.h"
#include "core/startup/startup.h"
#include "windows/saver/desktop_services.h"
#include "windows/saver/host_window.h"
#include "windows/saver/saver_window.h"
#include "windows/saver/wide_text.h"

namespace mokemoke::win32 {
namespace {

HWND window_from_number(std::uint32_t number) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(number));
}

// The start-up's questions, answered by Windows.
class WindowsStartupHost final : public StartupHost {
public:
    // A saver window of another instance, full screen or behind its
    // settings, ends this one at once, before anything is touched.
    bool saver_running() override { return saver_window_exists(); }
    std::int16_t password_flag(std::vector<std::string>&) override { return read_password_flag(); }
};

int run_saver(const LaunchRequest& launch, StartupState& state, HWND host) {
    PasswordFacility passwords;
    RaySession session(state.style, state.seed);
    session.set_pace(state.ticks_per_second);
    SaverWindowSetup setup;
    setup.seed = state.seed;
    setup.role = *saver_role(launch);
    setup.password_protected = state.password_protected;
    setup.hide_pointer = state.style.hide_pointer == 1;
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
    WindowsStartupHost windows;
    const SettingsLocation location = settings_location();
    Startup start = prepare_start(launch, location, windows);
    for (const std::string& line : start.said) print_error_line("mokemoke: " + line);
    if (!start.state) return 0;
    StartupState& state = *start.state;

    switch (launch.mode) {
    case LaunchMode::full_screen:
        return run_saver(launch, state, nullptr);
    case LaunchMode::preview: {
        HWND host = window_from_number(launch.window_number);
        // The desktop window would get a preview over every monitor that
        // no input ends; a message-only one would show nothing, forever.
        if (const HostKind kind = host_kind(host); kind != HostKind::usable) {
            print_error_line("mokemoke: the preview cannot be shown in window " +
                             std::to_string(launch.window_number) + ": " + host_refusal(kind));
            return 2;
        }
        scale_for_preview(state.style);
        return run_saver(launch, state, host);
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
        return dialog(state.style, state.ticks_per_second, location.file, IsWindow(owner) ? owner : nullptr);
    }
    case LaunchMode::end_at_once:
        // Such a letter only makes the settings file; that failing is a failure.
        return state.settings_unwritable ? 1 : 0;
    case LaunchMode::xscreensaver_hack:
        break;
    }
    return 0;
}

}  // namespace mokemoke::win32

// The core's start-up with this desktop's answers: the instance lock, and the
// password switch of the desktop settings file with what is wrong with it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/options/command_line.h"
#include "core/settings/settings_location.h"
#include "core/startup/startup.h"
#include "linux/desktop/desktop_settings.h"

namespace mokemoke::qt {

struct StartupPaths {
    SettingsLocation settings;
    std::optional<DesktopSettingsFile> desktop_settings;
    std::optional<std::filesystem::path> instance_lock;  // default lock when absent
};

// The paths a normal run uses.
StartupPaths default_startup_paths();

class DesktopStartupHost final : public StartupHost {
public:
    explicit DesktopStartupHost(const StartupPaths& paths) : paths_(paths) {}
    bool saver_running() override;
    // 0 without desktop settings. A switch that is not a number, settings
    // that are ignored and a stored password that no entry could match are
    // said; the last turns the password off.
    std::int16_t password_flag(std::vector<std::string>& said) override;

private:
    const StartupPaths& paths_;
};

// prepare_start with these paths, its lines on standard error. Nothing when
// another instance's saver window exists.
std::optional<StartupState> start_up(const LaunchRequest& request, const StartupPaths& paths);

}  // namespace mokemoke::qt

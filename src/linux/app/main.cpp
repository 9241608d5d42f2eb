// The program's entry: the headless render, or the screen-saver start-up and
// its dispatch on the mode letter.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/options/command_line.h"
#include "linux/app/out_of_memory.h"
#include "linux/app/render_command.h"
#include "linux/app/saver_modes.h"
#include "linux/app/startup.h"
#include "linux/desktop/quit_signals.h"

namespace {

int render(const std::vector<std::string>& args) {
    auto parsed = mokemoke::parse_render_options(args);
    if (const auto* error = std::get_if<mokemoke::ArgumentError>(&parsed)) {
        std::fprintf(stderr, "mokemoke: %s\n", error->message.c_str());
        return 2;
    }
    return mokemoke::qt::run_render(std::get<mokemoke::RenderOptions>(parsed));
}

}  // namespace

int main(int argc, char** argv) {
    mokemoke::qt::end_on_out_of_memory();
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::optional<std::string_view> hack_window;
    if (const char* env = std::getenv("XSCREENSAVER_WINDOW")) hack_window = env;

    const mokemoke::CommandLine command = mokemoke::parse_command_line(args, hack_window);
    switch (command.action) {
    case mokemoke::CommandAction::render:
        return render(args);
    case mokemoke::CommandAction::help:
        std::printf("%s%s\nThe headless render:\n%s", mokemoke::usage_text("mokemoke").c_str(),
                    mokemoke::settings_file_usage(mokemoke::settings_location(),
                                                  "$XDG_CONFIG_HOME/mokemoke/ (else ~/.config/mokemoke/)")
                        .c_str(),
                    mokemoke::render_usage().c_str());
        return 0;
    case mokemoke::CommandAction::version:
        std::printf("mokemoke %s\n", MOKEMOKE_VERSION);
        return 0;
    case mokemoke::CommandAction::error:
        // The instance is tested first: beside a running one, this start ends quietly.
        if (command.after_instance_test) {
            const mokemoke::qt::StartupPaths paths = mokemoke::qt::default_startup_paths();
            if (mokemoke::qt::DesktopStartupHost(paths).saver_running()) return 0;
        }
        std::fprintf(stderr, "mokemoke: %s\n", command.message.c_str());
        return 2;
    case mokemoke::CommandAction::launch:
        break;
    }

    auto state = mokemoke::qt::start_up(command.request, mokemoke::qt::default_startup_paths());
    if (!state) return 0;  // another instance's saver window exists
    // Such a letter only makes the settings file; that failing is a failure.
    if (command.request.mode == mokemoke::LaunchMode::end_at_once) return state->settings_unwritable ? 1 : 0;
    const int status = mokemoke::qt::run_saver_mode(command.request, *state, argv[0]);
    // Cleaned up by now (the windows and the toolkit are gone); a hack then
    // ends by the signal that stopped it, as its host expects of a hack.
    if (command.request.mode == mokemoke::LaunchMode::xscreensaver_hack)
        mokemoke::qt::end_by_signal(mokemoke::qt::received_quit_signal());
    return status;
}

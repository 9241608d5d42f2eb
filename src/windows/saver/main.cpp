// The entry of mokemoke.scr: the command line as Windows gives it, read by
// the same parsers as the Linux program's, then the mode.
#include <windows.h>

#include <shellapi.h>

#include <span>
#include <string>
#include <variant>
#include <vector>

#include "core/options/command_line.h"
#include "core/options/render_options.h"
#include "core/settings/settings_location.h"
#include "windows/dialog/run_dialog.h"
#include "windows/saver/desktop_services.h"
#include "windows/saver/saver_modes.h"
#include "windows/saver/render_command.h"
#include "windows/saver/wide_text.h"

namespace {

// What the .scr takes: Windows' modes (no xscreensaver hack, no --window)
// and a render written as a BMP still.
constexpr mokemoke::FrontEndOptions scr_options{
    mokemoke::mode_dialog | mokemoke::mode_full_screen | mokemoke::mode_preview | mokemoke::mode_password |
        mokemoke::mode_other | mokemoke::mode_render,
    "FILE.bmp",
    "run the ray headless and save the picture as a\n"
    "BMP file; the options of the headless render\n"
    "belong to it",
    false,
};

std::vector<std::string> arguments() {
    std::vector<std::string> args;
    int count = 0;
    if (LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i) args.push_back(mokemoke::win32::utf8_from_wide(argv[i]));
        LocalFree(argv);
    }
    return args;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    using namespace mokemoke;
    using namespace mokemoke::win32;
    const std::vector<std::string> args = arguments();
    const CommandLine command = parse_command_line(std::span<const std::string>(args), std::nullopt);
    switch (command.action) {
    case CommandAction::help:
        print_output(usage_text("mokemoke.scr", scr_options) +
                     settings_file_usage(settings_location(), "%APPDATA%\\mokemoke\\") + "\nThe headless render:\n" +
                     render_usage(scr_options));
        return 0;
    case CommandAction::version:
        print_output("mokemoke " MOKEMOKE_VERSION "\n");
        return 0;
    case CommandAction::error:
        // The instance is tested first: beside a running one, this start ends quietly.
        if (command.after_instance_test && saver_window_exists()) return 0;
        print_error_line("mokemoke: " + command.message);
        return 2;
    case CommandAction::render: {
        const auto options = parse_render_options(args);
        if (const auto* error = std::get_if<ArgumentError>(&options)) {
            print_error_line("mokemoke: " + error->message);
            return 2;
        }
        return run_render(std::get<RenderOptions>(options));
    }
    case CommandAction::launch:
        break;
    }
    return run_saver_mode(command.request, run_settings_dialog);
}

#include "windows/dialog/run_dialog.h"

#include "windows/dialog/settings_window.h"
#include "windows/saver/wide_text.h"

namespace mokemoke {

int run_settings_dialog(RayStyle& style, const std::filesystem::path& settings_path, HWND owner) {
    SettingsWindow dialog(style, settings_path, owner);
    if (!dialog.handle()) {
        print_error_line("mokemoke: Windows cannot make the settings dialog");
        return 1;
    }
    dialog.on_end([] { PostQuitMessage(0); });
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (dialog.dialog_message(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

}  // namespace mokemoke

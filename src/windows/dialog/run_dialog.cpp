#include "windows/dialog/run_dialog.h"

#include "core/engine/random_source.h"
#include "windows/dialog/settings_window.h"
#include "windows/saver/saver_session.h"
#include "windows/saver/wide_text.h"

namespace mokemoke::win32 {

int run_settings_dialog(RayStyle& style, const std::filesystem::path& settings_path, HWND owner) {
    SaverSession session(style, RandomSource::clock_seed());
    // Maximised and hidden while the dialog is open: it marks the instance,
    // and the dialog's preview shows it.
    if (!session.window()) return 1;
    SettingsWindow dialog(style, settings_path, owner, &session, &session.ray().shared());
    if (!dialog.handle()) {
        print_error_line("mokemoke: Windows cannot make the settings dialog");
        return 1;
    }
    session.set_dialog(dialog.handle());
    dialog.on_end([] { PostQuitMessage(0); });
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (dialog.dialog_message(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

}  // namespace mokemoke::win32

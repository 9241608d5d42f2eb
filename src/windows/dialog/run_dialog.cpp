#include "windows/dialog/run_dialog.h"

#include "windows/dialog/dialog_preview.h"
#include "windows/dialog/settings_window.h"
#include "windows/saver/wide_text.h"

namespace mokemoke::win32 {

int run_settings_dialog(RayStyle& style, double ticks_per_second, const std::filesystem::path& settings_path,
                        HWND owner) {
    DialogPreview preview(style, ticks_per_second);
    SettingsWindow dialog(style, settings_path, owner, &preview);
    if (!dialog.handle()) {
        print_error_line("mokemoke: Windows cannot make the settings dialog");
        return 1;
    }
    preview.set_dialog(dialog.handle());
    preview.on_closed([&dialog] { dialog.preview_closed(); });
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

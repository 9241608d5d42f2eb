#include "windows/dialog/run_dialog.h"

#include "core/dialog_model/preview_life.h"
#include "core/engine/random_source.h"
#include "windows/dialog/settings_window.h"
#include "windows/saver/host_window.h"
#include "windows/saver/saver_session.h"
#include "windows/saver/wide_text.h"

namespace mokemoke::win32 {
namespace {

// How often an owner of another process is looked at: its end is seen
// within this many milliseconds.
constexpr UINT owner_check_ms = 200;

}  // namespace

int run_settings_dialog(RayStyle& style, double ticks_per_second, const std::filesystem::path& settings_path,
                        HWND owner) {
    // The session marks the instance for the dialog's whole life; its saver
    // window, hidden over the screen, is the dialog's preview.
    SaverSession session(style, RandomSource::clock_seed(), ticks_per_second);
    PreviewLife life(session);
    session.on_closed([&life] { life.window_closed(); });
    if (!session.mark() || !life.open()) return 1;
    SettingsWindow dialog(style, settings_path, owner, &life, &session.ray().shared());
    if (!dialog.handle()) {
        print_error_line("mokemoke: Windows cannot make the settings dialog");
        return 1;
    }
    session.set_dialog(dialog.handle());
    dialog.on_end([] { PostQuitMessage(0); });
    // The dialog goes with its owner, as an owned window does, also when
    // the owner's process ends without destroying it: as if cancelled.
    const HostWatch owner_watch(owner);
    const UINT_PTR owner_timer = owner ? SetTimer(nullptr, 0, owner_check_ms, nullptr) : 0;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER && !message.hwnd && message.wParam == owner_timer) {
            if (owner_watch.gone()) break;
            continue;
        }
        if (dialog.dialog_message(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (owner_timer) KillTimer(nullptr, owner_timer);
    return 0;
}

}  // namespace mokemoke::win32

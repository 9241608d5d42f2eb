// The settings dialog (Form2) as a Win32 view of the dialog model: one
// common control for each row of the control table, placed from its twips
// at the monitor's DPI; every user event goes to the model's one entry,
// the controls then show the state it returns, and the view carries out its
// reply: the saver window's requests, the boxes, OK's save, キャンセル.
#pragma once

#include <windows.h>

#include <commctrl.h>
// windows.h's DialogBox macro would rename the model's DialogBox here.
#undef DialogBox

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/dialog_model/dialog_model.h"
#include "core/dialog_model/preset_list.h"
#include "core/dialog_model/preview_host.h"
#include "core/settings/ray_style.h"

namespace mokemoke {
struct SharedRayState;
}

namespace mokemoke::win32 {

class BoxWindow;

// BM_SETCHECK's state for a tick.
int button_check(Tick tick);


class SettingsWindow {
public:
    // Builds the dialog on `style` (which must outlive it), runs set_par and
    // shows it: owned by `owner` where one is given, centred on the monitor
    // of its owner or, without one, on the primary monitor's work area.
    // `host`, when given, is the saver window behind the dialog; `shared`
    // receives the start-colour swatch's colour as the colour target.
    SettingsWindow(RayStyle& style, std::filesystem::path settings_path, HWND owner, PreviewHost* host = nullptr,
                   SharedRayState* shared = nullptr);
    ~SettingsWindow();
    SettingsWindow(const SettingsWindow&) = delete;
    SettingsWindow& operator=(const SettingsWindow&) = delete;

    // Null when Windows could not make the window.
    HWND handle() const { return window_; }
    // The control of `name`(`index`), null for one not in the table.
    HWND control(std::string_view name, int index = -1) const;
    // The page windows holding the tabs' controls.
    HWND page(int tab) const { return pages_[static_cast<std::size_t>(tab)]; }
    const DialogModel& model() const { return model_; }
    const PresetList& presets() const { return presets_; }
    // The save-as or About box while one is open.
    HWND open_box() const;
    UINT dpi() const { return dpi_; }

    // The run is over: OK saved, キャンセル, or the dialog was closed.
    bool ended() const { return ended_; }
    void on_end(std::function<void()> end) { on_end_ = std::move(end); }
    // Shows a one-line message owned by a window; MessageBoxW unless replaced (tests).
    std::function<void(HWND owner, const std::wstring& text)> show_message;
    // Asks a question owned by a window, true for Yes; MessageBoxW unless replaced (tests).
    std::function<bool(HWND owner, const std::wstring& text)> ask_question;

    // Input on the preview closed the saver window.
    void preview_closed();
    // The keyboard's dialog navigation for the dialog and an open box.
    bool dialog_message(MSG& message);

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    static LRESULT CALLBACK page_procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    static LRESULT CALLBACK swatch_procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    static LRESULT CALLBACK range_procedure(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR id,
                                            DWORD_PTR self);
    LRESULT handle_message(UINT message, WPARAM w, LPARAM l);

    void build(HWND owner);
    void make_fonts();
    void lay_out();
    RECT designed_rect(std::size_t row) const;
    void place_value_label(std::size_t row);
    void show_state();
    void carry_out(const HostRequests& requests);
    // A control's WM_COMMAND as the model's event.
    void command(std::size_t row, int code);
    // The one way an event reaches the model; then the controls show its
    // state and the reply is carried out.
    void react(std::size_t row, ControlEvent event);
    // A message box the model has opened, shown and closed.
    void show_box_message(const std::wstring& text);
    void end();
    void open_save_as();
    void open_about();
    void box_closed();
    int row_of(HWND control) const;

    std::filesystem::path settings_path_;
    PreviewHost* host_;
    DialogModel model_;
    PresetList presets_;
    HWND window_ = nullptr;
    HWND tool_tips_ = nullptr;
    std::array<HWND, 3> pages_{};
    std::vector<HWND> controls_;  // parallel to dialog_controls()
    HFONT font_ = nullptr;
    HFONT small_font_ = nullptr;
    UINT dpi_ = 96;
    bool ended_ = false;
    bool showing_ = false;
    std::function<void()> on_end_;
    std::unique_ptr<BoxWindow> box_;
};

}  // namespace mokemoke::win32

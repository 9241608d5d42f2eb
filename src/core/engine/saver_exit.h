// How input ends the saver window: the exit request with its password check,
// the mouse-move test, and the pointer's display count that stands in for
// the Windows ShowCursor counter. No window is needed here: the window
// forwards its events and supplies the few services of ExitHost.
#pragma once

#include <cstdint>
#include <functional>

#include "core/engine/saver_role.h"

namespace mokemoke {

// The pointer's display count, process-wide like ShowCursor's: the pointer
// is shown while the count is 0 or more. `on_change` hears every change of
// visibility (not every call), so the window can switch its cursor.
class PointerDisplay {
public:
    explicit PointerDisplay(std::function<void(bool visible)> on_change = {});

    // ShowCursor(show): one step up or down; the count after the call.
    std::int32_t show_cursor(bool show);

    std::int32_t count() const { return count_; }
    bool visible() const { return count_ >= 0; }

    void set_listener(std::function<void(bool visible)> on_change) { on_change_ = std::move(on_change); }

    // Where the platform keeps the count itself (Windows' ShowCursor), every
    // call goes to `counter`, which returns the count after it.
    void set_counter(std::function<std::int32_t(bool show)> counter) { counter_ = std::move(counter); }

private:
    std::int32_t count_ = 0;
    std::function<void(bool)> on_change_;
    std::function<std::int32_t(bool)> counter_;
};

// ShowCursor(TRUE) until the count is 0 or more; at least one call.
void show_pointer(PointerDisplay& pointer);
// ShowCursor(FALSE) until the count is below 0; at least one call.
void hide_pointer(PointerDisplay& pointer);

// What the exit request needs from the saver window and the desktop.
class ExitHost {
public:
    virtual ~ExitHost() = default;
    // The desktop's password prompt, modal to the window; true when accepted.
    virtual bool verify_password() = 0;
    // The system's screen-saver-running state, cleared; a no-op where the
    // platform keeps no such state.
    virtual void clear_saver_running() = 0;
    // Unloads and releases the saver window. Called at most once.
    virtual void unload_window() = 0;
};

// The input handling of one saver window; made with the window and dropped
// with it, so a new window starts from last_mouse 0, 0.
class SaverExit {
public:
    SaverExit(SaverRole role, std::int16_t password_protected, PointerDisplay& pointer, ExitHost& host);

    // Key down and mouse button down; nothing in a role that input does not end.
    void request_exit();

    // A mouse move to (x, y) in window pixels; `mouse_sensitivity` is the
    // record's field (tolerance ten times it). Before the walker has run
    // (`walker_started` false) a move only records where the pointer is, as
    // the move a window gets when it appears under the pointer must; after
    // that every move is measured, whatever the walker's ring slot. In a
    // role that pointer moves do not end, every move only records.
    void mouse_move(double x, double y, bool walker_started, std::int32_t mouse_sensitivity);
    // Whether that move would be a jump that ends the saver; changes nothing.
    bool is_jump(double x, double y, bool walker_started, std::int32_t mouse_sensitivity) const;

    // Where the pointer is cannot be asked (Wayland tells a window nothing
    // before the pointer moves over it): the next move only records it.
    void pointer_position_unknown() { position_known_ = false; }

    // True once the window has been unloaded; later requests do nothing.
    bool unloaded() const { return unloaded_; }

    std::int32_t last_mouse_x() const { return last_mouse_x_; }
    std::int32_t last_mouse_y() const { return last_mouse_y_; }

private:
    SaverRole role_;
    std::int16_t password_protected_;
    PointerDisplay& pointer_;
    ExitHost& host_;
    std::int32_t last_mouse_x_ = 0;
    std::int32_t last_mouse_y_ = 0;
    bool position_known_ = true;
    bool unloaded_ = false;
};

}  // namespace mokemoke

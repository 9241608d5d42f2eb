/*
 * Decides when input ends the saver window and keeps the pointer's visibility in step. A mouse
 * move is measured against the last recorded position, and a jump leads into the exit request.
 * That request shows the pointer, checks the password if one is set, then either hides the pointer
 * again or unloads the window.
 */
#include "core/engine/saver_exit.h"

#include <cmath>
#include <limits>
#include <utility>

#include "core/numeric/numeric.h"

namespace mokemoke {

PointerDisplay::PointerDisplay(std::function<void(bool visible)> on_change)
    : on_change_(std::move(on_change)) {}

std::int32_t PointerDisplay::show_cursor(bool show) {
    const bool was_visible = visible();
    // With a platform counter installed its result replaces count_; the local count, held at its
    // limits, is stepped only without one.
    if (counter_) {
        count_ = counter_(show);
    } else if (show) {
        if (count_ < std::numeric_limits<std::int32_t>::max()) ++count_;
    } else {
        if (count_ > std::numeric_limits<std::int32_t>::min()) --count_;
    }
    if (visible() != was_visible && on_change_) on_change_(visible());
    return count_;
}

void show_pointer(PointerDisplay& pointer) {
    while (pointer.show_cursor(true) < 0) {
    }
}

void hide_pointer(PointerDisplay& pointer) {
    // From a local count of 2 this takes three calls and ends at -1.
    while (pointer.show_cursor(false) >= 0) {
    }
}

namespace {

// Ten times the record's field, formed in 64 bits so that a hostile record
// cannot overflow it.
double jump_tolerance(std::int32_t mouse_sensitivity) {
    return static_cast<double>(static_cast<std::int64_t>(mouse_sensitivity) * 10);
}

}  // namespace

SaverExit::SaverExit(SaverRole role, std::int16_t password_protected, PointerDisplay& pointer,
                     ExitHost& host)
    : role_(role),
      password_protected_(password_protected),
      pointer_(pointer),
      host_(host) {}

void SaverExit::request_exit() {
    if (!input_ends(role_)) return;
    // The window is gone; nothing of it is left to end.
    if (unloaded_) return;
    show_pointer(pointer_);
    if (password_protected_ != 0 && !host_.verify_password()) {
        hide_pointer(pointer_);
        return;
    }
    host_.clear_saver_running();
    // Set before the host is called, so that a request raised while the window unloads returns
    // early at the check above.
    unloaded_ = true;
    host_.unload_window();
}

bool SaverExit::is_jump(double x, double y, bool walker_started, std::int32_t mouse_sensitivity) const {
    if (!walker_started || !position_known_ || unloaded_) return false;
    const double tolerance = jump_tolerance(mouse_sensitivity);
    return std::fabs(x - last_mouse_x_) > tolerance || std::fabs(y - last_mouse_y_) > tolerance;
}

void SaverExit::mouse_move(double x, double y, bool walker_started,
                           std::int32_t mouse_sensitivity) {
    if (walker_started && position_known_ && pointer_moves_end(role_)) {
        const double tolerance = jump_tolerance(mouse_sensitivity);
        if (std::fabs(x - last_mouse_x_) > tolerance) request_exit();
        if (std::fabs(y - last_mouse_y_) > tolerance) request_exit();
    }
    // Recorded on every move, so the tolerance applies to the distance since the last event, and a
    // slow drift does not add up to a jump.
    position_known_ = true;
    last_mouse_x_ = round_to_long(x);
    last_mouse_y_ = round_to_long(y);
}

}  // namespace mokemoke

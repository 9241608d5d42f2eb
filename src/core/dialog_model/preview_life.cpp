#include "core/dialog_model/preview_life.h"

namespace mokemoke {

bool PreviewLife::ensure_loaded() {
    if (status_.loaded) return true;
    if (!window_.load()) return false;
    status_.loaded = true;
    ++status_.loads;
    return true;
}

void PreviewLife::set_preview(bool on) {
    // Any use of the window after input closed it loads it afresh.
    if (!ensure_loaded()) return;
    if (on) window_.show_and_run();
    else window_.hide_and_stop();
    status_.shown = on;
}

void PreviewLife::set_draw_mode(std::int32_t mode) {
    if (!ensure_loaded()) return;
    window_.set_draw_mode(mode);
}

void PreviewLife::trail_length_changed() {
    // A hidden window's rings grow when it is shown again.
    if (status_.shown) window_.grow_rings();
}

void PreviewLife::window_closed() {
    const bool was_shown = status_.shown;
    status_.loaded = false;
    status_.shown = false;
    ++status_.closes;
    if (was_shown && closed_) closed_();
}

}  // namespace mokemoke

/*
 * Runs the dialog's preview on the page's one saver by comparing the canvas's size with the
 * saver's before a picture is set: another size means the desktop is fetched again. Input goes to
 * the saver first, and closed_by_input() then looks whether the exit rule ended it.
 */
#include "web/session/web_preview.h"

namespace mokemoke::web {

bool WebPreview::load() {
    const auto [width, height] = page_.size();
    // The picture only when the canvas holds none of this size.
    const bool same = saver_.width() == width && saver_.height() == height;
    saver_.load(width, height, same ? std::vector<std::uint8_t>{} : page_.desktop(width, height), SaverRole::dialog);
    return true;
}

void WebPreview::show_and_run() {
    const auto [width, height] = page_.size();
    if (saver_.width() != width || saver_.height() != height) saver_.resize(width, height, page_.desktop(width, height));
    saver_.run(page_.now_ms(), start_head(SaverRole::dialog));
    saver_.pointer_appears(page_.pointer());
}

void WebPreview::resized() {
    if (!saver_.running()) return;
    const auto [width, height] = page_.size();
    if (saver_.width() == width && saver_.height() == height) return;
    // Another size means another surface object, so the clock stops before the swap and starts
    // again on the new one, with the head kept where it was.
    saver_.stop();
    saver_.resize(width, height, page_.desktop(width, height));
    saver_.run(page_.now_ms(), RaySession::Head::kept);
}

bool WebPreview::closed_by_input() {
    if (!saver_.ended()) return false;
    // The saver window is gone: the desktop shows where it was.
    saver_.resize(saver_.width(), saver_.height(), page_.desktop(saver_.width(), saver_.height()));
    return true;
}

bool WebPreview::key_or_button() {
    if (!saver_.running()) return false;
    saver_.key_or_button();
    return closed_by_input();
}

bool WebPreview::mouse_move(double x, double y) {
    if (!saver_.running()) return false;
    saver_.mouse_move(x, y);
    return closed_by_input();
}

}  // namespace mokemoke::web

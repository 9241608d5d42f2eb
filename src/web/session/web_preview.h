// The saver behind the page's settings dialog: the dialog's PreviewWindow
// over the page's one WebSaver. The canvas is the window: it is never
// hidden, so "hidden" is the clock stopped with the picture left as it was.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/dialog_model/preview_life.h"
#include "web/session/web_saver.h"

namespace mokemoke::web {

// What the preview asks of the page around the canvas.
class PreviewPage {
public:
    virtual ~PreviewPage() = default;
    // The canvas's size in device pixels now.
    virtual std::pair<std::int32_t, std::int32_t> size() = 0;
    // The desktop's picture at that size, R, G, B, A.
    virtual std::vector<std::uint8_t> desktop(std::int32_t width, std::int32_t height) = 0;
    virtual double now_ms() = 0;
    // Where the pointer is in device pixels; none when nothing moved it yet.
    virtual std::optional<std::pair<double, double>> pointer() = 0;
};

class WebPreview final : public PreviewWindow {
public:
    // Both must outlive the preview.
    WebPreview(WebSaver& saver, PreviewPage& page) : saver_(saver), page_(page) {}

    // PreviewWindow. The first load keeps what the canvas shows (the ray
    // the page ran goes on from its head); one after input closed the
    // preview starts from the desktop, as closing it left the canvas.
    bool load() override;
    void show_and_run() override;
    void hide_and_stop() override { saver_.stop(); }
    void set_draw_mode(std::int32_t mode) override { saver_.set_draw_mode(mode); }
    void grow_rings() override { saver_.grow_rings(); }

    // The canvas took another size: while the preview runs its picture and
    // area take it at once (the walker goes on); hidden, the next show does.
    void resized();

    // Input on the canvas while the preview runs, by the dialog role's rule;
    // true when it closed the preview (the canvas then shows the desktop).
    bool key_or_button();
    bool mouse_move(double x, double y);

private:
    bool closed_by_input();

    WebSaver& saver_;
    PreviewPage& page_;
};

}  // namespace mokemoke::web

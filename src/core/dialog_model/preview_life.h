// The life of the saver window behind the settings dialog, the same on every
// platform: loaded once for the dialog; shown and run on the live record,
// the same walker going on (heading, speed, colour, rings, tick count);
// hidden with everything kept; the draw mode for the next lines at once;
// the rings grown for a longer trail; closed by input on it, by the saver's
// exit rule, with the dialog left open and its preview box unticked, and
// loaded afresh by the next use. Each platform's saver window implements
// PreviewWindow; the dialog reaches it through PreviewHost alone.
#pragma once

#include <cstdint>
#include <functional>

#include "core/dialog_model/preview_host.h"

namespace mokemoke {

// What a platform's saver window behind the dialog does.
class PreviewWindow {
public:
    virtual ~PreviewWindow() = default;

    // A saver window made hidden over the screen, its load step run
    // (RaySession::load: a new walker with rings of the current
    // trail_length); what the previous one drew is gone. False when the
    // system cannot make it.
    virtual bool load() = 0;
    // Shown over the screen just below the dialog, without the focus; the
    // drawing area its client size; the pointer where it is now recorded,
    // as a window that appears under the pointer; the ray started with its
    // head kept (RaySession::start grows short rings) and its timer running.
    virtual void show_and_run() = 0;
    // Hidden, timer stopped; the walker and what it drew kept.
    virtual void hide_and_stop() = 0;
    // The raster mode for the lines drawn next.
    virtual void set_draw_mode(std::int32_t mode) = 0;
    // The walker made afresh with rings of the current trail_length where
    // they are shorter (RaySession::grow_rings).
    virtual void grow_rings() = 0;
};

// What the preview has done, for the views' tests.
struct PreviewStatus {
    bool loaded = false;
    bool shown = false;
    int loads = 0;          // load steps run over the dialog's life
    int closes = 0;         // times input closed it
};

class PreviewLife final : public PreviewHost {
public:
    explicit PreviewLife(PreviewWindow& window) : window_(window) {}

    // The dialog's start: the hidden saver window the start-up makes.
    bool open() { return ensure_loaded(); }

    // PreviewHost
    void set_preview(bool on) override;
    void set_draw_mode(std::int32_t mode) override;
    void trail_length_changed() override;
    void on_preview_closed(std::function<void()> closed) override { closed_ = std::move(closed); }

    // The platform's window: its exit request unloaded it (input on it).
    void window_closed();

    const PreviewStatus& status() const { return status_; }

private:
    bool ensure_loaded();

    PreviewWindow& window_;
    PreviewStatus status_;
    std::function<void()> closed_;
};

}  // namespace mokemoke

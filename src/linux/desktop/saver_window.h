// The saver window Form1: a borderless window showing the drawing surface,
// the animation timer Timer1, and the input events that may end it. The
// timer wakes once a frame, runs the walker's ticks that fell due (64 a
// second by default) within a frame's time, and repaints only where the
// walker drew.
// The surface works in device pixels.
#pragma once

#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/engine/ray_session.h"
#include "core/engine/saver_exit.h"
#include "core/engine/saver_role.h"
#include "linux/desktop/desktop_settings.h"
#include "core/raster/framebuffer_surface.h"
#include "linux/desktop/x11_shared_image.h"

namespace mokemoke::qt {

// The process-wide state every saver window works on; it outlives them all.
// Each window's load step makes the ray session's walker afresh.
struct SaverContext {
    RayStyle& style;
    RaySession& ray;
    PointerDisplay& pointer;
    std::int16_t password_protected = 0;
    std::optional<DesktopSettingsFile> desktop_settings;
};

class SaverWindow final : public QWidget, private ExitHost {
    Q_OBJECT

public:
    // Creates the window hidden, titled for `role`, and runs its load step
    // (RaySession::load).
    SaverWindow(SaverContext& context, SaverRole role, QWidget* parent = nullptr);
    ~SaverWindow() override;

    SaverRole role() const { return role_; }

    // The surface, in device pixels, resized to `size`: what was drawn is
    // kept at the top left, new parts get the background colour.
    void resize_surface(std::int32_t width, std::int32_t height);
    FramebufferSurface& surface() { return *surface_; }
    // The colour new parts of the surface get; fills the surface now.
    void set_background(Colour colour);

    // The window's size in device pixels.
    std::int32_t device_width() const;
    std::int32_t device_height() const;

    // A mouse move at where the pointer is now, as Windows sends to a window
    // that appears under the pointer; before the first tick it only records.
    void record_pointer();
    // The screens changed: the server may have moved the pointer (a screen
    // that shrank under it), so where it is now is a new start, not a move.
    void pointer_moved_by_desktop();

    // Starts the ray on the surface at the window's size, from `picture`
    // when given, and the timer. The area follows later resizes.
    void start(const StartPicture& picture, RaySession::Head head);
    // The timer and the clock stopped; what was drawn is shown.
    void stop();
    bool timer_enabled() const { return context_.ray.running(); }
    void set_draw_mode(std::int32_t mode);
    // The walker made afresh (new rings of the current trail_length) when
    // its rings are shorter than trail_length, while the ray runs.
    void trail_length_changed();

    // The walker's state, for tests: its rings and slot.
    const WalkerState& walker() const { return context_.ray.walker(); }

    // Ticks run so far, for tests.
    std::uint64_t ticks() const { return context_.ray.ticks_finished(); }

    // Whether frames go to the X server straight from the surface's memory.
    bool shows_shared_image() const { return shared_image_ != nullptr; }

    // Keeps the keyboard to this window (full screen only).
    void set_keyboard_grab(bool on);

signals:
    // The exit request unloaded the window; it is deleted later.
    void unloaded();

protected:
    QPaintEngine* paintEngine() const override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // ExitHost
    bool verify_password() override;
    void clear_saver_running() override;
    void unload_window() override;

    // One wake-up of Timer1: the ticks due, then the frame.
    void wake();
    // Shows what was drawn since the last frame; false when nothing was.
    bool show_frame();
    // Puts these rectangles of the surface on the window; false when the
    // window cannot take the shared image, which is then given up.
    bool put_shared(const std::vector<PixelRect>& rects);
    void give_up_shared_image();
    void apply_pointer(bool visible);
    void apply_keyboard_grab();

    SaverContext& context_;
    SaverRole role_;
    // On X11 the surface lies in memory the server reads; frames bypass the
    // toolkit's painting. Elsewhere it is painted through a QImage.
    std::unique_ptr<X11SharedImage> shared_image_;
    std::unique_ptr<FramebufferSurface> surface_;
    QImage image_;  // over surface_'s memory
    Colour background_ = 0;
    SaverExit exit_;
    QTimer timer1_;
    // A jump is held a moment before it ends the saver: the server moves
    // the pointer when a screen shrinks under it, and that move may come
    // before the notice of the change.
    QTimer jump_wait_;
    QPointF held_jump_;
    RaySession::Nanos frame_period_{0};
    // $MOKEMOKE_MEASURE_FILE, when set, for scripts/measure-saver.
    std::optional<FrameCountsFile> measure_;
    bool keyboard_grab_ = false;
    bool want_keyboard_grab_ = false;
    bool prompt_open_ = false;
    bool painted_ = false;
};

}  // namespace mokemoke::qt

#include "linux/desktop/saver_window.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/settings/product.h"
#include "linux/desktop/password_dialogs.h"

namespace mokemoke::qt {
namespace {

// Timer1 wakes at a whole fraction of the screen's refresh (frame_period:
// 30 a second at 60 Hz), or once a tick where ticks are slower. Each wake-up
// costs the system's timer, the event loop and the X server's work whatever
// it shows, and the picture, a trail growing by thousands of pixels a
// second, looks no different at twice the rate. The walker's ticks (64 a
// second by default) are run in these wake-ups.
double refresh_of(const QWidget& widget) {
    const QScreen* screen = widget.screen();
    return screen ? screen->refreshRate() : 60.0;
}

// Device pixels -> the window's coordinates, grown outward to whole pixels.
QRect logical_rect(const PixelRect& r, double ratio) {
    const int left = static_cast<int>(std::floor(r.left / ratio));
    const int top = static_cast<int>(std::floor(r.top / ratio));
    const int right = static_cast<int>(std::ceil(r.right / ratio));
    const int bottom = static_cast<int>(std::ceil(r.bottom / ratio));
    return QRect(left, top, right - left, bottom - top);
}



// Device pixels of a rectangle in the window's coordinates.
PixelRect device_rect(const QRect& r, double ratio) {
    return {static_cast<std::int32_t>(std::floor(r.left() * ratio)),
            static_cast<std::int32_t>(std::floor(r.top() * ratio)),
            static_cast<std::int32_t>(std::ceil((r.left() + r.width()) * ratio)),
            static_cast<std::int32_t>(std::ceil((r.top() + r.height()) * ratio))};
}

std::unique_ptr<X11SharedImage> open_shared_image() {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? X11SharedImage::open(x11->connection()) : nullptr;
}

}  // namespace

namespace {

// How long a jump of the pointer waits for the notice of a screen change.
constexpr int jump_wait_ms = 40;

}  // namespace

SaverWindow::SaverWindow(SaverContext& context, SaverRole role, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint),
      context_(context),
      role_(role),
      shared_image_(open_shared_image()),
      surface_(std::make_unique<FramebufferSurface>(1, 1)),
      exit_(role, context.password_protected, context.pointer, *this) {
    setWindowTitle(QString::fromUtf8(preview_titled(role) ? preview_title : saver_title));
    // Painted by our own requests to the X server, not into a backing store.
    if (shared_image_) setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);

    if (const QByteArray file = qgetenv("MOKEMOKE_MEASURE_FILE"); !file.isEmpty())
        measure_.emplace(std::filesystem::path(file.toStdString()));
    timer1_.setTimerType(Qt::PreciseTimer);
    connect(&timer1_, &QTimer::timeout, this, &SaverWindow::wake);
    jump_wait_.setSingleShot(true);
    jump_wait_.setInterval(jump_wait_ms);
    connect(&jump_wait_, &QTimer::timeout, this, [this] {
        exit_.mouse_move(held_jump_.x(), held_jump_.y(), context_.ray.stepped(), context_.style.mouse_sensitivity);
    });

    context_.pointer.set_listener([this](bool visible) { apply_pointer(visible); });
    apply_pointer(context_.pointer.visible());
    resize_surface(1, 1);
    // The window's load step.
    context_.ray.load(*surface_);
}

SaverWindow::~SaverWindow() {
    if (measure_) measure_->write(context_.ray.counts());
    context_.pointer.set_listener({});
    if (keyboard_grab_) releaseKeyboard();
}

std::int32_t SaverWindow::device_width() const {
    return static_cast<std::int32_t>(std::lround(width() * devicePixelRatioF()));
}
std::int32_t SaverWindow::device_height() const {
    return static_cast<std::int32_t>(std::lround(height() * devicePixelRatioF()));
}

void SaverWindow::resize_surface(std::int32_t width, std::int32_t height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (surface_ && surface_->width() == width && surface_->height() == height && !image_.isNull())
        return;
    std::unique_ptr<PixelMemory> memory;
    if (shared_image_) {
        memory = shared_image_->allocate(width, height);
        if (!memory) give_up_shared_image();
    }
    auto fresh = std::make_unique<FramebufferSurface>(width, height, std::move(memory));
    fresh->fill(background_);
    if (surface_)
        fresh->copy_from(surface_->pixels(), surface_->width(), surface_->height(),
                         static_cast<std::size_t>(surface_->width()));
    fresh->set_raster_mode(context_.ray.draw_mode());
    surface_ = std::move(fresh);
    surface_->take_dirty();
    image_ = QImage(reinterpret_cast<uchar*>(surface_->pixels()), width, height, width * 4,
                    QImage::Format_RGB32);
    update();
}

void SaverWindow::set_background(Colour colour) {
    background_ = colour;
    surface_->fill(colour);
    surface_->take_dirty();
    update();
}

void SaverWindow::record_pointer() {
    if (!pointer_moves_end(role_)) return;
    // Wayland gives no pointer position before the first move over the
    // window; QCursor::pos() there would claim (0, 0).
    if (QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) {
        exit_.pointer_position_unknown();
        return;
    }
    const QPointF at = mapFromGlobal(QCursor::pos().toPointF());
    const double ratio = devicePixelRatioF();
    exit_.mouse_move(at.x() * ratio, at.y() * ratio, context_.ray.stepped(),
                     context_.style.mouse_sensitivity);
}

void SaverWindow::pointer_moved_by_desktop() {
    jump_wait_.stop();  // the server's move, not the user's
    exit_.pointer_position_unknown();
    record_pointer();
}

void SaverWindow::start(const StartPicture& picture, RaySession::Head head) {
    resize_surface(device_width(), device_height());
    context_.ray.start(*surface_, picture, head, steady_now());
    // The walker's share of a wake-up is counted from the screen's frame,
    // not from a slow pace's longer wake period, so that input is still
    // handled within a frame.
    frame_period_ = frame_period(refresh_of(*this));
    const RaySession::Nanos wake = frame_period(refresh_of(*this), context_.ray.tick_period());
    timer1_.start(static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(wake).count()));
}

void SaverWindow::stop() {
    context_.ray.stop();
    timer1_.stop();
    show_frame();
}

void SaverWindow::set_draw_mode(std::int32_t mode) { context_.ray.set_draw_mode(*surface_, mode); }

void SaverWindow::trail_length_changed() {
    if (context_.ray.running()) context_.ray.grow_rings(*surface_);
}

void SaverWindow::set_keyboard_grab(bool on) {
    want_keyboard_grab_ = on;
    apply_keyboard_grab();
}

void SaverWindow::apply_keyboard_grab() {
    // X11 grabs only a viewable window, so the grab waits for the first paint.
    const bool on = want_keyboard_grab_ && !prompt_open_ && painted_;
    if (on == keyboard_grab_) return;
    keyboard_grab_ = on;
    if (on) grabKeyboard();
    else releaseKeyboard();
}

void SaverWindow::wake() {
    const FrameCounts& counts = context_.ray.frame(*surface_, frame_period_, &steady_now, [this] { return show_frame(); });
    if (measure_) measure_->after_wake(counts);
}

bool SaverWindow::show_frame() {
    // The tiles drawn since the last frame, not their bounding box: a frame's
    // winding path has a bounding box many times the area it touched.
    const std::vector<PixelRect> drawn = surface_->take_dirty_rects();
    if (drawn.empty()) return false;
    if (put_shared(drawn)) return true;
    const double ratio = devicePixelRatioF();
    QRegion region;
    for (const PixelRect& r : drawn) region += logical_rect(r, ratio);
    update(region);
    return true;
}

bool SaverWindow::put_shared(const std::vector<PixelRect>& rects) {
    if (!shared_image_) return false;
    const auto window = static_cast<std::uint32_t>(internalWinId());
    if (window == 0) return true;  // nothing to show on yet; the first expose paints
    if (!shared_image_->fits(window)) {
        give_up_shared_image();
        return false;
    }
    shared_image_->put(window, rects);
    return true;
}

void SaverWindow::give_up_shared_image() {
    // The surface may stay in the segment: it is memory like any other.
    shared_image_.reset();
    setAttribute(Qt::WA_PaintOnScreen, false);
    update();
}

QPaintEngine* SaverWindow::paintEngine() const {
    return shared_image_ ? nullptr : QWidget::paintEngine();
}

void SaverWindow::paintEvent(QPaintEvent* event) {
    if (!painted_) {
        painted_ = true;
        apply_keyboard_grab();
    }
    const double ratio = devicePixelRatioF();
    if (shared_image_) {
        std::vector<PixelRect> rects;
        for (const QRect& r : event->region()) rects.push_back(device_rect(r, ratio));
        if (put_shared(rects)) return;
    }
    QPainter painter(this);
    for (const QRect& r : event->region()) {
        const QRectF source(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio);
        painter.drawImage(QRectF(r), image_, source);
    }
}

void SaverWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    resize_surface(device_width(), device_height());
    if (isVisible()) context_.ray.resize(surface_->width(), surface_->height());
}

void SaverWindow::keyPressEvent(QKeyEvent* event) {
    event->accept();
    exit_.request_exit();
}

void SaverWindow::mousePressEvent(QMouseEvent* event) {
    event->accept();
    exit_.request_exit();
}

void SaverWindow::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (!pointer_moves_end(role_)) return;
    const double ratio = devicePixelRatioF();
    // Measured from the first tick on, not only while the ring slot is not
    // 0: the slot comes back to 0 every trail_length steps, and a jump that
    // came then was taken for a first move and missed.
    const QPointF at = event->position() * ratio;
    if (jump_wait_.isActive()) return;  // the jump held decides
    if (exit_.is_jump(at.x(), at.y(), context_.ray.stepped(), context_.style.mouse_sensitivity)) {
        held_jump_ = at;
        jump_wait_.start();
        return;
    }
    exit_.mouse_move(at.x(), at.y(), context_.ray.stepped(), context_.style.mouse_sensitivity);
}

void SaverWindow::closeEvent(QCloseEvent* event) {
    // Closed from outside (a window manager's close button on --window): an
    // exit request like any input, so the password still guards it. Where
    // input does not count, the window simply goes.
    event->ignore();
    if (input_ends(role_)) exit_.request_exit();
    else unload_window();
}

bool SaverWindow::verify_password() {
    // The prompt needs the keyboard; the timer goes on behind it.
    prompt_open_ = true;
    apply_keyboard_grab();
    bool accepted = false;
    if (context_.desktop_settings) {
        accepted = verify_screensaver_password(this, *context_.desktop_settings);
    }
    prompt_open_ = false;
    apply_keyboard_grab();
    return accepted;
}

// X11 keeps no screen-saver-running state to clear, as Windows does.
void SaverWindow::clear_saver_running() {}

void SaverWindow::unload_window() {
    // The program may end before the window is deleted.
    if (measure_) measure_->write(context_.ray.counts());
    context_.ray.stop();
    timer1_.stop();
    set_keyboard_grab(false);
    hide();
    emit unloaded();
    deleteLater();
}

void SaverWindow::apply_pointer(bool visible) {
    if (visible) unsetCursor();
    else setCursor(Qt::BlankCursor);
}

}  // namespace mokemoke::qt

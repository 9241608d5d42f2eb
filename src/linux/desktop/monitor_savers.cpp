/*
 * Keeps one full-screen saver window, with its own ray, on each screen except the primary one.
 * follow_screens() brings the list in line with the current screens: it first drops entries that
 * no longer apply, then moves the windows that stay and starts new ones. Hiding the pointer is
 * remembered, so windows made later follow it too.
 */
#include "linux/desktop/monitor_savers.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace mokemoke::qt {

QRect device_geometry(const QScreen& screen) {
    const double ratio = screen.devicePixelRatio();
    const QRect at = screen.geometry();
    // Taken off so that no offset is negative: with a monitor at x = -1280 as the leftmost, that
    // one lands at 0.
    const QPoint origin = screen.virtualGeometry().topLeft();
    // At a ratio of 1.5, a width of 1280 gives 1920.
    const auto device = [ratio](int v) { return static_cast<int>(std::lround(v * ratio)); };
    return QRect(device(at.x() - origin.x()), device(at.y() - origin.y()), device(at.width()),
                 device(at.height()));
}

// The context is built from the ray and the pointer, so both are declared before it. The
// destructor body runs before any member goes, so the window is deleted while the context it was
// given still exists.
struct MonitorSavers::Monitor {
    Monitor(RayStyle& style, std::uint64_t seed, std::int16_t password_protected)
        : ray(style, seed), context{style, ray, pointer, password_protected, default_desktop_settings_file()} {}
    ~Monitor() { delete window.data(); }
    QScreen* screen = nullptr;
    RaySession ray;
    PointerDisplay pointer;
    SaverContext context;
    QPointer<SaverWindow> window;
};

MonitorSavers::MonitorSavers(RayStyle& style, std::uint64_t seed, double ticks_per_second,
                             std::int16_t password_protected, std::function<void()> ended)
    : style_(style),
      seed_(seed),
      ticks_per_second_(ticks_per_second),
      password_protected_(password_protected),
      ended_(std::move(ended)) {}

// Defaulted here because destroying the list needs the complete Monitor type.
MonitorSavers::~MonitorSavers() = default;

void MonitorSavers::follow_screens(const StartPicture& desktop) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    const QScreen* primary = QGuiApplication::primaryScreen();
    // Erasing an entry deletes its window. Entries whose window has already gone are dropped too,
    // so the search below finds only live windows. A screen that has gone is compared by address,
    // not dereferenced.
    std::erase_if(windows_, [&](const std::unique_ptr<Monitor>& m) {
        return !m->window || m->screen == primary || !screens.contains(m->screen);
    });
    for (qsizetype i = 0; i < screens.size(); ++i) {
        QScreen* screen = screens[i];
        if (screen == primary) continue;
        const auto same = [screen](const std::unique_ptr<Monitor>& m) { return m->screen == screen; };
        if (auto found = std::find_if(windows_.begin(), windows_.end(), same); found != windows_.end()) {
            (*found)->window->setGeometry(screen->geometry());
            continue;
        }
        // With seed 7 and the primary screen first, the next two screens get 8 and 9.
        auto monitor = std::make_unique<Monitor>(style_, seed_ + static_cast<std::uint64_t>(i), password_protected_);
        monitor->screen = screen;
        monitor->ray.set_pace(ticks_per_second_);
        auto* w = new SaverWindow(monitor->context, SaverRole::full_screen);
        monitor->window = w;
        connect(w, &SaverWindow::unloaded, this, [this] {
            if (ended_) ended_();
        });
        w->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        w->setGeometry(screen->geometry());
        w->show();
        w->raise();
        w->record_pointer();
        const QRect part = device_geometry(*screen);
        w->start(part_of(desktop, part.x(), part.y(), part.width(), part.height()), start_head(SaverRole::full_screen));
        if (hide_pointer_) mokemoke::hide_pointer(monitor->pointer);
        windows_.push_back(std::move(monitor));
    }
}

void MonitorSavers::pointer_moved_by_desktop() {
    for (const auto& m : windows_)
        if (m->window) m->window->pointer_moved_by_desktop();
}

void MonitorSavers::hide_pointer() {
    // Kept for windows that follow_screens() makes later.
    hide_pointer_ = true;
    for (const auto& m : windows_) mokemoke::hide_pointer(m->pointer);
}

}  // namespace mokemoke::qt

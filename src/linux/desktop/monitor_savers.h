// The saver on the monitors besides the primary one, which the process's
// own saver window covers: on each a full-screen window of its own with a
// ray session of its own, as xscreensaver runs a hack per monitor. So no
// ray wanders into parts of the virtual desktop that no monitor shows, and
// each window has its monitor's refresh and pixel ratio.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "linux/desktop/saver_window.h"

class QScreen;

namespace mokemoke::qt {

// A monitor's rectangle in device pixels, from the top left of the virtual
// desktop (where a grab of the root window starts).
QRect device_geometry(const QScreen& screen);

class MonitorSavers final : public QObject {
public:
    // Each window's ray takes the process's `seed` plus its monitor's place
    // in the list of screens: a random source of its own, so that the
    // primary monitor's ray draws what it draws alone. `ended` is called
    // when an exit request unloads a window. Every ray keeps the pace of
    // `ticks_per_second`.
    MonitorSavers(RayStyle& style, std::uint64_t seed, double ticks_per_second, std::int16_t password_protected,
                  std::function<void()> ended);
    ~MonitorSavers() override;

    // A started window on every monitor but the primary one, each from its
    // part of `desktop` (the picture of the whole virtual desktop); a window
    // already on a monitor that remains is moved to its rectangle, one on a
    // monitor that has gone is closed. New monitors after the start start
    // from no picture.
    void follow_screens(const StartPicture& desktop);
    void hide_pointer();
    // The screens changed: where the pointer is now is a new start on
    // every window (SaverWindow::pointer_moved_by_desktop).
    void pointer_moved_by_desktop();
    std::size_t size() const { return windows_.size(); }

private:
    struct Monitor;
    RayStyle& style_;
    std::uint64_t seed_;
    double ticks_per_second_;
    std::int16_t password_protected_;
    std::function<void()> ended_;
    bool hide_pointer_ = false;
    std::vector<std::unique_ptr<Monitor>> windows_;
};

}  // namespace mokemoke::qt

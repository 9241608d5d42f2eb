// Notices when the desktop's screens change: a monitor added or removed, or
// one given another size or place (on X11, what RandR reports to Qt), and
// the root window resized. The last is told apart because Qt says nothing
// when the last monitor is turned off: it keeps a stand-in screen at the old
// size while the server leaves a 64 x 64 screen and moves the pointer into it.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

class QScreen;

namespace mokemoke::qt {

class DesktopChangeWatch final : public QObject, private QAbstractNativeEventFilter {
public:
    // Calls `changed` from the event loop after each change; the several
    // notices of one change come as one call. `noticed`, when given, is
    // called at once on each notice, before any input the change brought
    // (the pointer the server moved off a screen that shrank) is handled.
    explicit DesktopChangeWatch(std::function<void()> changed, std::function<void()> noticed = {});
    ~DesktopChangeWatch() override;

private:
    void watch(QScreen* screen);
    void notice();
    // The root window's resize reaches the toolkit's connection in order
    // with the pointer's moves; it is only looked at here.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

    std::function<void()> changed_;
    std::function<void()> noticed_;
    QTimer settle_;
    bool filtering_ = false;
    std::uint32_t root_ = 0;
    std::uint32_t root_size_ = 0;  // width << 16 | height, as the server last told
};

}  // namespace mokemoke::qt

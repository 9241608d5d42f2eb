// Notices when the desktop's screens change: a monitor added or removed, or
// one given another size or place (on X11, what RandR reports to Qt).
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class QScreen;

namespace mokemoke::qt {

class DesktopChangeWatch final : public QObject {
public:
    // Calls `changed` from the event loop after each change; the several
    // notices of one change come as one call. `noticed`, when given, is
    // called at once on each notice, before any input the change brought
    // (the pointer the server moved off a screen that shrank) is handled.
    explicit DesktopChangeWatch(std::function<void()> changed, std::function<void()> noticed = {});

private:
    void watch(QScreen* screen);
    void notice();

    std::function<void()> changed_;
    std::function<void()> noticed_;
    QTimer settle_;
};

}  // namespace mokemoke::qt

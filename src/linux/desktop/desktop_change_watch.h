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
    // notices of one change come as one call.
    explicit DesktopChangeWatch(std::function<void()> changed);

private:
    void watch(QScreen* screen);

    std::function<void()> changed_;
    QTimer settle_;
};

}  // namespace mokemoke::qt

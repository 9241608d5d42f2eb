#include "linux/desktop/desktop_change_watch.h"

#include <QGuiApplication>
#include <QScreen>

namespace mokemoke::qt {

DesktopChangeWatch::DesktopChangeWatch(std::function<void()> changed, std::function<void()> noticed)
    : changed_(std::move(changed)), noticed_(std::move(noticed)) {
    settle_.setSingleShot(true);
    settle_.setInterval(0);
    connect(&settle_, &QTimer::timeout, this, [this] { changed_(); });
    for (QScreen* screen : QGuiApplication::screens()) watch(screen);
    auto* app = qGuiApp;
    connect(app, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watch(screen);
        notice();
    });
    connect(app, &QGuiApplication::screenRemoved, this, [this] { notice(); });
    connect(app, &QGuiApplication::primaryScreenChanged, this, [this] { notice(); });
}

void DesktopChangeWatch::watch(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, [this] { notice(); });
    connect(screen, &QScreen::virtualGeometryChanged, this, [this] { notice(); });
}

void DesktopChangeWatch::notice() {
    if (noticed_) noticed_();
    settle_.start();
}

}  // namespace mokemoke::qt

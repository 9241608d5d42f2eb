#include "linux/desktop/desktop_change_watch.h"

#include <QGuiApplication>
#include <QScreen>

namespace mokemoke::qt {

DesktopChangeWatch::DesktopChangeWatch(std::function<void()> changed) : changed_(std::move(changed)) {
    settle_.setSingleShot(true);
    settle_.setInterval(0);
    connect(&settle_, &QTimer::timeout, this, [this] { changed_(); });
    for (QScreen* screen : QGuiApplication::screens()) watch(screen);
    auto* app = qGuiApp;
    connect(app, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watch(screen);
        settle_.start();
    });
    connect(app, &QGuiApplication::screenRemoved, this, [this] { settle_.start(); });
    connect(app, &QGuiApplication::primaryScreenChanged, this, [this] { settle_.start(); });
}

void DesktopChangeWatch::watch(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, [this] { settle_.start(); });
    connect(screen, &QScreen::virtualGeometryChanged, this, [this] { settle_.start(); });
}

}  // namespace mokemoke::qt

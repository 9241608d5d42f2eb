// Notices when another client destroys or unmaps one of our X11 windows. Qt
// keeps the widget of a window the server no longer has, so a saver whose
// window was taken away would live on without one, holding its lock.
#pragma once

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <functional>

namespace mokemoke::qt {

class X11WindowWatch final : public QAbstractNativeEventFilter {
public:
    // Calls `ended` once, from the event loop, when `window` (a window of
    // the toolkit's own X11 connection) is destroyed or, with `unmap_ends`,
    // unmapped. Watches nothing where the toolkit does not use X11.
    X11WindowWatch(std::uint32_t window, bool unmap_ends, std::function<void()> ended);
    ~X11WindowWatch() override;
    X11WindowWatch(const X11WindowWatch&) = delete;
    X11WindowWatch& operator=(const X11WindowWatch&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    std::uint32_t window_;
    bool unmap_ends_;
    bool installed_ = false;
    bool fired_ = false;
    std::function<void()> ended_;
};

}  // namespace mokemoke::qt

// Notices when another client destroys or unmaps one of our X11 windows. Qt
// keeps the widget of a window the server no longer has, so a saver whose
// window was taken away would live on without one, holding its lock.
//
// A window manager that starts, restarts or crashes also unmaps the window:
// it takes it into a frame of its own (or gives it back to the root), which
// the server does as an unmap, a reparent and a map. Such an unmap is no
// end: an unmap ends only when no reparent or map follows it within a short
// while and no manager's frame holds the window then.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace mokemoke::qt {

class X11WindowWatch final : public QAbstractNativeEventFilter {
public:
    // Calls `ended` once, from the event loop, when `window` (a window of
    // the toolkit's own X11 connection) is destroyed or, with `unmap_ends`,
    // unmapped as above. `taken_over`, when given, is called from the event
    // loop each time a window manager has taken the window or given it back
    // and it is shown again (or a manager's frame holds it unmapped), so the
    // window can take its place again. Watches nothing where the toolkit
    // does not use X11.
    X11WindowWatch(std::uint32_t window, bool unmap_ends, std::function<void()> ended,
                   std::function<void()> taken_over = {});
    ~X11WindowWatch() override;
    X11WindowWatch(const X11WindowWatch&) = delete;
    X11WindowWatch& operator=(const X11WindowWatch&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

    // How long an unmap waits for the reparent or map of a window manager.
    static constexpr int unmap_grace_ms = 500;

private:
    void unmap_settled();
    bool held_by_manager() const;

    std::uint32_t window_;
    bool unmap_ends_;
    bool installed_ = false;
    bool fired_ = false;
    bool reparented_ = false;  // since the last unmap
    std::function<void()> ended_;
    std::function<void()> taken_over_;
    QTimer grace_;
};

}  // namespace mokemoke::qt

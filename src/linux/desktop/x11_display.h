// The few X11 requests the saver window needs that Qt does not offer: the
// desktop's pixels for the snapshot, a foreign window's size and life, and
// the picture xscreensaver leaves on its window. A connection of our own, so
// that nothing here disturbs Qt's event handling.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct xcb_connection_t;

namespace mokemoke::qt {

// Pixels as 0x??RRGGBB, row-major without padding.
struct X11Pixels {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels;
};

struct X11Size {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const X11Size&, const X11Size&) = default;
};

// What the server told of a watched window: its size now, its end, or a
// part of it to be drawn again.
struct X11WindowChange {
    enum class Kind { resized, destroyed, exposed };
    std::uint32_t window = 0;
    Kind kind = Kind::resized;
    X11Size size;                    // resized
    std::int32_t left = 0, top = 0;  // exposed, with size
};

// What a foreign window number names, as a window to draw into.
enum class HostWindow {
    usable,      // an input-output window of another client
    missing,     // no window (nothing, or a pixmap or other resource)
    root,        // a screen's root window
    input_only,  // an input-only window, which has no pixels
    own,         // a window of `own_client`'s, which would end only with us
};

class X11Display {
public:
    // The display of $DISPLAY; nullopt when there is none.
    static std::unique_ptr<X11Display> open();
    ~X11Display();

    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    std::uint32_t root() const { return root_; }
    xcb_connection_t* connection() const { return connection_; }

    // Whether the connection broke (the server went away): every window
    // then seems gone.
    bool connection_lost() const;
    // Says so on standard error, in one line naming $DISPLAY.
    static void say_connection_lost();
    // Waits until the server has done every request `connection` (another
    // one, such as the toolkit's) has made so far.
    static void round_trip(xcb_connection_t* connection);

    // The window's inner size; nullopt once the window is gone.
    std::optional<X11Size> window_size(std::uint32_t window);

    // Whether `window` can hold a window of ours. `own_client` is another
    // connection of this process (the toolkit's), whose windows never go
    // before we do.
    HostWindow host_window(std::uint32_t window, xcb_connection_t* own_client);

    // Where the window's top left corner lies on the root window; nullopt
    // once the window is gone.
    std::optional<std::pair<std::int32_t, std::int32_t>> root_position(std::uint32_t window);

    // The whole root window: every monitor of the screen.
    std::optional<X11Pixels> grab_root();

    // The Pixmap in the window's _SCREENSAVER_SCREENSHOT property, read;
    // nullopt when the property is missing or the pixmap cannot be read.
    std::optional<X11Pixels> screensaver_screenshot(std::uint32_t window);

    // Asks the server to tell of `window`'s size and end (its structure
    // events), so that they need not be asked for; false when the window is
    // gone. The connection's descriptor becomes readable when one comes, or
    // when the server goes away; take_changes() reads what came.
    // With `exposures`, also of the parts of it to be drawn again.
    bool watch(std::uint32_t window, bool exposures = false);
    int descriptor() const;
    std::vector<X11WindowChange> take_changes();

    // The desktop's active window: the window manager's _NET_ACTIVE_WINDOW,
    // else the window with the input focus; nullopt when there is none.
    std::optional<std::uint32_t> active_window();

private:
    // The first 32-bit value of the window's property `name` of this type.
    std::optional<std::uint32_t> property_value(std::uint32_t window, const char* name,
                                                std::uint32_t type);
    X11Display(xcb_connection_t* connection, std::uint32_t root, std::uint8_t root_depth);
    // A 24- or 32-bit drawable of this size at 32 bits a pixel, read whole.
    std::optional<X11Pixels> read_drawable(std::uint32_t drawable, std::int32_t width,
                                           std::int32_t height);

    xcb_connection_t* connection_;
    std::uint32_t root_;
    std::uint8_t root_depth_;
};

}  // namespace mokemoke::qt

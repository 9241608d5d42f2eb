#include "linux/desktop/x11_display.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace mokemoke::qt {
namespace {

template <class T>
struct FreeReply {
    void operator()(T* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply<T>>;

// Images larger than this are not read: a hostile property must not make
// us allocate gigabytes.
constexpr std::int64_t max_pixels = 16384LL * 16384LL;

}  // namespace

std::unique_ptr<X11Display> X11Display::open() {
    int screen_number = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen_number);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screen_number && it.rem; ++i) xcb_screen_next(&it);
    if (!it.rem) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::unique_ptr<X11Display>(new X11Display(connection, it.data->root, it.data->root_depth));
}

X11Display::X11Display(xcb_connection_t* connection, std::uint32_t root, std::uint8_t root_depth)
    : connection_(connection), root_(root), root_depth_(root_depth) {}

X11Display::~X11Display() { xcb_disconnect(connection_); }

std::optional<X11Size> X11Display::window_size(std::uint32_t window) {
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_geometry_reply_t> reply(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), &error));
    std::free(error);
    if (!reply) return std::nullopt;
    return X11Size{reply->width, reply->height};
}

HostWindow X11Display::host_window(std::uint32_t window, xcb_connection_t* own_client) {
    // Asked first: a pixmap answers a geometry request like a window, but
    // not this one.
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), &error));
    std::free(error);
    if (!attributes) return HostWindow::missing;
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_)); it.rem;
         xcb_screen_next(&it))
        if (it.data->root == window) return HostWindow::root;
    if (attributes->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT) return HostWindow::input_only;
    if (own_client != nullptr) {
        const xcb_setup_t* own = xcb_get_setup(own_client);
        if ((window & ~own->resource_id_mask) == own->resource_id_base) return HostWindow::own;
    }
    return HostWindow::usable;
}

std::optional<std::pair<std::int32_t, std::int32_t>> X11Display::root_position(std::uint32_t window) {
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_translate_coordinates_reply_t> reply(xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), &error));
    std::free(error);
    if (!reply) return std::nullopt;
    return std::pair<std::int32_t, std::int32_t>{reply->dst_x, reply->dst_y};
}

std::optional<X11Pixels> X11Display::read_drawable(std::uint32_t drawable, std::int32_t width,
                                                   std::int32_t height) {
    if (width <= 0 || height <= 0 || static_cast<std::int64_t>(width) * height > max_pixels)
        return std::nullopt;
    // Only the layout every current server uses: 32 bits a pixel, least
    // significant byte first, which is 0x??RRGGBB read as a 32-bit word.
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return std::nullopt;

    X11Pixels out;
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // In bands, so that no single reply grows beyond what a server allows.
    const std::int32_t band = std::max<std::int32_t>(1, (4 << 20) / (width * 4));
    for (std::int32_t top = 0; top < height; top += band) {
        const std::int32_t rows = std::min(band, height - top);
        xcb_generic_error_t* error = nullptr;
        Reply<xcb_get_image_reply_t> reply(xcb_get_image_reply(
            connection_,
            xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, 0,
                          static_cast<std::int16_t>(top), static_cast<std::uint16_t>(width),
                          static_cast<std::uint16_t>(rows), ~0u),
            &error));
        std::free(error);
        if (!reply || (reply->depth != 24 && reply->depth != 32)) return std::nullopt;
        const std::size_t bytes = static_cast<std::size_t>(xcb_get_image_data_length(reply.get()));
        const std::size_t wanted = static_cast<std::size_t>(width) * static_cast<std::size_t>(rows) * 4;
        if (bytes < wanted) return std::nullopt;
        std::memcpy(out.pixels.data() + static_cast<std::size_t>(top) * static_cast<std::size_t>(width),
                    xcb_get_image_data(reply.get()), wanted);
    }
    return out;
}

std::optional<X11Pixels> X11Display::grab_root() {
    if (root_depth_ != 24 && root_depth_ != 32) return std::nullopt;
    const auto size = window_size(root_);
    if (!size) return std::nullopt;
    return read_drawable(root_, size->width, size->height);
}

std::optional<std::uint32_t> X11Display::property_value(std::uint32_t window, const char* name,
                                                        std::uint32_t type) {
    Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 1, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE) return std::nullopt;
    Reply<xcb_get_property_reply_t> property(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, atom->atom, type, 0, 1), nullptr));
    if (!property || property->type != type || property->format != 32 ||
        xcb_get_property_value_length(property.get()) < 4)
        return std::nullopt;
    std::uint32_t value = 0;
    std::memcpy(&value, xcb_get_property_value(property.get()), 4);
    return value;
}

std::optional<X11Pixels> X11Display::screensaver_screenshot(std::uint32_t window) {
    const auto pixmap = property_value(window, "_SCREENSAVER_SCREENSHOT", XCB_ATOM_PIXMAP);
    if (!pixmap) return std::nullopt;
    const auto size = window_size(*pixmap);
    if (!size) return std::nullopt;
    return read_drawable(*pixmap, size->width, size->height);
}

std::optional<std::uint32_t> X11Display::active_window() {
    const auto active = property_value(root_, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
    if (active && *active != XCB_WINDOW_NONE) return active;
    Reply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    // PointerRoot (1) and None (0) name no window of their own.
    if (!focus || focus->focus == XCB_WINDOW_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT ||
        focus->focus == root_)
        return std::nullopt;
    return focus->focus;
}

bool X11Display::watch(std::uint32_t window, bool exposures) {
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | (exposures ? std::uint32_t{XCB_EVENT_MASK_EXPOSURE} : 0u);
    xcb_generic_error_t* error =
        xcb_request_check(connection_, xcb_change_window_attributes_checked(connection_, window, XCB_CW_EVENT_MASK, &mask));
    const bool watched = error == nullptr && !connection_lost();
    std::free(error);
    return watched;
}

int X11Display::descriptor() const { return xcb_get_file_descriptor(connection_); }

std::vector<X11WindowChange> X11Display::take_changes() {
    std::vector<X11WindowChange> changes;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        switch (event->response_type & 0x7F) {
        case XCB_CONFIGURE_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            if (e->event == e->window)
                changes.push_back({e->window, X11WindowChange::Kind::resized, X11Size{e->width, e->height}});
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
            if (e->event == e->window) changes.push_back({e->window, X11WindowChange::Kind::destroyed, {}});
            break;
        }
        case XCB_EXPOSE: {
            const auto* e = reinterpret_cast<const xcb_expose_event_t*>(event);
            changes.push_back({e->window, X11WindowChange::Kind::exposed, X11Size{e->width, e->height}, e->x, e->y});
            break;
        }
        default:
            break;
        }
        std::free(event);
    }
    return changes;
}

void X11Display::say_connection_lost() {
    const char* name = std::getenv("DISPLAY");
    std::fprintf(stderr, "mokemoke: the connection to the X server (DISPLAY=%s) was lost\n", name ? name : "");
}

void X11Display::round_trip(xcb_connection_t* connection) {
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

bool X11Display::connection_lost() const { return xcb_connection_has_error(connection_) != 0; }

}  // namespace mokemoke::qt

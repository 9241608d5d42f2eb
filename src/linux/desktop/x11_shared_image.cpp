#include "linux/desktop/x11_shared_image.h"

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace mokemoke::qt {
namespace {

// Our mapping of a segment; the server keeps its own until it detaches.
class SegmentMemory final : public PixelMemory {
public:
    explicit SegmentMemory(void* address) : address_(address) {}
    ~SegmentMemory() override { ::shmdt(address_); }
    std::uint32_t* data() override { return static_cast<std::uint32_t*>(address_); }

private:
    void* address_;
};

// Our mapping of a huge-page file; the server maps the file itself.
class MappedMemory final : public PixelMemory {
public:
    MappedMemory(void* address, std::size_t bytes) : address_(address), bytes_(bytes) {}
    ~MappedMemory() override { ::munmap(address_, bytes_); }
    std::uint32_t* data() override { return static_cast<std::uint32_t*>(address_); }

private:
    void* address_;
    std::size_t bytes_;
};

constexpr std::size_t huge_page = std::size_t{2} << 20;

bool local_socket(xcb_connection_t* connection) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    return ::getsockname(xcb_get_file_descriptor(connection), reinterpret_cast<sockaddr*>(&address),
                         &length) == 0 &&
           address.ss_family == AF_UNIX;
}

// The surface's layout: 24 bits of colour as 0x00RRGGBB in 32-bit pixels,
// least significant byte first.
bool screen_matches_surface(const xcb_setup_t* setup, const xcb_screen_t* screen) {
    if (screen->root_depth != 24 || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
    bool bits_match = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == 24) bits_match = f.data->bits_per_pixel == 32;
    if (!bits_match) return false;
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d)) {
        if (d.data->depth != 24) continue;
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
            if (v.data->visual_id == screen->root_visual)
                return v.data->red_mask == 0xFF0000u && v.data->green_mask == 0xFF00u &&
                       v.data->blue_mask == 0xFFu;
    }
    return false;
}

}  // namespace

std::unique_ptr<X11SharedImage> X11SharedImage::open(xcb_connection_t* connection) {
    if (!connection || xcb_connection_has_error(connection)) return nullptr;
    xcb_shm_query_version_reply_t* version =
        xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr);
    if (!version) return nullptr;
    // From version 1.2 the server maps a file we pass it, which only a local
    // socket can carry: libxcb closes a connection that fails to pass one.
    const bool takes_files =
        (version->major_version > 1 || (version->major_version == 1 && version->minor_version >= 2)) &&
        local_socket(connection);
    std::free(version);
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    if (!screen || !screen_matches_surface(setup, screen)) return nullptr;

    std::unique_ptr<X11SharedImage> image(new X11SharedImage(connection, screen->root));
    image->takes_files_ = takes_files;
    // A server on another machine says yes to the extension and then cannot
    // attach our segment: try one.
    if (!image->allocate(1, 1)) return nullptr;
    return image;
}

X11SharedImage::X11SharedImage(xcb_connection_t* connection, std::uint32_t root)
    : connection_(connection), root_(root) {
    gc_ = xcb_generate_id(connection_);
    const std::uint32_t no_exposures = 0;
    xcb_create_gc(connection_, gc_, root_, XCB_GC_GRAPHICS_EXPOSURES, &no_exposures);
}

X11SharedImage::~X11SharedImage() {
    release_segment();
    xcb_free_gc(connection_, gc_);
    xcb_flush(connection_);
}

void X11SharedImage::release_segment() {
    if (segment_ != 0) xcb_shm_detach(connection_, segment_);
    segment_ = 0;
    width_ = height_ = 0;
}

std::unique_ptr<PixelMemory> X11SharedImage::allocate(std::int32_t width, std::int32_t height) {
    if (width < 1 || height < 1) return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (auto memory = allocate_huge(bytes, width, height)) return memory;
    const int id = ::shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) return nullptr;
    void* address = ::shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        ::shmctl(id, IPC_RMID, nullptr);
        return nullptr;
    }
    auto memory = std::make_unique<SegmentMemory>(address);
    const std::uint32_t segment = xcb_generate_id(connection_);
    xcb_generic_error_t* error =
        xcb_request_check(connection_, xcb_shm_attach_checked(connection_, segment, static_cast<std::uint32_t>(id), 1));
    // Attached on both sides (or failed): the segment goes when both let go.
    ::shmctl(id, IPC_RMID, nullptr);
    if (error) {
        std::free(error);
        return nullptr;
    }
    adopt(segment, width, height);
    return memory;
}

void X11SharedImage::adopt(std::uint32_t segment, std::int32_t width, std::int32_t height) {
    release_segment();
    segment_ = segment;
    width_ = width;
    height_ = height;
}

std::unique_ptr<PixelMemory> X11SharedImage::allocate_huge(std::size_t bytes, std::int32_t width,
                                                           std::int32_t height) {
    // A full-screen surface touches most of its pages every frame, and after
    // a frame's sleep their translations are gone: on 2 MB pages a frame's
    // steps wait for a few page walks instead of thousands. Such pages exist
    // only where the administrator has set some aside (vm.nr_hugepages); a
    // smaller surface would waste most of one.
    if (!takes_files_ || bytes < huge_page) return nullptr;
    const int fd = ::memfd_create("mokemoke-surface", MFD_CLOEXEC | MFD_HUGETLB);
    if (fd < 0) return nullptr;
    const std::size_t rounded = (bytes + huge_page - 1) / huge_page * huge_page;
    void* address = MAP_FAILED;
    if (::ftruncate(fd, static_cast<off_t>(rounded)) == 0)
        address = ::mmap(nullptr, rounded, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (address == MAP_FAILED) {  // none set aside, or too few
        ::close(fd);
        return nullptr;
    }
    auto memory = std::make_unique<MappedMemory>(address, rounded);
    const std::uint32_t segment = xcb_generate_id(connection_);
    // The connection sends the descriptor and closes it.
    xcb_generic_error_t* error =
        xcb_request_check(connection_, xcb_shm_attach_fd_checked(connection_, segment, fd, 1));
    if (error) {
        std::free(error);
        return nullptr;
    }
    adopt(segment, width, height);
    return memory;
}

bool X11SharedImage::fits(std::uint32_t window) {
    if (window == 0) return false;
    if (window == checked_window_) return window_fits_;
    checked_window_ = window;
    window_fits_ = false;
    if (xcb_get_geometry_reply_t* g =
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr)) {
        window_fits_ = g->depth == 24 && g->root == root_;
        std::free(g);
    }
    return window_fits_;
}

void X11SharedImage::put(std::uint32_t window, const std::vector<PixelRect>& rects) {
    if (segment_ == 0) return;
    const auto u16 = [](std::int32_t v) { return static_cast<std::uint16_t>(std::clamp(v, 0, 0xFFFF)); };
    const auto s16 = [](std::int32_t v) { return static_cast<std::int16_t>(std::clamp(v, 0, 0x7FFF)); };
    // A clip list no longer than a request without BIG-REQUESTS can carry.
    constexpr std::size_t most_per_request = 8192;
    std::vector<xcb_rectangle_t> clip;
    for (std::size_t from = 0; from < rects.size(); from += most_per_request) {
        clip.clear();
        PixelRect box{width_, height_, 0, 0};
        for (std::size_t i = from; i < std::min(rects.size(), from + most_per_request); ++i) {
            const PixelRect& r = rects[i];
            const std::int32_t left = std::max(r.left, 0), top = std::max(r.top, 0);
            const std::int32_t right = std::min(r.right, width_), bottom = std::min(r.bottom, height_);
            if (right <= left || bottom <= top) continue;
            clip.push_back({s16(left), s16(top), u16(right - left), u16(bottom - top)});
            box = {std::min(box.left, left), std::min(box.top, top), std::max(box.right, right),
                   std::max(box.bottom, bottom)};
        }
        if (clip.empty()) continue;
        xcb_set_clip_rectangles(connection_, XCB_CLIP_ORDERING_UNSORTED, gc_, 0, 0,
                                static_cast<std::uint32_t>(clip.size()), clip.data());
        xcb_shm_put_image(connection_, window, gc_, u16(width_), u16(height_), u16(box.left), u16(box.top),
                          u16(box.right - box.left), u16(box.bottom - box.top), s16(box.left), s16(box.top),
                          24, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment_, 0);
    }
    xcb_flush(connection_);
}

}  // namespace mokemoke::qt

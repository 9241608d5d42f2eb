/*
 * Starts a compositor in a runtime folder of its own, holds the constructor until the picture has
 * settled, and photographs it through an outside command. The readiness check uses the same
 * screenshot() as the callers, so a started instance has already given at least two good shots.
 * Server and screenshot tool meet through the socket in that folder, so both are given its path.
 */
#include "weston_harness.h"

#include <QImage>

#include <csignal>
#include <filesystem>

namespace mokemoke::qt::xtest {

namespace fs = std::filesystem;

namespace {

constexpr char socket_name[] = "wayland-mm";

// The share of an image's pixels that are not pure black.
double lit_share(const Image& image) {
    std::size_t lit = 0;
    // The mask drops the top byte, which is 0xFF in the shots: black is 0xFF000000 and must not
    // count as lit.
    for (const std::uint32_t p : image.pixels) lit += (p & 0xFFFFFFu) != 0;
    return image.pixels.empty() ? 0.0 : static_cast<double>(lit) / static_cast<double>(image.pixels.size());
}

}  // namespace

Weston::Weston(int width, int height) {
    // XDG_RUNTIME_DIR must be open to its owner alone, so this comes before the start.
    fs::permissions(runtime_.path(), fs::perms::owner_all);
    process_ = Process({"weston", "--backend=headless-backend.so", "--use-pixman",
                        "--width=" + std::to_string(width), "--height=" + std::to_string(height),
                        std::string("--socket=") + socket_name, "--no-config", "--idle-time=0", "--debug"},
                       {"XDG_RUNTIME_DIR=" + runtime_.path().string()}, runtime_.path() / "weston.log");
    // Ready when the shell has drawn its background and panel over the
    // black output, and two shots in a row are the same.
    std::optional<Image> last;
    started_ = wait_until(
        [&] {
            // A dead process ends the wait early; the running() check after it then makes started_
            // false.
            if (!process_.running()) return true;
            if (!fs::exists(socket())) return false;
            auto shot = screenshot();
            if (!shot || lit_share(*shot) < 0.5) return false;
            // The first lit shot has nothing to match, so it is only kept for the next round.
            const bool settled = last && last->pixels == shot->pixels;
            last = std::move(shot);
            return settled;
        },
        15s) &&
               process_.running();
}

Weston::~Weston() {
    // The folders are declared before process_, so they still exist while it shuts down.
    process_.signal(SIGTERM);
    process_.wait_exit(3s);
}

std::string Weston::socket() const { return (runtime_.path() / socket_name).string(); }

std::optional<Image> Weston::screenshot() const {
    // The screenshooter writes a time-stamped PNG into its working folder.
    for (const auto& old : fs::directory_iterator(shots_.path())) fs::remove(old.path());
    // The folder goes in as $1, so its path needs no quoting.
    const int status = run_command({"sh", "-c", "cd \"$1\" && exec weston-screenshooter", "sh", shots_.path().string()},
                                   {"WAYLAND_DISPLAY=" + socket(), "XDG_RUNTIME_DIR=" + runtime_.path().string()});
    if (status != 0) return std::nullopt;
    for (const auto& file : fs::directory_iterator(shots_.path())) {
        // An unreadable file stays null through the conversion, so one check afterwards covers
        // both.
        const QImage shot = QImage(QString::fromStdString(file.path().string())).convertToFormat(QImage::Format_RGB32);
        if (shot.isNull()) return std::nullopt;
        Image image;
        image.width = shot.width();
        image.height = shot.height();
        image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
        for (int y = 0; y < image.height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(shot.constScanLine(y));
            image.pixels.insert(image.pixels.end(), row, row + image.width);
        }
        return image;
    }
    return std::nullopt;
}

}  // namespace mokemoke::qt::xtest

/*
 * Turns one set of render options into an animated WebP clip or a still picture on disk.
 * run_render sends a clip's name to run_clip, where render_picture hands its frames to a WebpClip
 * that is written after the render succeeds. For a still it picks a Qt format from the extension,
 * renders, encodes in memory and writes the bytes. Both paths pass read_background to
 * render_picture, and both check the output's name before rendering, so a wrong one costs no
 * render.
 */
#include "linux/app/render_command.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <string>

#include "core/files/regular_file.h"
#include "core/options/argument_text.h"
#include "core/render/render.h"
#include "linux/app/webp_clip.h"

namespace mokemoke::qt {
namespace {

// The picture format the output's extension names, lower-cased; PNG for a
// name without one. Empty when Qt cannot write that format.
QByteArray picture_format(const std::filesystem::path& output) {
    const std::string name = output.filename().string();
    const auto dot = name.rfind('.');
    // A leading dot marks a hidden file, not an extension: ".png" gives "png" by this default, and
    // "a.b.JPG" gives "jpg" from its last dot. "picture." leaves an empty format, which the lookup
    // below turns down.
    if (dot == std::string::npos || dot == 0) return "png";
    const QByteArray format = QByteArray::fromStdString(name.substr(dot + 1)).toLower();
    return QImageWriter::supportedImageFormats().contains(format) ? format : QByteArray();
}

std::string writable_formats() {
    std::string list;
    for (const QByteArray& format : QImageWriter::supportedImageFormats()) {
        if (!list.empty()) list += ", ";
        list += format.toStdString();
    }
    return list;
}

std::optional<Background> read_background(const std::filesystem::path& path, std::string& message) {
    // Only a regular file: Qt would wait for ever on a FIFO.
    std::string why;
    // 2^30 fits an int, so a size within this bound survives the cast for loadFromData below.
    const auto bytes = read_regular_file(path, std::size_t{1} << 30, &why);
    if (!bytes) {
        message = "--background: cannot read " + in_single_quotes(path.string()) + " (" + why + ")";
        return std::nullopt;
    }
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes->data()), static_cast<int>(bytes->size()))) {
        message = "--background: cannot read the image " + in_single_quotes(path.string());
        return std::nullopt;
    }
    // RGB32 takes four bytes a pixel whatever the file held, which the row copy below relies on.
    image = image.convertToFormat(QImage::Format_RGB32);
    Background background;
    background.width = image.width();
    background.height = image.height();
    background.pixels.resize(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()));
    // Row y lands at element y * width: for a 640-pixel-wide image, row 2 starts at element 1280
    // and takes 2560 bytes.
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(background.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width()),
                    image.constScanLine(y), static_cast<std::size_t>(image.width()) * 4);
    return background;
}

void say(const std::string& line) { std::fprintf(stderr, "mokemoke: %s\n", line.c_str()); }

// An animated clip, encoded frame by frame as the render draws them.
int run_clip(const RenderOptions& options) {
    if (!options.clip()) {
        say("--render: " + in_single_quotes(options.output.string()) +
            " is an animated clip: say how many frames with --frames F or --every K");
        return 2;
    }
    if (options.width > WebpClip::largest_side || options.height > WebpClip::largest_side) {
        say("--size " + std::to_string(options.width) + "x" + std::to_string(options.height) +
            ": a WebP clip's sides are at most " + std::to_string(WebpClip::largest_side));
        return 2;
    }
    WebpClip clip(options.width, options.height, isatty(STDERR_FILENO) == 1);
    // The callback borrows clip, and what add returns goes back to render_picture.
    const RenderResult rendered = render_picture(
        options, read_background,
        [&clip](const FramebufferSurface& picture, const ClipFrame& frame) { return clip.add(picture, frame); });
    // Returning here, before clip.write, keeps a failed render from touching the output.
    if (rendered.status != 0) {
        say(rendered.message);
        return rendered.status;
    }
    if (const auto failed = clip.write(options.output)) {
        say(*failed);
        return 1;
    }
    return 0;
}

}  // namespace

int run_render(const RenderOptions& options) {
    // Must come before picture_format, or a clip's name would be handled as a still picture.
    if (names_a_clip(options.output)) return run_clip(options);
    if (options.clip()) {
        say("--render: --frames and --every make an animated clip, which only FILE.webp holds; " +
            in_single_quotes(options.output.string()) + " is a still picture");
        return 2;
    }
    const QByteArray format = picture_format(options.output);
    if (format.isEmpty()) {
        say("--render: cannot write " + in_single_quotes(options.output.string()) +
            ": its extension names no picture format this program writes; use one of " + writable_formats());
        return 2;
    }
    const RenderResult rendered = render_picture(options, read_background);
    if (rendered.status != 0) {
        say(rendered.message);
        return rendered.status;
    }
    const FramebufferSurface& surface = *rendered.picture;
    // This QImage wraps the surface's pixels without copying them, so rendered has to outlive it.
    // The stride is given in bytes: a width of 1920 makes 7680.
    const QImage picture(reinterpret_cast<const uchar*>(surface.pixels()), surface.width(), surface.height(),
                         static_cast<qsizetype>(surface.width()) * 4, QImage::Format_RGB32);
    // Encoded in memory, then written whole by the atomic replacement.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(picture)) {
        say(picture_write_failure(options.output, writer.errorString().toStdString()));
        return 1;
    }
    // The length is passed explicitly because encoded pictures can contain zero bytes.
    if (const auto failed =
            write_picture(options.output, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
        say(*failed);
        return 1;
    }
    return 0;
}

}  // namespace mokemoke::qt

#include "linux/app/render_command.h"

#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QBuffer>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <system_error>
#include <unistd.h>

#include "core/engine/ray_session.h"
#include "core/engine/trail_rings.h"
#include "core/options/argument_text.h"
#include "core/raster/framebuffer_surface.h"
#include "core/files/atomic_file.h"
#include "core/settings/ray_style.h"
#include "core/settings/settings_file.h"
#include "core/files/regular_file.h"
#include "core/settings/settings_location.h"

namespace mokemoke::qt {
namespace {

double process_cpu_seconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// $MOKEMOKE_MEASURE_FILE, when set, receives the CPU seconds the ticks took,
// without the start-up and the picture's encoding, for scripts/measure-saver.
void write_tick_cpu(double seconds) {
    const char* path = std::getenv("MOKEMOKE_MEASURE_FILE");
    if (!path || !*path) return;
    if (std::FILE* out = std::fopen(path, "w")) {
        std::fprintf(out, "tick_cpu %.9f\n", seconds);
        std::fclose(out);
    }
}

void append_float(std::string& line, float v) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 9);
    line.append(buf, ec == std::errc{} ? end : buf);
}

template <class Int>
void append_int(std::string& line, Int v) {
    char buf[24];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    line.append(buf, ec == std::errc{} ? end : buf);
}

// The picture format the output's extension names, lower-cased; PNG for a
// name without one. Empty when Qt cannot write that format.
QByteArray picture_format(const std::filesystem::path& output) {
    const std::string name = output.filename().string();
    const auto dot = name.rfind('.');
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

// Encodes the picture in memory, then writes it by the atomic replacement
// the settings file uses: a temporary file in the output's folder, every
// write checked, synced and renamed into place. A full disk or any other
// failure leaves no file (and an older picture as it was). On failure,
// `why` says what went wrong.
bool save_picture(const QImage& picture, const std::filesystem::path& output, const QByteArray& format,
                  std::string& why) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(picture)) {
        why = writer.errorString().toStdString();
        return false;
    }
    errno = 0;
    if (!replace_file(output, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
        why = errno != 0 ? std::strerror(errno) : "";
        return false;
    }
    return true;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// One trace line, written after the step it describes.
void write_trace_line(std::FILE* out, std::int64_t tick, std::int32_t step, const Ray& ray) {
    const WalkerState& w = ray.walker;
    const std::int32_t length = ring_length(ray);
    const std::int32_t recorded = (w.trail_slot + length - 1) % length;
    std::string line;
    line.reserve(128);
    append_int(line, tick);
    line += ',';
    append_int(line, step);
    line += ',';
    append_float(line, ray.shared.head_x);
    line += ',';
    append_float(line, ray.shared.head_y);
    line += ',';
    append_float(line, w.heading);
    line += ',';
    append_float(line, w.current_speed);
    line += ',';
    append_int(line, ray.style.pen_width);
    line += ',';
    append_int(line, static_cast<std::uint32_t>(w.pen_color));
    line += ',';
    append_int(line, w.trail_width[static_cast<std::size_t>(recorded)]);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), out);
}

}  // namespace

int run_render(const RenderOptions& options) {
    if (picture_format(options.output).isEmpty()) {
        std::fprintf(stderr,
                     "mokemoke: --render: cannot write %s: its extension names no picture format this "
                     "program writes; use one of %s\n",
                     in_single_quotes(options.output.string()).c_str(), writable_formats().c_str());
        return 2;
    }
    RayStyle style;
    const std::filesystem::path settings_file =
        options.settings.value_or(settings_file_to_read(settings_location()));
    std::error_code ec;
    if (options.settings && !std::filesystem::is_regular_file(settings_file, ec)) {
        std::fprintf(stderr, "mokemoke: --settings: cannot read %s: %s\n",
                     in_single_quotes(settings_file.string()).c_str(), not_a_settings_file(settings_file));
        return 2;
    }
    const SettingsFile settings(settings_file);
    if (const auto why = settings.unreadable_reason()) {
        std::fprintf(stderr, "mokemoke: the settings file %s cannot be read (%s)\n",
                     in_single_quotes(settings_file.string()).c_str(), why->c_str());
        return 2;
    }
    settings.load_style(style, "RayStyle");
    if (options.preset && !load_preset(settings, style, *options.preset)) {
        std::fprintf(stderr, "mokemoke: --preset: no preset named %s in %s\n",
                     in_single_quotes(*options.preset).c_str(), in_single_quotes(settings_file.string()).c_str());
        return 2;
    }
    for (const auto& [field, value] : options.overrides) apply_override(style, field, value);

    QImage background;
    if (options.background) {
        // Only a regular file: Qt would wait for ever on a FIFO.
        std::string why;
        const auto image = read_regular_file(*options.background, std::size_t{1} << 30, &why);
        if (!image) {
            std::fprintf(stderr, "mokemoke: --background: cannot read %s (%s)\n",
                         in_single_quotes(options.background->string()).c_str(), why.c_str());
            return 2;
        }
        if (!background.loadFromData(reinterpret_cast<const uchar*>(image->data()), static_cast<int>(image->size()))) {
            std::fprintf(stderr, "mokemoke: --background: cannot read the image %s\n",
                         in_single_quotes(options.background->string()).c_str());
            return 2;
        }
        background = background.convertToFormat(QImage::Format_RGB32);
    }

    File trace;
    if (options.trace) {
        std::string why;
        const int fd = create_regular_file(*options.trace, &why);
        if (fd >= 0) trace.reset(::fdopen(fd, "wb"));
        if (!trace) {
            if (fd >= 0) ::close(fd);
            std::fprintf(stderr, "mokemoke: --trace: cannot write %s (%s)\n",
                         in_single_quotes(options.trace->string()).c_str(), fd >= 0 ? std::strerror(errno) : why.c_str());
            return 2;
        }
        std::fputs("tick,step,head_x,head_y,heading,current_speed,pen_width,pen_color,trail_width\n",
                   trace.get());
    }

    RaySession session(style, options.seed.value_or(RandomSource::clock_seed()));
    FramebufferSurface surface(options.width, options.height);
    StartPicture start_from;
    if (!background.isNull())
        start_from = {reinterpret_cast<const std::uint32_t*>(background.constBits()), background.width(),
                   background.height(), static_cast<std::size_t>(background.bytesPerLine()) / 4};
    session.start(surface, start_from, RaySession::Head::centre);

    const double cpu_before = process_cpu_seconds();
    if (trace) {
        const Ray ray = session.on(surface);
        session.run_ticks(surface, options.ticks, [&](std::int64_t tick, std::int32_t i) {
            write_trace_line(trace.get(), tick, i, ray);
        });
    } else {
        session.run_ticks(surface, options.ticks);
    }
    write_tick_cpu(process_cpu_seconds() - cpu_before);

    if (trace && (std::fflush(trace.get()) != 0 || std::ferror(trace.get()))) {
        std::fprintf(stderr, "mokemoke: --trace: writing %s failed\n", in_single_quotes(options.trace->string()).c_str());
        return 1;
    }
    const QImage picture(reinterpret_cast<const uchar*>(surface.pixels()), surface.width(),
                         surface.height(), static_cast<qsizetype>(surface.width()) * 4,
                         QImage::Format_RGB32);
    std::string why;
    if (!save_picture(picture, options.output, picture_format(options.output), why)) {
        std::fprintf(stderr, "mokemoke: cannot write the picture %s%s%s\n",
                     in_single_quotes(options.output.string()).c_str(), why.empty() ? "" : ": ", printable(why).c_str());
        return 1;
    }
    return 0;
}

}  // namespace mokemoke::qt

/*
 * Turns the command line of a headless run into a RenderOptions record and carries it out:
 * settings, preset and overrides are merged into one style, the walker draws its ticks on a
 * framebuffer in memory, and the result is saved as a picture. Parsing checks sizes, counts,
 * overrides and the picture format up front, and run_render relies on that. A problem found before
 * drawing ends the run with 2, a failed write of the trace or picture after it with 1, with a
 * message on stderr. The help text is built here too, its field list from the table that --set
 * uses.
 */
#include "app/render_command.h"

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

#include "engine/ray_state.h"
#include "engine/ray_walker.h"
#include "raster/framebuffer_surface.h"
#include "settings/atomic_file.h"
#include "settings/number_text.h"
#include "settings/ray_style.h"
#include "settings/settings_file.h"
#include "settings/regular_file.h"
#include "settings/settings_location.h"

namespace mokemoke {
namespace {

// At the largest size, 16384 x 16384, the surface has 2^28 pixels, or 1 GiB at four bytes each, so
// a pixel count still fits in 32 bits.
constexpr std::int32_t max_side = 16384;
constexpr std::int64_t max_ticks = 100'000'000;

// Time used by all threads of the process since it started, so a caller takes the difference of
// two readings.
double process_cpu_seconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// $MOKEMOKE_MEASURE_FILE, when set, receives the CPU seconds the ticks took,
// without the start-up and the picture's encoding, for scripts/measure-saver.
void write_tick_cpu(double seconds) {
    const char* path = std::getenv("MOKEMOKE_MEASURE_FILE");
    // An empty variable counts as unset. A file that cannot be opened is passed over, so measuring
    // never changes the exit code.
    if (!path || !*path) return;
    if (std::FILE* out = std::fopen(path, "w")) {
        std::fprintf(out, "tick_cpu %.9f\n", seconds);
        std::fclose(out);
    }
}

// Accepts digits alone. from_chars would read "-5" into a signed type, so signs are refused first;
// "12x" fails because the end is not reached, and a number too large for Int fails through ec.
template <class Int>
bool parse_whole(std::string_view text, Int& out) {
    if (text.empty() || text.front() == '-' || text.front() == '+') return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}

// Splits at the first x: "800x600" gives 800 and 600, while "800x600x2" fails on its second part,
// "600x2". The width may already be stored when the height is refused, so the outputs count only
// when the result is true.
bool parse_size(std::string_view text, std::int32_t& width, std::int32_t& height) {
    const auto x = text.find('x');
    if (x == std::string_view::npos) return false;
    return parse_whole(text.substr(0, x), width) && parse_whole(text.substr(x + 1), height) &&
           width >= 1 && height >= 1 && width <= max_side && height <= max_side;
}

// Applies FIELD=VALUE to the record; an error text when it cannot.
std::optional<std::string> apply_override(RayStyle& style, const std::string& field,
                                          const std::string& value) {
    const auto index = parameter_index(field);
    if (!index) return "--set: no parameter named '" + field + "' (--help lists the fields)";
    // The table entry holds a pointer to a member, float or 32-bit integer, and its type decides
    // how the text is read. The style is changed only after the value has parsed.
    const FieldPointer& pointer = parameter_table[*index].field;
    if (const auto* f = std::get_if<float RayStyle::*>(&pointer)) {
        const auto v = parse_float_setting(value);
        if (!v) return "--set: '" + value + "' is not a number for " + field;
        style.*(*f) = *v;
    } else {
        const auto v = parse_int_setting(value);
        if (!v) return "--set: '" + value + "' is not a 32-bit whole number for " + field;
        style.*std::get<std::int32_t RayStyle::*>(pointer) = *v;
    }
    return std::nullopt;
}

// Nine significant digits are enough to tell any two floats apart, so 0.1f comes out as
// 0.100000001. to_chars ignores the locale; a decimal comma would split the CSV column in two.
void append_float(std::string& line, float v) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 9);
    line.append(buf, ec == std::errc{} ? end : buf);
}

template <class Int>
void append_int(std::string& line, Int v) {
    // The longest 64-bit value, -9223372036854775808, takes 20 characters, so the buffer has room
    // to spare.
    char buf[24];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    line.append(buf, ec == std::errc{} ? end : buf);
}

// The picture format the output's extension names, lower-cased; PNG for a
// name without one. Empty when Qt cannot write that format.
QByteArray picture_format(const std::filesystem::path& output) {
    const std::string name = output.filename().string();
    const auto dot = name.rfind('.');
    // A leading dot is part of the name, not an extension: ".png" and "ray" both give PNG by
    // default, while "a.b.JPG" gives jpg.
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
    // Cleared so that an error left by an earlier call is not given as the reason. If it is still
    // 0 after a failure, why stays empty and the caller prints no reason.
    errno = 0;
    if (!replace_file(output, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
        why = errno != 0 ? std::strerror(errno) : "";
        return false;
    }
    return true;
}

// unique_ptr does not call its deleter on null, so fclose never sees a null pointer when no trace
// was asked for.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// One trace line, written after the step it describes.
void write_trace_line(std::FILE* out, std::int64_t tick, std::int32_t step, const Ray& ray) {
    const WalkerState& w = ray.walker;
    const std::int32_t length = ring_length(ray);
    // The entry before trail_slot, wrapped round the ring: with length 10, slot 4 gives 3 and slot
    // 0 gives 9. Adding length first matters, as -1 % 10 is -1 in C++ and would become a huge
    // index below.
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
    // The result is not checked here: the stream remembers an error, and run_render asks for it
    // once after the last tick.
    std::fwrite(line.data(), 1, line.size(), out);
}

}  // namespace

// Reads the arguments from left to right and stops at the first error. A repeated option replaces
// its earlier value, except --set, whose entries are collected in order.
std::variant<RenderOptions, ArgumentError> parse_render_options(const std::vector<std::string>& args) {
    RenderOptions options;
    bool have_output = false;
    RayStyle scratch;  // checks --set values as they are read
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool has_value = i + 1 < args.size();
        // Moves the loop on to the option's value, so it must be called once per option and only
        // after has_value was checked. Whatever follows is taken as the value, even if it starts
        // with dashes.
        auto value = [&]() -> const std::string& { return args[++i]; };
        auto missing = [&] { return ArgumentError{arg + " needs a value"}; };

        if (arg == "--render") {
            if (!has_value) return missing();
            options.output = value();
            have_output = true;
        } else if (arg == "--size") {
            if (!has_value) return missing();
            const std::string& v = value();
            if (!parse_size(v, options.width, options.height))
                return ArgumentError{"--size: '" + v + "' is not WIDTHxHEIGHT with sides 1 to " +
                                     std::to_string(max_side)};
        } else if (arg == "--ticks") {
            if (!has_value) return missing();
            const std::string& v = value();
            if (!parse_whole(v, options.ticks) || options.ticks > max_ticks)
                return ArgumentError{"--ticks: '" + v + "' is not a count from 0 to " +
                                     std::to_string(max_ticks)};
        } else if (arg == "--seed") {
            if (!has_value) return missing();
            const std::string& v = value();
            std::uint64_t seed = 0;
            if (!parse_whole(v, seed))
                return ArgumentError{"--seed: '" + v + "' is not a whole number from 0 to 2^64-1"};
            options.seed = seed;
        } else if (arg == "--background") {
            if (!has_value) return missing();
            options.background = value();
        } else if (arg == "--settings") {
            if (!has_value) return missing();
            options.settings = value();
        } else if (arg == "--preset") {
            if (!has_value) return missing();
            options.preset = value();
        } else if (arg == "--set") {
            if (!has_value) return missing();
            const std::string& v = value();
            // The split is at the first equals sign, so "A=B=C" is field A with the value "B=C".
            const auto eq = v.find('=');
            if (eq == std::string::npos) return ArgumentError{"--set: '" + v + "' is not FIELD=VALUE"};
            std::string field = v.substr(0, eq), text = v.substr(eq + 1);
            // The text is tried on the scratch record to report a bad value now, then kept as
            // text, because the real style is not loaded until run_render.
            if (auto error = apply_override(scratch, field, text)) return ArgumentError{*error};
            options.overrides.emplace_back(std::move(field), std::move(text));
        } else if (arg == "--trace") {
            if (!has_value) return missing();
            options.trace = value();
        } else {
            return ArgumentError{"unknown argument '" + arg + "' (see --help)"};
        }
    }
    if (!have_output) return ArgumentError{"--render needs an output file"};
    // Checked after the loop, when the last --render is known, and before any drawing, so a long
    // run does not end in a format that cannot be saved.
    if (picture_format(options.output).isEmpty())
        return ArgumentError{"--render: cannot write '" + options.output.string() +
                             "': its extension names no picture format this program writes (" +
                             writable_formats() + ")"};
    return options;
}

int run_render(const RenderOptions& options) {
    RayStyle style;
    const std::filesystem::path settings_file =
        options.settings.value_or(settings_file_to_read(settings_location()));
    std::error_code ec;
    // Only a path given by --settings has to exist here. The ec overload reports a failed lookup
    // as false instead of throwing.
    if (options.settings && !std::filesystem::is_regular_file(settings_file, ec)) {
        std::fprintf(stderr, "mokemoke: --settings: cannot read '%s'\n", settings_file.c_str());
        return 2;
    }
    const SettingsFile settings(settings_file);
    if (const auto why = settings.unreadable_reason()) {
        std::fprintf(stderr, "mokemoke: the settings file '%s' cannot be read (%s)\n", settings_file.c_str(),
                     why->c_str());
        return 2;
    }
    // Later sources win: with a pen width of 12 in the saved settings, 20 in the preset and 50
    // from --set, the ray is drawn at 50.
    settings.load_style(style, "RayStyle");
    if (options.preset && !load_preset(settings, style, *options.preset)) {
        std::fprintf(stderr, "mokemoke: --preset: no preset named '%s' in '%s'\n", options.preset->c_str(),
                     settings_file.c_str());
        return 2;
    }
    // The returned error is ignored because parse_render_options has already accepted the same
    // texts. A field given twice keeps the last value.
    for (const auto& [field, value] : options.overrides) apply_override(style, field, value);

    QImage background;
    if (options.background) {
        // Only a regular file: Qt would wait for ever on a FIFO.
        std::string why;
        const auto image = read_regular_file(*options.background, std::size_t{1} << 30, &why);
        if (!image) {
            std::fprintf(stderr, "mokemoke: --background: cannot read '%s' (%s)\n", options.background->c_str(),
                         why.c_str());
            return 2;
        }
        // loadFromData takes an int; the 2^30 bytes passed to the read above lie below its largest
        // value, 2^31 - 1.
        if (!background.loadFromData(reinterpret_cast<const uchar*>(image->data()), static_cast<int>(image->size()))) {
            std::fprintf(stderr, "mokemoke: --background: cannot read the image '%s'\n",
                         options.background->c_str());
            return 2;
        }
        // RGB32 has one 32-bit word per pixel, which is how copy_from is handed the rows below.
        background = background.convertToFormat(QImage::Format_RGB32);
    }

    File trace;
    if (options.trace) {
        std::string why;
        const int fd = create_regular_file(*options.trace, &why);
        // Once fdopen succeeds the stream owns the descriptor and File closes both. If it fails,
        // the descriptor is still ours to close.
        if (fd >= 0) trace.reset(::fdopen(fd, "wb"));
        if (!trace) {
            if (fd >= 0) ::close(fd);
            std::fprintf(stderr, "mokemoke: --trace: cannot write '%s' (%s)\n", options.trace->c_str(),
                         fd >= 0 ? std::strerror(errno) : why.c_str());
            return 2;
        }
        std::fputs("tick,step,head_x,head_y,heading,current_speed,pen_width,pen_color,trail_width\n",
                   trace.get());
    }

    // The order of the full-screen start: seed, the window's load step, the
    // picture it starts from, then the area and the head at its centre.
    RandomSource random(options.seed.value_or(RandomSource::clock_seed()));
    FramebufferSurface surface(options.width, options.height);
    SharedRayState shared;
    WalkerState walker = create_walker(style, shared, surface, random);
    // Without --background the image is null and nothing is copied. The last argument is the row
    // length in pixels: bytesPerLine divided by the four bytes of a pixel.
    if (!background.isNull())
        surface.copy_from(reinterpret_cast<const std::uint32_t*>(background.constBits()),
                          background.width(), background.height(),
                          static_cast<std::size_t>(background.bytesPerLine()) / 4);
    shared.area_left = 0.0f;
    shared.area_top = 0.0f;
    shared.area_width = static_cast<float>(options.width);
    shared.area_height = static_cast<float>(options.height);
    shared.head_x = shared.area_width / 2.0f;
    shared.head_y = shared.area_height / 2.0f;

    Ray ray{style, shared, walker, surface, random};
    const double cpu_before = process_cpu_seconds();
    // Ticks count from 1, as they appear in the trace. With --ticks 0 the loop does not run and
    // the starting picture is saved.
    for (std::int64_t tick = 1; tick <= options.ticks; ++tick) {
        if (trace)
            run_tick(ray, [&](std::int32_t i) { write_trace_line(trace.get(), tick, i, ray); });
        else
            run_tick(ray);
    }
    write_tick_cpu(process_cpu_seconds() - cpu_before);

    // fflush pushes out the buffered lines, where a full disk may first show, and ferror catches
    // an earlier failure. Returning here means that no picture is written when the trace failed.
    if (trace && (std::fflush(trace.get()) != 0 || std::ferror(trace.get()))) {
        std::fprintf(stderr, "mokemoke: --trace: writing '%s' failed\n", options.trace->c_str());
        return 1;
    }
    // The image borrows the surface's pixels without copying them, so surface must outlive it.
    const QImage picture(reinterpret_cast<const uchar*>(surface.pixels()), surface.width(),
                         surface.height(), static_cast<qsizetype>(surface.width()) * 4,
                         QImage::Format_RGB32);
    std::string why;
    if (!save_picture(picture, options.output, picture_format(options.output), why)) {
        std::fprintf(stderr, "mokemoke: cannot write the picture '%s'%s%s\n", options.output.c_str(),
                     why.empty() ? "" : ": ", why.c_str());
        return 1;
    }
    return 0;
}

// The defaults quoted here are plain text and have to be kept in step with RenderOptions by hand.
std::string render_usage() {
    return "  --render FILE.png        run the ray headless and save the picture\n"
           "                           (its extension chooses the format: png, jpg, bmp, ...)\n"
           "      --size WxH           surface size (default 1024x768)\n"
           "      --ticks N            timer ticks to run (default 1000)\n"
           "      --seed N             fix the random generator (default: the clock)\n"
           "      --background IMAGE   picture to draw over (default black)\n"
           "      --settings INI       settings file to read (default: the one the saver uses)\n"
           "      --preset NAME        load this preset over the saved settings\n"
           "      --set FIELD=VALUE    override one parameter by its record name (repeatable)\n"
           "      --trace FILE.csv     write one line per step: tick,step,head_x,head_y,heading,\n"
           "                           current_speed,pen_width,pen_color,trail_width\n"
           "  The settings file is only read, never written.\n"
           "\n" +
           field_usage();
}

std::string field_usage() {
    std::string text = "Fields of --set FIELD=VALUE: type, default, and the caption of its control in\n"
                       "the settings dialog. Values are read as the settings file's are.\n";
    const RayStyle defaults;
    for (const ParameterInfo& info : parameter_table) {
        std::string line = "  " + std::string(info.name);
        // Pads to column 24, but leaves at least one space: a 10-letter name makes 12 characters
        // and is filled to 24, a 30-letter one makes 32 and becomes 33.
        line.resize(std::max<std::size_t>(line.size() + 1, 24), ' ');
        // The index comes from the entry's address, so the loop must go over the table by
        // reference; a copy would lie outside it.
        line += is_float_parameter(static_cast<int>(&info - parameter_table.data())) ? "float " : "int   ";
        // The lambda is compiled for each member type, so a float and an integer default each
        // reach number_text with their own type.
        std::string value = std::visit([&](auto member) { return number_text(defaults.*member); }, info.field);
        value.resize(std::max<std::size_t>(value.size() + 1, 6), ' ');
        line += value;
        line += info.caption;
        if (!info.remark.empty()) {
            line += " (";
            line += info.remark;
            line += ')';
        }
        text += line + '\n';
    }
    return text;
}

}  // namespace mokemoke

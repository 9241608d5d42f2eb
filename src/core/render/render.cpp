/*
 * Draws the ray off-screen and hands back the picture, or a status and message at the first
 * failure. The inputs are settled before the first tick, in the order style, background, trace
 * file, so an unusable one ends the run with status 2 and nothing drawn. The ticks then run in
 * stretches on one surface, and a clip's sink sees that surface after each stretch, before the
 * next draws over it. Encoding is left to the caller, whose bytes write_picture puts in place.
 */
#include "core/render/render.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "core/engine/random_source.h"
#include "core/engine/ray_session.h"
#include "core/files/atomic_file.h"
#include "core/files/regular_file.h"
#include "core/files/utf8_path.h"
#include "core/options/argument_text.h"
#include "core/render/cpu_clock.h"
#include "core/render/trace_format.h"
#include "core/settings/ray_style.h"
#include "core/settings/settings_file.h"
#include "core/settings/settings_location.h"
#include "core/settings/tick_rate.h"
#include "core/numeric/numeric.h"

namespace mokemoke {
namespace {

std::string quoted(const std::filesystem::path& path) { return in_single_quotes(utf8_text(path)); }

RenderResult failure(int status, std::string message) {
    RenderResult result;
    result.status = status;
    result.message = std::move(message);
    return result;
}

// Measured without the start-up and the picture's encoding.
void write_tick_cpu(double seconds) {
    const char* path = std::getenv("MOKEMOKE_MEASURE_FILE");
    // An empty variable counts as unset, and a file that cannot be opened is passed over: the
    // measurement never changes the render's result.
    if (!path || !*path) return;
    if (std::FILE* out = std::fopen(path, "w")) {
        std::fprintf(out, "tick_cpu %.9f\n", seconds);
        std::fclose(out);
    }
}

// unique_ptr calls this only for a non-null stream, so fclose never receives null.
struct StreamCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The pace a clip's frames are timed by: --ticks-per-second, else the
// settings file's, else the default.
double clip_pace(const RenderOptions& options, const SettingsFile& settings) {
    if (options.ticks_per_second) return *options.ticks_per_second;
    // A setting that does not parse falls back to the default pace.
    return parse_ticks_per_second(settings.read_setting(tick_rate_section, tick_rate_key))
        .value_or(default_ticks_per_second);
}

}  // namespace

RenderResult render_picture(const RenderOptions& options, const BackgroundReader& read_background,
                            const FrameSink& frames) {
    RayStyle style;
    const std::filesystem::path settings_file =
        options.settings.value_or(settings_file_to_read(settings_location()));
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present and still fails
    // the check below; only a path with nothing at it selects the defaults.
    const bool defaults_instead = options.settings_or_defaults &&
                                  std::filesystem::symlink_status(settings_file, ec).type() ==
                                      std::filesystem::file_type::not_found;
    if (options.settings && !defaults_instead && !std::filesystem::is_regular_file(settings_file, ec))
        return failure(2, "--settings: cannot read " + quoted(settings_file) + ": " + not_a_settings_file(settings_file));
    const SettingsFile settings(settings_file);
    if (const auto why = settings.unreadable_reason())
        return failure(2, "the settings file " + quoted(settings_file) + " cannot be read (" + *why + ")");
    // The order sets precedence: the file's record, then the preset, then the overrides in the
    // order given.
    settings.load_style(style, "RayStyle");
    if (options.preset && !load_preset(settings, style, *options.preset))
        return failure(2, "--preset: no preset named " + in_single_quotes(*options.preset) + " in " +
                              quoted(settings_file));
    for (const auto& [field, value] : options.overrides) apply_override(style, field, value);

    std::optional<Background> background;
    if (options.background) {
        std::string message;
        background = read_background(*options.background, message);
        if (!background) return failure(2, message);
    }

    std::unique_ptr<std::FILE, StreamCloser> trace;
    if (options.trace) {
        std::string why;
        trace.reset(create_regular_stream(*options.trace, &why));
        if (!trace) return failure(2, "--trace: cannot write " + quoted(*options.trace) + " (" + why + ")");
        std::fputs(trace_header, trace.get());
    }

    RaySession session(style, options.seed.value_or(RandomSource::clock_seed()));
    auto surface = std::make_unique<FramebufferSurface>(options.width, options.height);
    StartPicture start_from;
    if (background)
        start_from = {background->pixels.data(), background->width, background->height,
                      static_cast<std::size_t>(background->width)};
    session.start(*surface, start_from, RaySession::Head::centre);

    // A still is one stretch of all the ticks; a clip a stretch a frame.
    const bool clip = options.clip() && frames;
    // With every = 5 and 3 frames, the loop runs 5 ticks three times and done ends at 15. Without
    // a sink, clip options give a still of options.ticks.
    const std::int64_t stretch = clip ? *options.every : options.ticks;
    const std::int64_t count = clip ? options.frame_count() : 1;
    const double pace = clip ? clip_pace(options, settings) : default_ticks_per_second;
    // Times come from the total tick count, so rounding does not build up and each frame starts
    // where the last ended. At pace 60, ticks 1, 2 and 3 end at 17, 33 and 50 ms.
    const auto ms = [pace](std::int64_t ticks) {
        return static_cast<std::int64_t>(nearest_even(static_cast<double>(ticks) * 1000.0 / pace));
    };
    double cpu = 0;
    std::int64_t done = 0;
    for (std::int64_t frame = 1; frame <= count; ++frame) {
        const double cpu_before = process_cpu_seconds();
        if (trace) {
            const Ray ray = session.on(*surface);
            std::FILE* out = trace.get();
            session.run_ticks(*surface, stretch, [&](std::int64_t tick, std::int32_t i) {
                // The callback's tick counts within the stretch; adding done keeps the trace
                // numbering continuous across frames, so tick 2 after 5 done is written as 7.
                const std::string line = trace_line(done + tick, i, ray);
                std::fwrite(line.data(), 1, line.size(), out);
            });
        } else {
            session.run_ticks(*surface, stretch);
        }
        // Taken before the sink runs, so a frame's encoding is not counted; writing trace lines
        // is.
        cpu += process_cpu_seconds() - cpu_before;
        done += stretch;
        if (clip) {
            const ClipFrame shown{frame, count, done, ms(done - stretch), ms(done)};
            if (auto failed = frames(*surface, shown)) return failure(1, std::move(*failed));
        }
    }
    write_tick_cpu(cpu);

    // Flushing brings out errors in lines still buffered, and ferror recalls a write that failed
    // earlier in the run.
    if (trace && (std::fflush(trace.get()) != 0 || std::ferror(trace.get())))
        return failure(1, "--trace: writing " + quoted(*options.trace) + " failed");
    RenderResult result;
    result.picture = std::move(surface);
    return result;
}

std::string picture_write_failure(const std::filesystem::path& output, std::string_view why) {
    std::string line = "cannot write the picture " + quoted(output);
    if (!why.empty()) line += ": " + printable(why);
    return line;
}

std::optional<std::string> write_picture(const std::filesystem::path& output, std::string_view bytes) {
    // Cleared first so that an older error is not reported as the reason; if it is still 0 after a
    // failure, the line gives no reason.
    errno = 0;
    if (replace_file(output, bytes)) return std::nullopt;
    return picture_write_failure(output, errno != 0 ? std::strerror(errno) : "");
}

}  // namespace mokemoke

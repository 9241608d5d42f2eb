// The headless render: the record the saver would use (its settings file, a
// preset, --set), the ray run for a number of ticks from the centre of an
// off-screen surface, optionally with a trace of every step. The settings
// file is only read. A front end decodes the background and encodes the
// picture in the formats it has, and shows the line said.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/options/render_options.h"
#include "core/raster/framebuffer_surface.h"

namespace mokemoke {

// A decoded --background: width pixels a row, 0x??RRGGBB.
struct Background {
    std::vector<std::uint32_t> pixels;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The front end's decoder: the picture at the path, or nullopt with the
// line to say in `message`.
using BackgroundReader = std::function<std::optional<Background>(const std::filesystem::path&, std::string& message)>;

struct RenderResult {
    // 0; 2 for an argument found unusable late (the settings file, a
    // preset, the background, the trace's file); 1 when the trace could
    // not be written.
    int status = 0;
    // When status is not 0: the line to say, without the program's name.
    std::string message;
    // When status is 0: the picture after the ticks.
    std::unique_ptr<FramebufferSurface> picture;
};

// One frame of a clip (RenderOptions::clip): the picture after `ticks`
// ticks, frame `number` of `count` (from 1), shown from `start_ms` to
// `end_ms` of the clip: the time its ticks take at the pace, rounded to
// whole milliseconds (ties to even).
struct ClipFrame {
    std::int64_t number = 0, count = 0;
    std::int64_t ticks = 0;
    std::int64_t start_ms = 0, end_ms = 0;
};

// The front end's encoder of a clip, given each frame as it is drawn; the
// line to say when it cannot take it, which ends the render with status 1.
using FrameSink = std::function<std::optional<std::string>(const FramebufferSurface& picture, const ClipFrame& frame)>;

// Runs the render. The trace, when asked for, is written as the steps run;
// $MOKEMOKE_MEASURE_FILE, when set, receives the CPU seconds the ticks
// took ("tick_cpu S"), for scripts/measure-saver. A clip's frames go to
// `frames` as they come, so that a clip needs the memory of one picture,
// not of all of them.
RenderResult render_picture(const RenderOptions& options, const BackgroundReader& read_background,
                            const FrameSink& frames = {});

// The line for a picture that could not be written; `why` may be empty.
std::string picture_write_failure(const std::filesystem::path& output, std::string_view why);

// The encoded picture put at `output` by the atomic replacement the
// settings file uses: a failure leaves no file (and an older picture as it
// was). Nullopt when it was written, else the line to say.
std::optional<std::string> write_picture(const std::filesystem::path& output, std::string_view bytes);

}  // namespace mokemoke

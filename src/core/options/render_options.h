// The headless render's arguments, read against the option table. Parsing
// is a pure function, free of any toolkit, so that another front end takes
// the same options.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/options/option_table.h"
#include "core/settings/ray_style.h"

namespace mokemoke {

struct RenderOptions {
    std::filesystem::path output;
    std::int32_t width = 1024;
    std::int32_t height = 768;
    std::int64_t ticks = 1000;
    std::optional<std::uint64_t> seed;
    std::optional<std::filesystem::path> background;
    std::optional<std::filesystem::path> settings;  // default: the saver's own (settings_location)
    // Nothing at `settings` gives the defaults instead of a refusal: for a
    // front end naming its own file, which a fresh start has not made yet.
    // Never set by the command line.
    bool settings_or_defaults = false;
    std::optional<std::string> preset;
    std::vector<std::pair<std::string, std::string>> overrides;  // --set FIELD=VALUE
    std::optional<std::filesystem::path> trace;
    // An animated clip: a frame after every `every` ticks (from --every, or
    // --ticks / --frames), at the pace given or the settings file's.
    std::optional<std::int64_t> every;
    std::optional<double> ticks_per_second;

    bool clip() const { return every.has_value(); }
    std::int64_t frame_count() const { return every ? ticks / *every : 0; }
};

// A one-line message naming the argument that could not be used.
struct ArgumentError {
    std::string message;
};

// The arguments of a command line that holds --render. The output's picture
// format is the caller's to check.
std::variant<RenderOptions, ArgumentError> parse_render_options(const std::vector<std::string>& args);

// Applies FIELD=VALUE to the record; the message when it cannot.
std::optional<std::string> apply_override(RayStyle& style, const std::string& field, const std::string& value);

// The render's options for --help, ending with field_usage().
std::string render_usage(const FrontEndOptions& front_end = {});

// Every field --set takes, one a line: its name, type ("float" or "int"),
// default in number text, the dialog's range (range_text) and its caption.
std::string field_usage();

// A field's range in the dialog as number text: "1..4096", ".01..1".
std::string range_text(const ParameterInfo& info);

}  // namespace mokemoke

// The headless render: runs the walker for a number of ticks on an
// off-screen surface and saves the picture, optionally with a trace of every
// step. It reads the settings file but never writes it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace mokemoke {

struct RenderOptions {
    std::filesystem::path output;
    std::int32_t width = 1024;
    std::int32_t height = 768;
    std::int64_t ticks = 1000;
    std::optional<std::uint64_t> seed;
    std::optional<std::filesystem::path> background;
    std::optional<std::filesystem::path> settings;  // default: the saver's own (settings_location)
    std::optional<std::string> preset;
    std::vector<std::pair<std::string, std::string>> overrides;  // --set FIELD=VALUE
    std::optional<std::filesystem::path> trace;
};

// A one-line message naming the argument that could not be used.
struct ArgumentError {
    std::string message;
};

std::variant<RenderOptions, ArgumentError> parse_render_options(const std::vector<std::string>& args);

// Runs the render; 0 on success, 2 for a bad argument found late (preset,
// field value, background), 1 when the output could not be written (then no
// picture is left at the output's name; an older one stays as it was).
int run_render(const RenderOptions& options);

// The option list, for --help, ending with field_usage().
std::string render_usage();

// Every field --set takes, one a line: its name, type ("float" or "int"),
// default in number text, and the dialog's caption for it.
std::string field_usage();

}  // namespace mokemoke

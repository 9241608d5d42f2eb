#include "windows/saver/render_command.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "core/engine/random_source.h"
#include "core/engine/ray_session.h"
#include "core/raster/framebuffer_surface.h"
#include "core/files/atomic_file.h"
#include "core/settings/ray_style.h"
#include "core/settings/settings_file.h"
#include "core/settings/settings_location.h"
#include "windows/saver/bmp_file.h"
#include "windows/saver/wide_text.h"

namespace mokemoke::win32 {
namespace {

std::string quoted(const std::filesystem::path& path) {
    std::string text = "\"";
    text += utf8_from_wide(path.wstring());
    text += '"';
    return text;
}

bool names_bmp(const std::filesystem::path& output) {
    std::wstring extension = output.extension().wstring();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](wchar_t c) { return c < 128 ? static_cast<wchar_t>(std::tolower(c)) : c; });
    return extension == L".bmp";
}

}  // namespace

int run_render(const RenderOptions& options) {
    if (!names_bmp(options.output)) {
        print_error_line("mokemoke: --render: cannot write " + quoted(options.output) +
                         ": the Windows program writes BMP pictures; give a name ending in .bmp");
        return 2;
    }
    if (options.background || options.trace) {
        print_error_line(std::string("mokemoke: ") + (options.background ? "--background" : "--trace") +
                         " is not in the Windows program yet");
        return 2;
    }
    RayStyle style;
    const std::filesystem::path settings_file = options.settings.value_or(settings_file_to_read(settings_location()));
    std::error_code ec;
    if (options.settings && !std::filesystem::is_regular_file(settings_file, ec)) {
        print_error_line("mokemoke: --settings: cannot read " + quoted(settings_file) + ": " +
                         not_a_settings_file(settings_file));
        return 2;
    }
    const SettingsFile settings(settings_file);
    if (const auto why = settings.unreadable_reason()) {
        print_error_line("mokemoke: the settings file " + quoted(settings_file) + " cannot be read (" + *why + ")");
        return 2;
    }
    settings.load_style(style, "RayStyle");
    if (options.preset && !load_preset(settings, style, *options.preset)) {
        print_error_line("mokemoke: --preset: no preset named \"" + *options.preset + "\" in " + quoted(settings_file));
        return 2;
    }
    for (const auto& [field, value] : options.overrides) apply_override(style, field, value);

    RaySession session(style, options.seed.value_or(RandomSource::clock_seed()));
    FramebufferSurface surface(options.width, options.height);
    session.start(surface, StartPicture{}, RaySession::Head::centre);
    session.run_ticks(surface, options.ticks);

    const std::string bytes = bmp_bytes(surface.pixels(), surface.width(), surface.height(),
                                        static_cast<std::size_t>(surface.width()));
    if (!replace_file(options.output, bytes)) {
        print_error_line("mokemoke: cannot write the picture " + quoted(options.output));
        return 1;
    }
    return 0;
}

}  // namespace mokemoke::win32

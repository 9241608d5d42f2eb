/*
 * Checks the output's name, has the core render the picture, then encodes it as a BMP and writes
 * it. Each step that fails prints one line and ends the run with its exit status.
 */
#include "windows/saver/render_command.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/files/utf8_path.h"
#include "core/options/argument_text.h"
#include "core/render/render.h"
#include "windows/saver/bmp_file.h"
#include "windows/saver/wide_text.h"

namespace mokemoke::win32 {
namespace {

// Whether the output's extension is `lower`, in any letter case.
bool extension_is(const std::filesystem::path& output, std::wstring_view lower) {
    std::wstring extension = output.extension().wstring();
    // Only ASCII letters are folded, as std::tolower is not defined for values beyond a byte:
    // ".BMP" matches ".bmp".
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](wchar_t c) { return c < 128 ? static_cast<wchar_t>(std::tolower(c)) : c; });
    return extension == lower;
}

}  // namespace

int run_render(const RenderOptions& options) {
    // Both name tests come before the render, so an unusable name costs no rendering time.
    if (options.clip() || extension_is(options.output, L".webp")) {
        print_error_line("mokemoke: --render: the Windows program writes BMP stills; animated clips "
                         "(FILE.webp with --frames or --every) are made by the Linux program");
        return 2;
    }
    if (!extension_is(options.output, L".bmp")) {
        print_error_line("mokemoke: --render: cannot write " + in_single_quotes(utf8_text(options.output)) +
                         ": the Windows program writes BMP pictures; give a name ending in .bmp");
        return 2;
    }
    // read_bmp is handed over for the core to load a background with, which leaves the core free
    // of Windows calls.
    const RenderResult rendered = render_picture(options, read_bmp);
    if (rendered.status != 0) {
        print_error_line("mokemoke: " + rendered.message);
        return rendered.status;
    }
    const FramebufferSurface& surface = *rendered.picture;
    // The stride equals the width here, so the surface's rows are taken to follow each other
    // without a gap.
    const std::string bytes = bmp_bytes(surface.pixels(), surface.width(), surface.height(),
                                        static_cast<std::size_t>(surface.width()));
    if (const auto failed = write_picture(options.output, bytes)) {
        print_error_line("mokemoke: " + *failed);
        return 1;
    }
    return 0;
}

}  // namespace mokemoke::win32

#include "web/session/web_render.h"

#include "core/render/render.h"
#include "web/session/canvas_pixels.h"
#include "web/session/web_settings.h"

namespace mokemoke::web {

std::variant<std::vector<std::uint8_t>, std::string> render(std::uint64_t seed, std::int64_t ticks,
                                                             std::int32_t width, std::int32_t height,
                                                             std::optional<Background> background) {
    RenderOptions options;
    options.seed = seed;
    options.ticks = ticks;
    options.width = width;
    options.height = height;
    // A fresh page has no stored file yet: the defaults, as its first run makes them.
    options.settings = settings_path();
    options.settings_or_defaults = true;
    // The page decodes the picture itself; the path only says there is one.
    if (background) options.background = "background";
    const RenderResult result =
        render_picture(options, [&](const std::filesystem::path&, std::string&) { return std::move(background); });
    if (result.status != 0) return result.message;
    CanvasPixels canvas;
    canvas.resize(width, height);
    canvas.copy_all(*result.picture);
    return std::vector<std::uint8_t>(canvas.data(), canvas.data() + canvas.size());
}

}  // namespace mokemoke::web

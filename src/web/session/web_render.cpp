#include "web/session/web_render.h"

#include "core/engine/ray_session.h"
#include "core/settings/settings_file.h"
#include "web/session/canvas_pixels.h"
#include "web/session/web_settings.h"

namespace mokemoke::web {

std::vector<std::uint8_t> render(std::uint64_t seed, std::int64_t ticks, std::int32_t width, std::int32_t height) {
    RayStyle style;
    // As the render on the desktop: it reads the settings but writes nothing.
    SettingsFile(settings_path()).load_style(style, "RayStyle");
    RaySession session(style, seed);
    FramebufferSurface surface(width, height);
    session.start(surface, StartPicture{}, RaySession::Head::centre);
    session.run_ticks(surface, ticks);
    CanvasPixels canvas;
    canvas.resize(width, height);
    canvas.copy_all(surface);
    return {canvas.data(), canvas.data() + canvas.size()};
}

}  // namespace mokemoke::web

// An animated render as a lossless WebP that loops: libwebp's animation
// encoder given each frame as the render draws it, so memory holds one
// picture and the encoded clip, not every frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <webp/encode.h>

#include "core/raster/framebuffer_surface.h"
#include "core/render/render.h"

struct WebPAnimEncoder;

namespace mokemoke::qt {

class WebpClip {
public:
    static constexpr std::int32_t largest_side = 16383;  // the format's own limit

    // A clip of pictures of this size. `progress`: say on standard error
    // how far it has come, once it has taken a second.
    WebpClip(std::int32_t width, std::int32_t height, bool progress);
    ~WebpClip();
    WebpClip(const WebpClip&) = delete;
    WebpClip& operator=(const WebpClip&) = delete;

    // The frame, shown from its start to its end; the line to say when it
    // cannot be taken.
    std::optional<std::string> add(const FramebufferSurface& picture, const ClipFrame& frame);
    // The clip put at `output` by the atomic replacement; the line to say
    // when it cannot be.
    std::optional<std::string> write(const std::filesystem::path& output);

private:
    WebPConfig config_{};
    WebPAnimEncoder* encoder_ = nullptr;
    std::int64_t end_ms_ = 0;
    bool progress_ = false;
    double started_ = 0;
    double last_said_ = 0;
    bool said_ = false;
};

// Whether the output's name asks for a clip.
bool names_a_clip(const std::filesystem::path& output);

}  // namespace mokemoke::qt

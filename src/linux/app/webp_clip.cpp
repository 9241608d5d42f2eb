/*
 * Feeds rendered pictures to libwebp's animation encoder and puts the finished clip on disk. The
 * constructor sets up the encoder, add takes the frames in time order, and write closes the
 * timeline and assembles the file, so it comes after the last add. A set-up that fails leaves the
 * encoder null, which add and write then report.
 */
#include "linux/app/webp_clip.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <chrono>
#include <cstdio>
#include <string_view>

namespace mokemoke::qt {
namespace {

double seconds_now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

bool names_a_clip(const std::filesystem::path& output) {
    std::string extension = output.extension().string();
    // ASCII letters only, whatever the locale: 'W' is 87 and becomes 119, 'w', so "a.WEBP" names a
    // clip. "a.webp.png" does not, as only the last extension counts.
    for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return extension == ".webp";
}

WebpClip::WebpClip(std::int32_t width, std::int32_t height, bool progress)
    : progress_(progress), started_(seconds_now()) {
    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options)) return;
    options.anim_params.loop_count = 0;  // for ever
    options.anim_params.bgcolor = 0xFF000000u;
    // Every frame lossless, at the second-fastest effort.
    if (!WebPConfigInit(&config_) || !WebPConfigLosslessPreset(&config_, 1)) return;
    encoder_ = WebPAnimEncoderNew(width, height, &options);
}

WebpClip::~WebpClip() {
    if (encoder_) WebPAnimEncoderDelete(encoder_);
}

std::optional<std::string> WebpClip::add(const FramebufferSurface& picture, const ClipFrame& frame) {
    if (!encoder_) return "the WebP encoder could not be made";
    WebPPicture frame_picture;
    if (!WebPPictureInit(&frame_picture)) return "the WebP encoder could not be set up";
    // Set before the import, which then fills the ARGB pixels that lossless coding works on
    // instead of converting to YUV.
    frame_picture.use_argb = 1;
    frame_picture.width = picture.width();
    frame_picture.height = picture.height();
    // The surface's 0xFFRRGGBB words are B, G, R, A in memory.
    if (!WebPPictureImportBGRA(&frame_picture, reinterpret_cast<const std::uint8_t*>(picture.pixels()),
                               picture.width() * 4)) {
        WebPPictureFree(&frame_picture);
        return "out of memory for a frame of the clip";
    }
    const bool added = WebPAnimEncoderAdd(encoder_, &frame_picture, static_cast<int>(frame.start_ms), &config_) != 0;
    WebPPictureFree(&frame_picture);
    if (!added) return std::string("the WebP encoder refused frame ") + std::to_string(frame.number) + ": " +
                       WebPAnimEncoderGetError(encoder_);
    // The encoder is given start times, so a frame lasts until the next one begins. The end is
    // kept for write: with frames at 0 and 40 ms, the second ending at 80, the closing call at 80
    // gives the second its 40 ms.
    end_ms_ = frame.end_ms;

    if (progress_) {
        const double now = seconds_now();
        const bool last = frame.number == frame.count;
        // Silent for the first second, then at most ten updates a second; the last frame skips the
        // 0.1 s wait, so the count ends complete.
        if (now - started_ >= 1.0 && (now - last_said_ >= 0.1 || last)) {
            std::fprintf(stderr, "\rmokemoke: frame %lld of %lld", static_cast<long long>(frame.number),
                         static_cast<long long>(frame.count));
            std::fflush(stderr);
            last_said_ = now;
            said_ = true;
        }
    }
    return std::nullopt;
}

std::optional<std::string> WebpClip::write(const std::filesystem::path& output) {
    if (said_) std::fputs("\r\033[K", stderr);  // the progress line goes
    if (!encoder_) return "the WebP encoder could not be made";
    // The last frame lasts until the end of its ticks.
    if (!WebPAnimEncoderAdd(encoder_, nullptr, static_cast<int>(end_ms_), nullptr))
        return picture_write_failure(output, WebPAnimEncoderGetError(encoder_));
    WebPData clip;
    WebPDataInit(&clip);
    if (!WebPAnimEncoderAssemble(encoder_, &clip)) return picture_write_failure(output, WebPAnimEncoderGetError(encoder_));
    // The view borrows the clip's memory, so that is freed only after the write.
    auto failed = write_picture(output, std::string_view(reinterpret_cast<const char*>(clip.bytes), clip.size));
    WebPDataClear(&clip);
    return failed;
}

}  // namespace mokemoke::qt

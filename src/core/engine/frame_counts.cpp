#include "core/engine/frame_counts.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <system_error>


namespace mokemoke {

std::string frame_counts_text(const FrameCounts& counts) {
    const long long at = counts.last_wake.count();
    char text[128];
    std::snprintf(text, sizeof text, "time %lld.%09lld\nticks %llu\nframes %llu\n", at / 1'000'000'000,
                  at % 1'000'000'000, static_cast<unsigned long long>(counts.ticks),
                  static_cast<unsigned long long>(counts.frames));
    return text;
}

void FrameCountsFile::after_wake(const FrameCounts& counts) {
    if (written_at_ && counts.last_wake - *written_at_ < std::chrono::seconds(1)) return;
    write(counts);
}

void FrameCountsFile::write(const FrameCounts& counts) {
    written_at_ = counts.last_wake;
    // Whole by a rename, but without the settings file's flushes to the
    // disk and its lock: counts read while the saver runs need neither,
    // and those cost the saver more than a second of its frames.
    std::filesystem::path fresh = path_;
    fresh += ".new";
    {
        std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
        out << frame_counts_text(counts);
        if (!out.flush()) return;
    }
    std::error_code ignored;
    std::filesystem::rename(fresh, path_, ignored);
}

}  // namespace mokemoke

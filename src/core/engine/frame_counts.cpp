#include "core/engine/frame_counts.h"

#include <chrono>
#include <cstdio>

#include "core/files/atomic_file.h"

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
    replace_file(path_, frame_counts_text(counts));
}

}  // namespace mokemoke

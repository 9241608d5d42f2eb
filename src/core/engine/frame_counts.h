// What a saver window has done, for the measurements (scripts/measure-saver,
// bench/windows-saver-cpu): the ticks its ray ran, the frames it showed and
// the monotonic time of the wake-up that ran them, in the one format both
// saver windows write to $MOKEMOKE_MEASURE_FILE.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/engine/tick_clock.h"

namespace mokemoke {

struct FrameCounts {
    std::uint64_t ticks = 0;
    std::uint64_t frames = 0;  // wake-ups that put anything on the screen
    TickClock::Nanos last_wake{0};

    friend bool operator==(const FrameCounts&, const FrameCounts&) = default;
};

// "time S.NNNNNNNNN\nticks N\nframes N\n", the time in seconds of last_wake.
std::string frame_counts_text(const FrameCounts& counts);

// The counts' file, replaced whole so that a reader never sees half of it:
// after the first wake-up, then at most once a second of wake-up time, and
// whenever write() is called (the window's end). A file that cannot be
// written is passed over; the saver runs on.
class FrameCountsFile {
public:
    explicit FrameCountsFile(std::filesystem::path path) : path_(std::move(path)) {}

    void after_wake(const FrameCounts& counts);
    void write(const FrameCounts& counts);

private:
    std::filesystem::path path_;
    std::optional<TickClock::Nanos> written_at_;
};

}  // namespace mokemoke

/*
 * Reads the process CPU clock and joins its seconds and nanoseconds into one double.
 */
#include "core/render/cpu_clock.h"

#include <ctime>

namespace mokemoke {

double process_cpu_seconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace mokemoke

/*
 * Adds the kernel and user times Windows keeps for the process.
 */
#include "core/render/cpu_clock.h"

#include <windows.h>

namespace mokemoke {

namespace {

double seconds(const FILETIME& t) {
    // The two halves form one count of 100 ns units: 25,000,000 gives 2.5 seconds.
    const ULONGLONG hundreds = (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    return static_cast<double>(hundreds) * 1e-7;
}

}  // namespace

double process_cpu_seconds() {
    FILETIME created{}, ended{}, system{}, user{};
    if (!GetProcessTimes(GetCurrentProcess(), &created, &ended, &system, &user)) return 0;
    return seconds(system) + seconds(user);
}

}  // namespace mokemoke

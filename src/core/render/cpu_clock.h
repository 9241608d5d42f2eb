// The CPU time this process has used, user and system, in seconds.
#pragma once

namespace mokemoke {

double process_cpu_seconds();

}  // namespace mokemoke

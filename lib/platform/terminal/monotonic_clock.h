// Milliseconds on the monotonic clock: what deadlines and the Esc delay are
// measured in, unaffected by changes to the time of day.
#pragma once

#include <time.h>

namespace textwin::terminal {

inline long now_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

}  // namespace textwin::terminal

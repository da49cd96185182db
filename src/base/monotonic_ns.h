#pragma once

#include <chrono>
#include <cstdint>

namespace orv {

// Nanoseconds on the monotonic clock, for timing parts of a frame.
inline int64_t MonotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace orv

#pragma once

#include <chrono>
#include <cstdint>

namespace orv {

// The seed of a show's random source, the same rule in every shell: the
// decimal number in ORVANDEL_SEED when it is set and not empty, so that
// tests and measurements of two builds can watch the same show; else the
// clock's microseconds.
uint32_t ShowSeed();

// The rule itself: fixed is ORVANDEL_SEED's text (null when unset).
uint32_t SeedFrom(const char* fixed, std::chrono::system_clock::time_point now);

}  // namespace orv

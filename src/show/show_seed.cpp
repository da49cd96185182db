/*
 * Turns the environment's text, or else the clock, into a 32-bit seed.
 */
#include "show/show_seed.h"

#include <cstdlib>

namespace orv {

uint32_t SeedFrom(const char* fixed, std::chrono::system_clock::time_point now) {
    if (fixed && *fixed) return static_cast<uint32_t>(std::strtoul(fixed, nullptr, 10));
    const auto since = now.time_since_epoch();
    // The cast keeps the low 32 bits, which repeat after about 71.6 minutes.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(since).count());
}

uint32_t ShowSeed() { return SeedFrom(std::getenv("ORVANDEL_SEED"), std::chrono::system_clock::now()); }

}  // namespace orv

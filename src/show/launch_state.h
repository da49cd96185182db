#pragma once

#include <cstdint>

namespace orv {

struct LaunchSchedule {
    int16_t LaunchCountdown = 0;  // a launch happens in the step it drops below 0
    int16_t LaunchBase = 20;      // setting "O1"
    int16_t LaunchSpan = 40;      // LaunchBase + 20
};

}  // namespace orv

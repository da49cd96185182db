#pragma once

#include <cstdint>

namespace orv {

// The bursting particle's position and velocity, as the patterns read them.
struct BurstOrigin {
    int16_t X, Y, Z, VX, VY, VZ;
};

// A spawned particle's velocity before it is stored.
struct Velocity {
    double vx, vy, vz;
};

}  // namespace orv

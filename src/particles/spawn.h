#pragma once

#include "particles/table.h"

namespace orv {

// The three spawns. Each takes the next free row at or after NextSlot within
// 64 rows (NextSlot is left on it), stores its arguments rounded to 16 bits in
// column order, then Extra and Timer, and marks the row live last, so a value
// that fails to fit leaves the row free. Alpha is left as the row's previous
// occupant had it. No free row within reach: nothing happens.
void SetP(ParticleTable& t, double x, double y, double z, double vx, double vy, double vz, double r, double g, double b,
          double kind);
void SetP2(ParticleTable& t, double x, double y, double z, double vx, double vy, double vz, double r, double g,
           double b, double kind, double timer);
// Note the order: timer, then extra.
void SetP3(ParticleTable& t, double x, double y, double z, double vx, double vy, double vz, double r, double g,
           double b, double kind, double timer, double extra);

// How many rows a spawn examines before it gives up.
inline constexpr int kSpawnProbes = 64;

}  // namespace orv

#include "particles/spawn.h"

#include "particles/cell_math.h"

namespace orv {

namespace {

// The row a spawn may take, or -1 when the 64 rows from NextSlot are all taken.
// Any non-zero SlotUsed counts as taken.
int FindFreeRow(ParticleTable& t) {
    int probes = 0;
    while (t.SlotUsed[t.NextSlot] != 0) {
        ++probes;
        t.NextSlot = static_cast<int16_t>((t.NextSlot + 1) % kUsableRows);
        if (probes == kSpawnProbes) return -1;
    }
    return t.NextSlot;
}

void Spawn(ParticleTable& t, double x, double y, double z, double vx, double vy, double vz, double r, double g,
           double b, double kind, double extra, double timer) {
    const int row = FindFreeRow(t);
    if (row < 0) return;
    Particle& p = t.rows[row];
    // Each value is rounded at its own store; a failure part way leaves the
    // earlier cells written and the row still free.
    p.X = Store16(x);
    p.Y = Store16(y);
    p.Z = Store16(z);
    p.VX = Store16(vx);
    p.VY = Store16(vy);
    p.VZ = Store16(vz);
    p.R = Store16(r);
    p.G = Store16(g);
    p.B = Store16(b);
    p.Kind = Store16(kind);
    p.Extra = Store16(extra);
    p.Timer = Store16(timer);
    t.SlotUsed[row] = -1;
}

}  // namespace

void SetP(ParticleTable& t, double x, double y, double z, double vx, double vy, double vz, double r, double g,
          double b, double kind) {
    Spawn(t, x, y, z, vx, vy, vz, r, g, b, kind, 0, 0);
}

void SetP2(ParticleTable& t, double x, double y, double z, double vx, double vy, double vz, double r, double g,
           double b, double kind, double timer) {
    Spawn(t, x, y, z, vx, vy, vz, r, g, b, kind, 0, timer);
}

void SetP3(ParticleTable& t, double x, double y, double z, double vx, double vy, double vz, double r, double g,
           double b, double kind, double timer, double extra) {
    Spawn(t, x, y, z, vx, vy, vz, r, g, b, kind, extra, timer);
}

}  // namespace orv

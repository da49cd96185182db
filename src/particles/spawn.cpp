#include "particles/spawn.h"

#include <bit>

#include "particles/cell_math.h"

namespace orv {

namespace {

// The row a spawn may take, or -1 when the 64 rows from NextSlot are all taken.
// Any non-zero SlotUsed counts as taken. NextSlot ends on the row taken, or
// 64 rows on. A crowded table probes all 64 rows at almost every spawn, so
// where the probe does not wrap, eight rows are compared at a time.
int FindFreeRow(ParticleTable& t) {
    const int start = t.NextSlot;
    int at = start;
#if defined(__SSE2__)
    if (start + kSpawnProbes <= kUsableRows) {
        const __m128i zero = _mm_setzero_si128();
        for (; at < start + kSpawnProbes; at += 8) {
            const __m128i used = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&t.SlotUsed[at]));
            const int free = _mm_movemask_epi8(_mm_cmpeq_epi16(used, zero));
            if (free != 0) {
                at += std::countr_zero(static_cast<unsigned>(free)) / 2;
                t.NextSlot = static_cast<int16_t>(at);
                return at;
            }
        }
        t.NextSlot = static_cast<int16_t>(at % kUsableRows);
        return -1;
    }
#endif
    for (int probes = 0; probes < kSpawnProbes; ++probes) {
        if (t.SlotUsed[at] == 0) {
            t.NextSlot = static_cast<int16_t>(at);
            return at;
        }
        at = (at + 1) % kUsableRows;
    }
    t.NextSlot = static_cast<int16_t>(at);
    return -1;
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

void SetP(ParticleTable& t, double x, double y, double z, double vx, double vy, double vz, double r, double g, double b,
          double kind) {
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

/*
 * Replaces a live particle row with the particles of its burst. The row's position and velocity
 * are copied first, the new particles are spawned from that copy, and the row is given up by
 * clearing its SlotUsed entry.
 */
#include "simulation/burst.h"

#include <cmath>

#include "base/exact_math.h"
#include "particles/draw_arithmetic.h"
#include "particles/kinds.h"
#include "particles/spawn.h"
#include "patterns/ringed.h"
#include "patterns/scatter.h"
#include "patterns/sphere_bursts.h"

namespace orv {

BurstOrigin OriginOf(const Particle& p) { return {p.X, p.Y, p.Z, p.VX, p.VY, p.VZ}; }

void Bom1(Sim& sim, int i) {
    const BurstOrigin o = OriginOf(sim.table.rows[i]);
    // A draw of 0.5 gives floor(3.5) = 3, so MixFire1. Patterns 5 and 6 take a second draw, which
    // picks variant 0 or 1.
    const int pattern = static_cast<int>(std::floor(7.0f * sim.Draw()));
    switch (pattern) {
        case 0:
            NormalFire(sim, o);
            break;
        case 1:
            NormalFire2(sim, o);
            break;
        case 2:
            SpFire1(sim, o);
            break;
        case 3:
            MixFire1(sim, o);
            break;
        case 4:
            SpFire2(sim, o);
            break;
        case 5:
            TypeFire(sim, o, static_cast<int>(std::floor(2.0f * sim.Draw())));
            break;
        case 6:
            TypeFire2(sim, o, static_cast<int>(std::floor(2.0f * sim.Draw())));
            break;
        default:
            break;  // 7 x u stays below 7
    }
    // Row i stays marked as used while the pattern spawns, so it is not free for the new
    // particles.
    sim.table.SlotUsed[i] = 0;
}

void Bom2(Sim& sim, int i) {
    SmallFire(sim, OriginOf(sim.table.rows[i]));
    sim.table.SlotUsed[i] = 0;
}

// Angle b is measured from the vertical and a turns around it. With b = 0 the whole speed s goes
// into vy, which gravity increases, so the spark starts downwards relative to its parent.
Velocity SplitVelocity(double a, double b, float s, const BurstOrigin& o) {
    const SinCosValue p = SinCos(a), q = SinCos(b);
    return {p.cos * s * q.sin + o.VX, q.cos * s + o.VY, p.sin * s * q.sin + o.VZ};
}

void Bom3(Sim& sim, int i) {
    ParticleTable& t = sim.table;
    // A copy: the row is freed before the flash, which may take it.
    const BurstOrigin o = OriginOf(t.rows[i]);
    const Colour& colour = PaletteEntry(t, ColourIndex(sim.Draw(), t.PaletteTop));
    const float s = Scaled(sim.Draw(), 100, 200);
    double a = 6.28318 * sim.Draw();
    double b = 6.28318 * sim.Draw();

    Velocity v = SplitVelocity(a, b, s, o);
    SetP2(t, o.X, o.Y, o.Z, v.vx, v.vy, v.vz, colour[0], colour[1], colour[2], kSmallSpark, Scaled(sim.Draw(), 20, 40));
    // Both angles move by 3.14159: the second spark mirrors the first in the
    // horizontal plane rather than flying opposite it.
    a = a + 3.14159;
    // Both sines and both cosines change sign, so the products in vx and vz stay the same and only
    // the cos(b) part of vy flips: +150 becomes about -150.
    b = b + 3.14159;
    v = SplitVelocity(a, b, s, o);
    SetP2(t, o.X, o.Y, o.Z, v.vx, v.vy, v.vz, colour[0], colour[1], colour[2], kSmallSpark, Scaled(sim.Draw(), 20, 40));

    // A flash placed in row i waits for the next pass to be updated, so a caller must not touch
    // the row after this returns.
    t.SlotUsed[i] = 0;
    SetP2(t, o.X, o.Y, o.Z, 0, 0, 0, colour[0], colour[1], colour[2], kSmallFlash, 2);
}

}  // namespace orv

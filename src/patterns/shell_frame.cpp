/*
 * Supplies the steps the burst patterns share: turns, colour and speed are drawn, local ring
 * vectors become velocities, and the spawn helpers pass them to the table. It keeps no changing
 * state of its own; the table and the draw sequence in Sim carry everything from call to call.
 */
#include "patterns/shell_frame.h"

#include "particles/draw_arithmetic.h"
#include "particles/kinds.h"
#include "particles/spawn.h"

namespace orv {

FrameTurns MakeFrameTurns(float beta, float alpha, double unit) {
    const SinCosValue a = SinCos(alpha * unit);
    const SinCosValue b = SinCos(beta * unit);
    return {a.cos, a.sin, b.cos, b.sin};
}

Velocity RingVelocity(const FrameTurns& t, double sinTheta, double cosTheta, double phi, double s,
                      const BurstOrigin& o) {
    const SinCosValue turn = SinCos(phi);
    const double a = sinTheta * s * turn.cos;
    const double b = s * cosTheta;
    const double e = sinTheta * s * turn.sin;
    // With both angles 0 the local (a, b, e) comes out as (-a, -b, e) before the shell's velocity
    // is added.
    const double p = -b * t.cosAlpha + e * t.sinAlpha;
    const double q = b * t.sinAlpha + e * t.cosAlpha;
    return {-a * t.cosBeta + p * t.sinBeta + o.VX, p * t.cosBeta + a * t.sinBeta + o.VY, q + o.VZ};
}

FrameTurns DrawFrameTurns(Sim& sim, const FrameShape& shape) {
    const float beta = shape.turnScale * sim.Draw();
    const float alpha = shape.turnScale * sim.Draw();
    return MakeFrameTurns(beta, alpha, shape.unit);
}

const Colour& DrawBurstColour(Sim& sim) {
    // With PaletteTop 6, u = 0.25 gives 1.5, which rounds to 2. Entries 0 and 6 each get half the
    // share of the others.
    return PaletteEntry(sim.table, ColourIndex(sim.Draw(), sim.table.PaletteTop));
}

float DrawLargeSpeed(Sim& sim) { return Scaled(sim.Draw(), 500, 200); }

// When no row is free within reach the particle is dropped silently, but the draws its caller made
// for it stay spent.
void SpawnAt(Sim& sim, const BurstOrigin& o, const Velocity& v, const Colour& c, int kind, double timer) {
    SetP2(sim.table, o.X, o.Y, o.Z, v.vx, v.vy, v.vz, c[0], c[1], c[2], kind, timer);
}

void SpawnColourChanging(Sim& sim, const BurstOrigin& o, const Velocity& v, const Colour& c, double timer,
                         double secondColour) {
    // Timer goes before the second colour; both are doubles, so a swap would still compile.
    SetP3(sim.table, o.X, o.Y, o.Z, v.vx, v.vy, v.vz, c[0], c[1], c[2], kColourChangingSpark, timer, secondColour);
}

// The zero velocity is absolute: the flash stays put while the sparks carry the shell's motion.
void CentreFlash(Sim& sim, const BurstOrigin& o, const Colour& c, int kind) { SpawnAt(sim, o, {0, 0, 0}, c, kind, 2); }

}  // namespace orv

/*
 * Throws a random number of sparks, each with its own direction and colour but all at one speed
 * relative to the shell, then adds the flash.
 */
#include "patterns/scatter.h"

#include "base/exact_math.h"
#include "particles/draw_arithmetic.h"
#include "particles/kinds.h"

namespace orv {

namespace {

// This pattern's turn is built from 3.14159, five decimals.
double DrawFullTurn(Sim& sim) { return (sim.Draw() * 3.14159) * 2; }

}  // namespace

Velocity ScatterVelocity(double theta, double phi, float s, const BurstOrigin& o) {
    const SinCosValue t = SinCos(theta), p = SinCos(phi);
    return {o.VX + t.sin * s * p.cos, o.VY + s * t.cos, o.VZ + t.sin * s * p.sin};
}

void SpFire1(Sim& sim, const BurstOrigin& o) {
    const float s = Scaled(sim.Draw(), 200, 200);
    const float m = Scaled(sim.Draw(), 24, 8);
    // m stays unrounded: u = 0.5 gives m = 20 and so 21 sparks, i = 0..20.
    for (int i = 0; i <= m; ++i) {
        // Theta, phi, colour and Timer draw in this order; separate statements fix it, since C++
        // leaves the evaluation order of arguments open.
        const double theta = DrawFullTurn(sim);
        const double phi = DrawFullTurn(sim);
        const Velocity v = ScatterVelocity(theta, phi, s, o);
        const Colour& colour = DrawBurstColour(sim);
        SpawnAt(sim, o, v, colour, kBurstingSpark, Scaled(sim.Draw(), 5, 20));
    }
    CentreFlash(sim, o, kWhite, kLargeFlash);
}

}  // namespace orv

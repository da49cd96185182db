/*
 * Spawns a sphere, a flash and a ring from one set of turns and one drawn speed, so the ring
 * shares the sphere's tilt. The draws come from a single sequence, so adding, dropping or moving
 * one changes what every later draw is used for.
 */
#include "patterns/ringed.h"

#include <cmath>

#include "particles/draw_arithmetic.h"
#include "particles/kinds.h"

namespace orv {

void TypeFire(Sim& sim, const BurstOrigin& o, int selector) {
    const FrameTurns turns = DrawFrameTurns(sim, kLargeFrame);
    const Colour& sphereColour = DrawBurstColour(sim);
    const float s = DrawLargeSpeed(sim);
    // u stays below 1, so this is 0..3 and style 3 comes up one time in four.
    const int style = static_cast<int>(std::floor(4.0f * sim.Draw()));
    // Drawn for every style though only style 3 uses it, so the number of draws does not depend on
    // the style.
    const float secondColour = sim.Draw() * static_cast<float>(sim.table.PaletteTop);
    const int sphereKind = selector == 0 ? kFadingSpark : kSplittingSpark;

    ForEachSphereParticle(kLargeFrame, turns, s, o, [&](const Velocity& v) {
        const float timer = SparkTimer(sim.Draw(), 20, 40, s);
        if (style == 3)
            SpawnColourChanging(sim, o, v, sphereColour, timer, secondColour);
        else
            SpawnAt(sim, o, v, sphereColour, sphereKind, timer);
    });
    CentreFlash(sim, o, sphereColour, kLargeFlash);

    // Drawn only now, so the flash never takes the ring's colour.
    const double ringSpeed = kGirdleSpeedFactor * s;
    const Colour& ringColour = DrawBurstColour(sim);
    // n is 20 x sin(3.141592 / 2), just under 20, so i stops at 19.
    ForEachRingParticle(turns, kGirdleRing * kLargeFrame.unit, kGirdleScale, ringSpeed, o, [&](const Velocity& v) {
        SpawnAt(sim, o, v, ringColour, kFadingSpark, RingTimer(sim.Draw(), ringSpeed));
    });
}

}  // namespace orv

/*
 * Builds six bursts on one scheme: per-burst values are drawn first, then the frame walks its
 * rings and hands each velocity to a lambda, which makes the particle's own draws and spawns it,
 * and the centre flash comes last. The lambdas run only inside that walk, so capturing locals by
 * reference is enough. Palette references stay valid throughout because spawning writes rows, not
 * the palette.
 */
#include "patterns/sphere_bursts.h"

#include <cmath>

#include "particles/draw_arithmetic.h"
#include "particles/kinds.h"

namespace orv {

void NormalFire(Sim& sim, const BurstOrigin& o) {
    const FrameTurns turns = DrawFrameTurns(sim, kLargeFrame);
    const Colour& colour = DrawBurstColour(sim);
    const float s = DrawLargeSpeed(sim);
    // u is below 1, so mode is 0 or 1 with equal chance.
    const int mode = static_cast<int>(std::floor(2.0f * sim.Draw()));
    // Taken in mode 0 as well, where it goes unused, so both modes consume the same number of
    // draws.
    const float secondColour = sim.Draw() * static_cast<float>(sim.table.PaletteTop);
    ForEachSphereParticle(kLargeFrame, turns, s, o, [&](const Velocity& v) {
        // Faster bursts live longer: u = 0.5 and s = 400 give 10 + 40 + 20 = 70 steps.
        const float timer = SparkTimer(sim.Draw(), 20, 40, s);
        if (mode == 0)
            SpawnAt(sim, o, v, colour, kFadingSpark, timer);
        else
            SpawnColourChanging(sim, o, v, colour, timer, secondColour);
    });
    CentreFlash(sim, o, colour, kLargeFlash);
}

void NormalFire2(Sim& sim, const BurstOrigin& o) {
    const FrameTurns turns = DrawFrameTurns(sim, kLargeFrame);
    const float s = DrawLargeSpeed(sim);
    ForEachSphereParticle(kLargeFrame, turns, s, o, [&](const Velocity& v) {
        // The colour needs its own statement ahead of the spawn: inside the argument list its draw
        // could fall after the Timer's.
        const Colour& colour = DrawBurstColour(sim);
        SpawnAt(sim, o, v, colour, kFadingSpark, SparkTimer(sim.Draw(), 20, 40, s));
    });
    CentreFlash(sim, o, kWhite, kLargeFlash);
}

void MixFire1(Sim& sim, const BurstOrigin& o) {
    const FrameTurns turns = DrawFrameTurns(sim, kLargeFrame);
    const Colour& colour = DrawBurstColour(sim);
    const float s = DrawLargeSpeed(sim);
    ForEachSphereParticle(kLargeFrame, turns, s, o, [&](const Velocity& v) {
        // The Kind draw precedes the Timer draw and is made for each particle, so the number of
        // splitting sparks varies from burst to burst.
        const int kind = sim.Draw() < 0.2 ? kSplittingSpark : kFadingSpark;
        SpawnAt(sim, o, v, colour, kind, SparkTimer(sim.Draw(), 20, 40, s));
    });
    CentreFlash(sim, o, colour, kLargeFlash);
}

void SpFire2(Sim& sim, const BurstOrigin& o) {
    const FrameTurns turns = DrawFrameTurns(sim, kLargeFrame);
    const float s = DrawLargeSpeed(sim);
    ForEachSphereParticle(kLargeFrame, turns, s, o, [&](const Velocity& v) {
        const Colour& colour = DrawBurstColour(sim);
        // The base is 30 instead of 40, so these sparks end ten steps sooner than NormalFire's for
        // the same draw and speed.
        SpawnAt(sim, o, v, colour, kSplittingSpark, SparkTimer(sim.Draw(), 20, 30, s));
    });
    CentreFlash(sim, o, kWhite, kLargeFlash);
}

void TypeFire2(Sim& sim, const BurstOrigin& o, int /*selector*/) {
    const FrameTurns turns = DrawFrameTurns(sim, kLargeFrame);
    const Colour& colour = DrawBurstColour(sim);
    const float s = DrawLargeSpeed(sim);
    ForEachSphereParticle(kLargeFrame, turns, s, o, [&](const Velocity& v) {
        // The longest timers of the six: s = 400 and u = 0.5 give 15 + 100 + 20 = 135 steps.
        SpawnAt(sim, o, v, colour, kGlitteringSpark, SparkTimer(sim.Draw(), 30, 100, s));
    });
    CentreFlash(sim, o, colour, kLargeFlash);
}

void SmallFire(Sim& sim, const BurstOrigin& o) {
    const FrameTurns turns = DrawFrameTurns(sim, kSmallFrame);
    const Colour& colour = DrawBurstColour(sim);
    const float s = Scaled(sim.Draw(), 50, 100);
    // The four rings hold 1, 6, 8 and 6 particles; ring 1, for instance, has n = 8 x sin(45
    // degrees), about 5.66, so i runs 0..5.
    ForEachSphereParticle(kSmallFrame, turns, s, o, [&](const Velocity& v) {
        SpawnAt(sim, o, v, colour, kSmallSpark, SparkTimer(sim.Draw(), 20, 40, s));
    });
    CentreFlash(sim, o, colour, kMediumFlash);
}

}  // namespace orv

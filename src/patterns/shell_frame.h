#pragma once

#include <cstdint>

#include "base/exact_math.h"
#include "particles/sim.h"
#include "patterns/burst_origin.h"

namespace orv {

// The sphere of the shell frame: latitude rings j = 0..lastRing at polar angle
// j x unit, ring j holding floor(ringScale x sin(j x unit)) + 1 particles.
// The unit is built from 3.141592, not pi: that keeps the widest ring at 16
// particles (scale 16) and 20 (scale 20) rather than one more.
struct FrameShape {
    double unit;       // the angle unit c
    double ringScale;  // 16, or 8 for SmallFire
    int lastRing;      // 7, or 3 for SmallFire
    float turnScale;   // the turn draws are turnScale x u units of c
};

inline const FrameShape kLargeFrame{3.141592 / 8, 16, 7, 8.0f};
inline const FrameShape kSmallFrame{3.141592 / 4, 8, 3, 4.0f};

// The two turns of a burst, from the drawn angles beta and alpha (in units of c).
struct FrameTurns {
    double cosAlpha, sinAlpha, cosBeta, sinBeta;
};

FrameTurns MakeFrameTurns(float beta, float alpha, double unit);

// One ring particle: the local vector at polar angle theta (given by its sine
// and cosine) and azimuth phi at speed s, turned by alpha then by beta, plus
// the shell's velocity. Each turn is a reflection in its plane, the pair a
// rotation, so the relative speed is s.
Velocity RingVelocity(const FrameTurns& turns, double sinTheta, double cosTheta, double phi, double s,
                      const BurstOrigin& o);

// Calls spawn(velocity) for i = 0, 1, ... while i <= n, n = scale x sin(theta)
// unrounded, at azimuths i x (3.141592 / n) x 2 (all at azimuth 0 when n is 0).
template <class SpawnOne>
void ForEachRingParticle(const FrameTurns& turns, double theta, double scale, double s, const BurstOrigin& o,
                         SpawnOne&& spawn) {
    const SinCosValue t = SinCos(theta);
    const double sinTheta = t.sin, cosTheta = t.cos;
    const double n = scale * sinTheta;
    const double delta = n != 0 ? (3.141592 / n) * 2 : 0;
    for (int i = 0; i <= n; ++i) spawn(RingVelocity(turns, sinTheta, cosTheta, i * delta, s, o));
}

// Every ring of the frame, in increasing order.
template <class SpawnOne>
void ForEachSphereParticle(const FrameShape& shape, const FrameTurns& turns, double s, const BurstOrigin& o,
                           SpawnOne&& spawn) {
    for (int j = 0; j <= shape.lastRing; ++j) ForEachRingParticle(turns, j * shape.unit, shape.ringScale, s, o, spawn);
}

// The first two draws of every frame burst: beta, then alpha.
FrameTurns DrawFrameTurns(Sim& sim, const FrameShape& shape);

// A Palette entry drawn as u x PaletteTop, rounded.
const Colour& DrawBurstColour(Sim& sim);

// The relative speed of a large frame's particles: 500 x u + 200, one draw.
float DrawLargeSpeed(Sim& sim);

inline const Colour kWhite{100, 100, 100};

// One spawn at the burst's position through SetP2.
void SpawnAt(Sim& sim, const BurstOrigin& o, const Velocity& v, const Colour& c, int kind, double timer);

// A colour-changing spark at the burst's position through SetP3: colour c
// first, then the palette entry secondColour (a drawn u x PaletteTop).
void SpawnColourChanging(Sim& sim, const BurstOrigin& o, const Velocity& v, const Colour& c, double timer,
                         double secondColour);

// The centre flash: at rest at the burst's position, Timer 2.
void CentreFlash(Sim& sim, const BurstOrigin& o, const Colour& c, int kind);

}  // namespace orv

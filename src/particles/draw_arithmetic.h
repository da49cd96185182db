#pragma once

#include <cstdint>

#include "particles/cell_math.h"

namespace orv {

// Quantities made only of draws, single-precision values, 16-bit fields and
// integer constants are computed in float, one operation at a time, left to
// right; as soon as a double (a constant with a fraction, an angle) takes part
// the operation is double. Which integer a value rounds to, and so when a
// spark bursts or which colour it takes, depends on this now and then, so the
// places where it decides are written once, here.

// scale x u + offset, the common shape of every drawn range.
inline float Scaled(float u, float scale, float offset) { return scale * u + offset; }

// A colour index u x n, rounded to nearest with ties to even: 0..n.
inline int ColourIndex(float u, int16_t n) { return Store16(u * static_cast<float>(n)); }

// The Timer of a sphere particle: scale x u + base + s / 20, all single.
inline float SparkTimer(float u, float scale, float base, float s) { return scale * u + base + s / 20.0f; }

// The Timer of a ring particle of the ringed burst: its speed is 1.4 x s, a
// double, so only the drawn part 20 x u + 40 is single.
inline double RingTimer(float u, double ringSpeed) { return static_cast<double>(Scaled(u, 20, 40)) + ringSpeed / 20; }

// The glitter's Timer (Timer + 30) x u and Alpha (4 x Timer) x u: 16-bit
// arithmetic first, then a single-precision product.
inline float GlitterTimer(int16_t timer, float u) { return static_cast<float>(Fit16(timer + 30)) * u; }
inline float GlitterAlpha(int16_t timer, float u) { return static_cast<float>(Fit16(4 * timer)) * u; }

}  // namespace orv

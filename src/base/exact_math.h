#pragma once

namespace orv {

// Sine, cosine and arctangent rounded correctly: the exact value rounded to
// the nearest double, ties to even, for every finite argument. That is one
// answer on every processor, compiler and C library, so the show stays the
// same everywhere. NaN and infinities give what the C library gives:
// Sin(inf) and Cos(inf) are NaN, Atan(+-inf) is +-pi/2 rounded; signed zeros
// are kept.
double Sin(double x);
double Cos(double x);
double Atan(double x);

// Both of one angle, sharing the reduction: the same values as Sin and Cos.
struct SinCosValue {
    double sin, cos;
};
SinCosValue SinCos(double x);

}  // namespace orv

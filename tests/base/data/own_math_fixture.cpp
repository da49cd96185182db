// Not compiled: the lines own_math_check.py must flag end in "flagged".
#include <cmath>
#include "base/exact_math.h"

double Uses(double x, float f) {
    double a = std::sin(x);  // flagged
    a += std::cos (x) + std :: atan(x);  // flagged
    a += sin(x);  // flagged
    a += ::cos(x);  // flagged
    a += atan2(x, x) + tan(x);  // flagged
    a += std::exp(x);  // flagged
    a += std::log(x) * std::pow(x, 2.0);  // flagged
    a += sinf(f) + cosf(f) + atanf(f);  // flagged
    a += log10(x) + std::hypot(x, x);  // flagged
    double (*fp)(double) = std::sin;  // flagged
    a += orv::Sin(x) + orv::Cos(x) + orv::Atan(x) + orv::SinCos(x).sin;
    a += std::sqrt(x) + std::floor(x) + std::fabs(x);
    // std::sin(x) in a comment, and sin(theta) in prose
    /* cos(x) in a block comment,
       std::atan(y / x) too */
    const char* s = "std::sin(x) in a string";
    a += s[0] + 'c';
    a += sinTheta(x) + cosine(x) + Tangent.tan(x) + p->cos(x);
    a += expected(x) + login(x) + power(x);
    return a + fp(x);
}

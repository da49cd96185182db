/*
 * Packs colour fractions into 32-bit words and raises ToSingle's failure out of line.
 */
#include "display/api/colour.h"

#include "base/failure.h"

namespace orv {

namespace {

uint32_t Channel(float f) {
    // The negated test also catches NaN, which would otherwise reach the integer cast.
    if (!(f > 0.0f)) return 0;
    if (f >= 1.0f) return 255;
    return static_cast<uint32_t>(f * 255.0f);
}

}  // namespace

uint32_t CreateColorRGBA(float r, float g, float b, float a) {
    return Channel(a) << 24 | Channel(r) << 16 | Channel(g) << 8 | Channel(b);
}

void ThrowBeyondSingle() { throw Failure("number does not fit single precision"); }

}  // namespace orv

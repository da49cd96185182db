#include "show/launch.h"

#include "particles/cell_math.h"
#include "particles/draw_arithmetic.h"
#include "particles/kinds.h"
#include "particles/spawn.h"

namespace orv {

float LaunchSpacing(int16_t LaunchSpan, int16_t LaunchBase, float r0) {
    return static_cast<float>(LaunchSpan) * r0 + static_cast<float>(LaunchBase);
}

void LaunchCheck(LaunchSchedule& launch, ParticleTable& t, DrawSource& random) {
    launch.LaunchCountdown = Fit16(launch.LaunchCountdown - 1);
    if (launch.LaunchCountdown >= 0) return;

    // Shells take entries 0..3 only, the middle two twice as often.
    const Colour& colour = PaletteEntry(t, ColourIndex(random.Next(), 3));
    launch.LaunchCountdown = Store16(LaunchSpacing(launch.LaunchSpan, launch.LaunchBase, random.Next()));
    const float r1 = random.Next();
    const float r2 = random.Next();
    const float r3 = random.Next();
    const float r4 = random.Next();
    const float r5 = random.Next();
    const float r6 = random.Next();
    // Kind 2 x r6 + 1 rounds to 1, 2 or 3: a quarter plain, half trailing, a quarter two-stage.
    SetP(t, Scaled(r1, 2000, -1000), kGroundY, Scaled(r2, 2000, -1000), Scaled(r3, 100, -50), -800.0f - r4 * 600.0f,
         Scaled(r5, 100, -50), colour[0], colour[1], colour[2], Scaled(r6, 2, 1));
}

void LaunchCheck(LaunchSchedule& launch, ParticleTable& t, Random& random) {
    RandomDraws draws(random);
    LaunchCheck(launch, t, draws);
}

}  // namespace orv

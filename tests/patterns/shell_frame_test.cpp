/*
 * Checks the velocities given to particles on a sphere built of rings and on the separate girdle
 * ring. Ring collects what ForEachRingParticle passes to its callback for ring j, at the polar
 * angle j x unit, and the tests examine those lists for count, direction and speed.
 * ForEachSphereParticle is held to the same totals as the rings taken one by one. The expected
 * numbers rest on pi cut to 3.141592, so a more exact pi would change the counts.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "patterns/ringed.h"
#include "patterns/shell_frame.h"

namespace orv {
namespace {

const BurstOrigin kAtRest{0, 0, 0, 0, 0, 0};

std::vector<Velocity> Ring(const FrameShape& shape, int j, double s, const FrameTurns& turns,
                           const BurstOrigin& o = kAtRest) {
    std::vector<Velocity> out;
    ForEachRingParticle(turns, j * shape.unit, shape.ringScale, s, o, [&](const Velocity& v) { out.push_back(v); });
    return out;
}

// Zero turns are zero in any unit, so this value made with the large frame's unit serves
// kSmallFrame as well.
const FrameTurns kNoTurns = MakeFrameTurns(0, 0, kLargeFrame.unit);

// Each size is the whole part of ringScale x sin(theta), plus one. Ring 1 of the large frame has
// 16 x sin(0.3927) = 6.12 and so 7 particles; the pole has 0 and so 1.
TEST(ShellFrame, RingSizes) {
    const struct {
        const FrameShape* shape;
        int sizes[8];
        int rings, total;
    } cases[] = {
        {&kLargeFrame, {1, 7, 12, 15, 16, 15, 12, 7}, 8, 85},
        {&kSmallFrame, {1, 6, 8, 6}, 4, 21},
    };
    for (const auto& c : cases) {
        int total = 0;
        for (int j = 0; j < c.rings; ++j) {
            const size_t n = Ring(*c.shape, j, 300, kNoTurns).size();
            EXPECT_EQ(n, static_cast<size_t>(c.sizes[j])) << "ring " << j;
            total += static_cast<int>(n);
        }
        EXPECT_EQ(total, c.total);
        int viaSphere = 0;
        ForEachSphereParticle(*c.shape, kNoTurns, 300, kAtRest, [&](const Velocity&) { ++viaSphere; });
        EXPECT_EQ(viaSphere, c.total);
    }
}

TEST(ShellFrame, TheWidestRingsFallJustShortOfTheWholeNumber) {
    // With 3.141592 the right angle is missed by a hair: 16 particles, not 17; 20, not 21.
    EXPECT_DOUBLE_EQ(16 * std::sin(4 * kLargeFrame.unit), 15.999999999999146);
    EXPECT_DOUBLE_EQ(8 * std::sin(2 * kSmallFrame.unit), 7.999999999999573);
    EXPECT_DOUBLE_EQ(kGirdleScale * std::sin(kGirdleRing * kLargeFrame.unit), 19.99999999999893);
    EXPECT_EQ(Ring(kLargeFrame, 4, 300, kNoTurns).size(), 16u);
    EXPECT_EQ(Ring(kSmallFrame, 2, 300, kNoTurns).size(), 8u);
    int girdle = 0;
    ForEachRingParticle(kNoTurns, kGirdleRing * kLargeFrame.unit, kGirdleScale, 420, kAtRest,
                        [&](const Velocity&) { ++girdle; });
    EXPECT_EQ(girdle, 20);
}

TEST(ShellFrame, WithoutTurnsTheRelativeVelocityIsMinusAMinusBE) {
    const double s = 450;
    const std::vector<Velocity> pole = Ring(kLargeFrame, 0, s, kNoTurns);
    ASSERT_EQ(pole.size(), 1u);
    EXPECT_DOUBLE_EQ(pole[0].vx, 0);
    EXPECT_DOUBLE_EQ(pole[0].vy, -s);
    EXPECT_DOUBLE_EQ(pole[0].vz, 0);

    // The widest ring: evenly spaced at 0.392699 about the vertical axis.
    const double theta = 4 * kLargeFrame.unit;
    const std::vector<Velocity> widest = Ring(kLargeFrame, 4, s, kNoTurns);
    const double delta = (3.141592 / (16 * std::sin(theta))) * 2;
    EXPECT_NEAR(delta, 0.392699, 1e-6);
    for (size_t i = 0; i < widest.size(); ++i) {
        // Particles come in order of rising phi starting at 0, so the index alone gives the
        // expected angle.
        const double phi = i * delta;
        EXPECT_NEAR(widest[i].vx, -(std::sin(theta) * s * std::cos(phi)), 1e-9) << i;
        EXPECT_NEAR(widest[i].vy, -(s * std::cos(theta)), 1e-9) << i;
        EXPECT_NEAR(widest[i].vz, std::sin(theta) * s * std::sin(phi), 1e-9) << i;
    }

    // The last particle of ring 1 stands closer to the first than the spacing.
    const std::vector<Velocity> first = Ring(kLargeFrame, 1, s, kNoTurns);
    const double step = (3.141592 / (16 * std::sin(kLargeFrame.unit))) * 2;
    // A ring particle has vx = -sin(theta) s cos(phi) and vz = sin(theta) s sin(phi), so phi is
    // recovered from vz and -vx. The step is 1.026 and the seventh particle stands at 6.157; atan2
    // returns that as -0.126, hence the full circle added. The gap left to the first particle is
    // 0.126.
    const double lastPhi = std::atan2(first.back().vz, -first.back().vx) + 2 * 3.141592653589793;
    EXPECT_LT(2 * 3.141592653589793 - lastPhi, step);
}

TEST(ShellFrame, EveryRingParticleMovesAwayFromTheShellAtSpeedS) {
    const BurstOrigin o{10, -20, 30, 40, -950, 25};
    const struct {
        float beta, alpha;
        double s;
    } cases[] = {
        {0, 0, 200}, {1.3f, 7.9f, 699.9}, {7.99f, 0.01f, 450}, {3.2f, 5.5f, 212.5}, {4.0f, 4.0f, 1.4 * 650},
    };
    for (const FrameShape* shape : {&kLargeFrame, &kSmallFrame}) {
        for (const auto& c : cases) {
            const FrameTurns turns = MakeFrameTurns(c.beta, c.alpha, shape->unit);
            int count = 0;
            ForEachSphereParticle(*shape, turns, c.s, o, [&](const Velocity& v) {
                ++count;
                // The velocities already include the shell's own, so it is taken off before the
                // speed is measured. The tolerance scales with the speed, as rounding error does.
                EXPECT_NEAR(std::hypot(v.vx - o.VX, v.vy - o.VY, v.vz - o.VZ), c.s, 1e-9 * c.s);
            });
            EXPECT_EQ(count, shape == &kLargeFrame ? 85 : 21);
            ForEachRingParticle(turns, kGirdleRing * shape->unit, kGirdleScale, 1.4 * c.s, o, [&](const Velocity& v) {
                EXPECT_NEAR(std::hypot(v.vx - o.VX, v.vy - o.VY, v.vz - o.VZ), 1.4 * c.s, 1e-9 * c.s);
            });
        }
    }
}

TEST(ShellFrame, TurnsAreTakenInUnitsOfTheAngleUnit) {
    // With the unit pi / 8, beta 2 is an eighth of a circle and alpha 4 a quarter.
    const FrameTurns t = MakeFrameTurns(2.0f, 4.0f, kLargeFrame.unit);
    EXPECT_DOUBLE_EQ(t.cosBeta, std::cos(2 * (3.141592 / 8)));
    EXPECT_DOUBLE_EQ(t.sinAlpha, std::sin(4 * (3.141592 / 8)));
    EXPECT_DOUBLE_EQ(kSmallFrame.unit, 3.141592 / 4);
}

}  // namespace
}  // namespace orv

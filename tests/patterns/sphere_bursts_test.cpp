/*
 * Runs the sphere bursts with scripted random draws and inspects the rows they leave in the
 * particle table. A burst takes its draws in a fixed order: two turns, the values shared by the
 * whole burst, then one or two per particle. The scripts depend on that order, so adding, dropping
 * or swapping a draw shifts the values that follow. Sparks fill the first rows in spawn order and
 * the centre flash takes the last one. Once a script runs out, ScriptedDraws goes on with its
 * second argument.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "particles/draw_arithmetic.h"
#include "particles/kinds.h"
#include "patterns/sphere_bursts.h"
#include "support/scripted_draws.h"
#include "support/table_fixture.h"

namespace orv {
namespace {

using test::Draw24;
using test::LiveRows;
using test::ScriptedDraws;

const BurstOrigin kShell{120, 400, -80, 30, 4, -12};

Colour ColourOf(const Particle& p) { return {p.R, p.G, p.B}; }

struct Member {
    std::string name;
    std::function<void(Sim&, const BurstOrigin&)> run;
    int spawns;
    int sparkKind;
    int flashKind;
    size_t draws;  // all draws 0.5
    bool whiteFlash;
};

// The draw counts are written as turns + burst draws + particles x draws per particle. NormalFire2
// has 2 turns, 1 speed, then a colour and a Timer for each of 85 sparks: 173. The spawn counts are
// the 85 or 21 sparks of the sphere plus the flash.
const Member kMembers[] = {
    {"NormalFire", NormalFire, 86, kColourChangingSpark, kLargeFlash, 2 + 4 + 85, false},  // mode Int(1) = 1
    {"NormalFire2", NormalFire2, 86, kFadingSpark, kLargeFlash, 2 + 1 + 85 * 2, true},
    {"MixFire1", MixFire1, 86, kFadingSpark, kLargeFlash, 2 + 2 + 85 * 2, false},
    {"SpFire2", SpFire2, 86, kSplittingSpark, kLargeFlash, 2 + 1 + 85 * 2, true},
    {"TypeFire2", [](Sim& s, const BurstOrigin& o) { TypeFire2(s, o, 1); }, 86, kGlitteringSpark, kLargeFlash,
     2 + 2 + 85, false},
    {"SmallFire", SmallFire, 22, kSmallSpark, kMediumFlash, 2 + 2 + 21, false},
};

TEST(SphereBursts, SpawnCallsKindsAndTheCentreFlash) {
    for (const Member& m : kMembers) {
        auto t = test::StartedTable();
        ScriptedDraws draws({}, 0.5f);  // colours 0.5 x 6 = 3: blue
        Sim sim{*t, draws};
        m.run(sim, kShell);
        EXPECT_EQ(LiveRows(*t), m.spawns) << m.name;
        EXPECT_EQ(draws.Taken(), m.draws) << m.name;
        for (int i = 0; i < m.spawns; ++i) {
            const Particle& p = t->rows[i];
            ASSERT_EQ(p.X, kShell.X) << m.name;
            ASSERT_EQ(p.Y, kShell.Y) << m.name;
            ASSERT_EQ(p.Z, kShell.Z) << m.name;
            // The last row is left out here because it holds the flash, whose kind differs from
            // the sparks'.
            if (i + 1 < m.spawns) {
                ASSERT_EQ(p.Kind, m.sparkKind) << m.name << " row " << i;
            }
        }
        const Particle& flash = t->rows[m.spawns - 1];
        EXPECT_EQ(flash.Kind, m.flashKind) << m.name;
        EXPECT_EQ(flash.Timer, 2) << m.name;
        EXPECT_EQ(flash.VX, 0);
        EXPECT_EQ(flash.VY, 0);
        EXPECT_EQ(flash.VZ, 0);
        EXPECT_EQ(ColourOf(flash), m.whiteFlash ? (Colour{100, 100, 100}) : (Colour{50, 50, 100})) << m.name;
    }
}

TEST(SphereBursts, FirstParticleLeavesAlongMinusYRelativeToTheShell) {
    for (const Member& m : kMembers) {
        auto t = test::StartedTable();
        // With both turns at 0 the pole particle, which is spawned first, points straight along
        // minus Y, so its velocity is the shell's with the burst speed taken from VY. The fallback
        // draw 0.5 makes that speed 0.5 x 500 + 200 = 450, or 125 for SmallFire.
        ScriptedDraws draws({0.0f, 0.0f}, 0.5f);  // no turns
        Sim sim{*t, draws};
        m.run(sim, kShell);
        const float s = m.name == "SmallFire" ? Scaled(0.5f, 50, 100) : Scaled(0.5f, 500, 200);
        EXPECT_EQ(t->rows[0].VX, kShell.VX) << m.name;
        EXPECT_EQ(t->rows[0].VY, kShell.VY - s) << m.name;
        EXPECT_EQ(t->rows[0].VZ, kShell.VZ) << m.name;
    }
}

TEST(SphereBursts, TheBurstColourIsDrawnBeforeTheSpeed) {
    // Turns 0, colour draw 0 (entry 0), speed draw 0.9: drawn the other way
    // round the colour would be entry 5 and the speed its lowest.
    const struct {
        const char* name;
        std::function<void(Sim&, const BurstOrigin&)> run;
        float s;
    } cases[] = {
        {"NormalFire", NormalFire, Scaled(0.9f, 500, 200)},
        {"MixFire1", MixFire1, Scaled(0.9f, 500, 200)},
        {"TypeFire2", [](Sim& s, const BurstOrigin& o) { TypeFire2(s, o, 0); }, Scaled(0.9f, 500, 200)},
        {"SmallFire", SmallFire, Scaled(0.9f, 50, 100)},
    };
    for (const auto& c : cases) {
        auto t = test::StartedTable();
        ScriptedDraws draws({0.0f, 0.0f, 0.0f, 0.9f}, 0.0f);
        Sim sim{*t, draws};
        c.run(sim, kShell);
        EXPECT_EQ(ColourOf(t->rows[0]), t->Palette[0]) << c.name;
        EXPECT_EQ(t->rows[0].VY, kShell.VY - c.s) << c.name;
    }
}

TEST(SphereBursts, TimersFromTheBurstSpeed) {
    // s from the draw 0.5: 450 (SmallFire 125); every Timer draw 0.
    const struct {
        const char* name;
        std::function<void(Sim&, const BurstOrigin&)> run;
        std::vector<float> head;
        int timer;
    } cases[] = {
        {"NormalFire", NormalFire, {0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0.5f}, 62},  // 40 + 22.5 = 62.5, to even
        {"NormalFire2", NormalFire2, {0.5f, 0.5f, 0.5f}, 62},
        {"SpFire2", SpFire2, {0.5f, 0.5f, 0.5f}, 52},  // 30 + 22.5
        {"TypeFire2", [](Sim& s, const BurstOrigin& o) { TypeFire2(s, o, 0); }, {0.5f, 0.5f, 0.5f, 0.5f}, 122},
        {"SmallFire", SmallFire, {0.5f, 0.5f, 0.5f, 0.5f}, 46},  // 40 + 6.25
    };
    for (const auto& c : cases) {
        auto t = test::StartedTable();
        std::vector<float> script = c.head;
        // per particle: the colour draw where there is one, then the Timer draw 0
        const bool colourPerParticle = std::string(c.name) == "NormalFire2" || std::string(c.name) == "SpFire2";
        // SmallFire has just 21 sparks and leaves the rest of the script unread.
        for (int i = 0; i < 85; ++i) {
            if (colourPerParticle) script.push_back(0.5f);
            script.push_back(0.0f);
        }
        ScriptedDraws draws(script, 0.0f);
        Sim sim{*t, draws};
        c.run(sim, kShell);
        EXPECT_EQ(t->rows[0].Timer, c.timer) << c.name;
        // A later row is checked as well, since a wrong number of draws per particle would let a
        // colour draw of 0.5 slip into a Timer.
        EXPECT_EQ(t->rows[5].Timer, c.timer) << c.name;
    }
}

TEST(SphereBursts, TheTimerSumIsSinglePrecision) {
    // 20 u + 40 + 450 / 20 with u = 2^-24 is exactly 62.5 in single precision
    // (62.5000012 in double): Timer 62, not 63.
    auto t = test::StartedTable();
    // The draw adds 20 x 2^-24, about 1.2e-6. Floats near 40 lie 2^-18, about 3.8e-6, apart, so
    // the sum falls back to exactly 40 and the small part is lost.
    std::vector<float> script = {0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0.5f, Draw24(1)};
    ScriptedDraws draws(script, 0.0f);
    Sim sim{*t, draws};
    NormalFire(sim, kShell);
    EXPECT_EQ(t->rows[0].Timer, 62);
    EXPECT_EQ(t->rows[1].Timer, 62);  // the draw 0: 62.5 as well
}

// The mode draw chooses the kind for the whole burst, with the change at 0.5. For colour-changing
// sparks Extra is six times the second draw, rounded to nearest with ties to even; for fading
// sparks it stays 0 whatever that draw is.
TEST(SphereBursts, NormalFireModes) {
    const struct {
        float modeDraw, secondDraw;
        int kind, extra;
    } cases[] = {
        {0.49f, 0.9f, kFadingSpark, 0},
        {0.5f, 0.9f, kColourChangingSpark, 5},             // 5.4 rounds to 5
        {0.99f, 0.25f, kColourChangingSpark, 2},           // exactly 1.5: to even
        {0.7f, Draw24(9786709), kColourChangingSpark, 4},  // exactly 3.5 in single precision
    };
    for (const auto& c : cases) {
        auto t = test::StartedTable();
        // The first four entries are beta, alpha, colour and speed; mode and second draw follow,
        // and 0.5 serves the Timers.
        ScriptedDraws draws({0.1f, 0.2f, 0.3f, 0.4f, c.modeDraw, c.secondDraw}, 0.5f);
        Sim sim{*t, draws};
        NormalFire(sim, kShell);
        for (int i = 0; i < 85; ++i) {
            ASSERT_EQ(t->rows[i].Kind, c.kind) << i;
            ASSERT_EQ(t->rows[i].Extra, c.extra) << i;
        }
        // The flash does not take over the sparks' Extra.
        EXPECT_EQ(t->rows[85].Extra, 0);
    }
}

TEST(SphereBursts, PerParticleColoursForNormalFire2AndSpFire2Only) {
    for (const Member& m : kMembers) {
        auto t = test::StartedTable();
        // After beta, alpha and the burst draws, alternate 0.1 and 0.9 for everything else.
        std::vector<float> script(4, 0.5f);
        for (int i = 0; i < 400; ++i) script.push_back(i % 2 ? 0.9f : 0.1f);
        ScriptedDraws draws(script);
        Sim sim{*t, draws};
        m.run(sim, kShell);
        const bool perParticle = m.name == "NormalFire2" || m.name == "SpFire2";
        bool differ = false;
        // The bound keeps the flash out, as its colour may differ from the sparks' in any member.
        for (int i = 1; i + 1 < m.spawns; ++i) differ |= ColourOf(t->rows[i]) != ColourOf(t->rows[0]);
        EXPECT_EQ(differ, perParticle) << m.name;
    }
}

TEST(SphereBursts, MixFire1MakesKind13BelowOneFifth) {
    const struct {
        float kindDraw;
        int kind;
    } cases[] = {
        {Draw24(3355443), kSplittingSpark},  // 0.19999999
        {0.2f, kFadingSpark},                // the draw nearest 0.2 lies just above it
        {0.0f, kSplittingSpark},
        {0.7f, kFadingSpark},
    };
    for (const auto& c : cases) {
        auto t = test::StartedTable();
        std::vector<float> script = {0.5f, 0.5f, 0.5f, 0.5f};
        // After the four burst draws each particle takes its kind first and its Timer second, so
        // the pairs must stay in this order.
        for (int i = 0; i < 85; ++i) script.insert(script.end(), {c.kindDraw, 0.5f});
        ScriptedDraws draws(script);
        Sim sim{*t, draws};
        MixFire1(sim, kShell);
        EXPECT_EQ(t->rows[0].Kind, c.kind) << c.kindDraw;
        EXPECT_EQ(t->rows[84].Kind, c.kind) << c.kindDraw;
    }
}

TEST(SphereBursts, BurstColourPick) {
    const struct {
        float u;
        int16_t top;
        int index;
    } cases[] = {
        {Draw24(1398101), 6, 0},   // below 0.5
        {0.5f, 1, 0},              // exactly 0.5
        {0.25f, 6, 2},             // exactly 1.5
        {Draw24(15379114), 6, 6},  // 5.5 in single precision
        {test::kTopDraw, 6, 6},
    };
    for (const auto& c : cases) EXPECT_EQ(ColourIndex(c.u, c.top), c.index) << c.u << " x " << c.top;
}

// The number of draws must not depend on whether there is room, or a full table would change the
// random values that later effects receive.
TEST(SphereBursts, AFullTableTakesNothingAndTheBurstStillReturns) {
    for (const Member& m : kMembers) {
        auto t = test::StartedTable();
        test::FillAll(*t);
        const Particle before = t->rows[0];
        ScriptedDraws draws({}, 0.5f);
        Sim sim{*t, draws};
        m.run(sim, kShell);
        EXPECT_EQ(draws.Taken(), m.draws) << m.name;
        EXPECT_EQ(t->rows[0].Kind, before.Kind) << m.name;
    }
}

}  // namespace
}  // namespace orv

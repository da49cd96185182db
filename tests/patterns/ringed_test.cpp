#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "particles/kinds.h"
#include "patterns/ringed.h"
#include "support/scripted_draws.h"
#include "support/table_fixture.h"

namespace orv {
namespace {

using test::LiveRows;
using test::ScriptedDraws;

const BurstOrigin kShell{40, 700, -90, 6, 3, -2};

Colour ColourOf(const Particle& p) { return {p.R, p.G, p.B}; }

// beta, alpha, sphere colour, s, style, k2; then 85 sphere Timers, the ring
// colour and 20 ring Timers.
std::vector<float> Script(float styleDraw, float k2Draw, float sphereColour, float ringColour) {
    std::vector<float> s = {0.0f, 0.0f, sphereColour, 0.5f, styleDraw, k2Draw};
    s.insert(s.end(), 85, 0.0f);
    s.push_back(ringColour);
    s.insert(s.end(), 20, 0.0f);
    return s;
}

TEST(TypeFire, SphereThenFlashThenTwentyRingParticles) {
    auto t = test::StartedTable();
    ScriptedDraws draws(Script(0.1f, 0.0f, 0.5f, 0.2f));  // sphere blue, ring red
    Sim sim{*t, draws};
    TypeFire(sim, kShell, 0);
    EXPECT_EQ(draws.Taken(), 112u);
    EXPECT_EQ(LiveRows(*t), 106);
    for (int i = 0; i < 85; ++i) {
        ASSERT_EQ(t->rows[i].Kind, kFadingSpark);
        ASSERT_EQ(ColourOf(t->rows[i]), (Colour{50, 50, 100}));
        ASSERT_EQ(t->rows[i].Timer, 62);  // 40 + 450 / 20 = 62.5, to even
    }
    const Particle& flash = t->rows[85];
    EXPECT_EQ(flash.Kind, kLargeFlash);
    EXPECT_EQ(flash.Timer, 2);
    EXPECT_EQ(ColourOf(flash), (Colour{50, 50, 100}));  // the ring colour is drawn after it
    for (int i = 86; i < 106; ++i) {
        const Particle& p = t->rows[i];
        ASSERT_EQ(p.Kind, kFadingSpark);
        ASSERT_EQ(ColourOf(p), (Colour{100, 50, 50}));
        ASSERT_EQ(p.Timer, 72);  // 40 + 630 / 20 = 71.5, to even
        ASSERT_EQ(p.X, kShell.X);
        ASSERT_EQ(p.Y, kShell.Y);
        ASSERT_EQ(p.Z, kShell.Z);
    }
    // Without turns the ring's first particle leaves along -X at 1.4 x 450 and the ring lies flat.
    EXPECT_EQ(t->rows[86].VX, kShell.VX - 630);
    EXPECT_EQ(t->rows[86].VZ, kShell.VZ);
    for (int i = 86; i < 106; ++i) ASSERT_EQ(t->rows[i].VY, kShell.VY) << i;
}

TEST(TypeFire, SphereKindFromSelectorAndStyle) {
    const struct {
        int selector;
        float styleDraw;
        int kind, extra;
    } cases[] = {
        {0, 0.0f, kFadingSpark, 0},          {1, 0.0f, kSplittingSpark, 0},
        {0, 0.5f, kFadingSpark, 0},          {1, 0.5f, kSplittingSpark, 0},        // style 2
        {0, 0.75f, kColourChangingSpark, 4}, {1, 0.99f, kColourChangingSpark, 4},  // style 3
    };
    for (const auto& c : cases) {
        auto t = test::StartedTable();
        ScriptedDraws draws(Script(c.styleDraw, 0.7f, 0.5f, 0.5f));  // k2 = 4.2
        Sim sim{*t, draws};
        TypeFire(sim, kShell, c.selector);
        for (int i = 0; i < 85; ++i) {
            ASSERT_EQ(t->rows[i].Kind, c.kind) << c.selector << " " << c.styleDraw;
            ASSERT_EQ(t->rows[i].Extra, c.extra);
        }
        for (int i = 86; i < 106; ++i) ASSERT_EQ(t->rows[i].Kind, kFadingSpark);
    }
}

TEST(TypeFire, RingTimerAddsTheDoubleSpeedToASingleDraw) {
    // With u = 838861 x 2^-24, 20 u + 40 is exactly 41 in single precision;
    // adding 630 / 20 = 31.5 gives 72.5, which rounds to 72. All in double the
    // sum would be 72.5000002 and round to 73.
    auto t = test::StartedTable();
    std::vector<float> script = Script(0.1f, 0.0f, 0.5f, 0.2f);
    script[6 + 85 + 1] = test::Draw24(838861);  // the first ring Timer draw
    ScriptedDraws draws(script);
    Sim sim{*t, draws};
    TypeFire(sim, kShell, 0);
    EXPECT_EQ(t->rows[86].Timer, 72);
    EXPECT_EQ(t->rows[87].Timer, 72);
}

TEST(TypeFire, NothingLeftToSpawnIntoStillReturns) {
    auto t = test::StartedTable();
    test::FillAll(*t);
    ScriptedDraws draws(Script(0.9f, 0.5f, 0.5f, 0.5f));
    Sim sim{*t, draws};
    TypeFire(sim, kShell, 1);
    EXPECT_EQ(draws.Taken(), 112u);
}

}  // namespace
}  // namespace orv

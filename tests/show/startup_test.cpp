/*
 * Checks the state that start-up leaves in a show, for an empty settings store, for usable
 * settings and for ones it must refuse. Each test puts its settings or seed into a fixture first
 * and only then runs start-up, which reads them. The launch tests go on to feed the resulting
 * schedule to LaunchCheck with scripted draws, so the accepted range of "O1" is tied to what a
 * launch can really hold. The rest covers the cleared back surface and the rounding of InRect.
 */
#include <gtest/gtest.h>

#include "base/failure.h"
#include "display/api/rect.h"
#include "show/launch.h"
#include "show/show_settings.h"
#include "show_fixture.h"
#include "support/scripted_draws.h"

namespace orv {
namespace {

using test::ScriptedDraws;
using test::ShowFixture;

TEST(StartUp, EmptyStoreGivesTheDefaults) {
    ShowFixture f;
    f.SetUpAndStart();
    const ShowState& s = f.show;
    EXPECT_EQ(s.camera.ViewInterval, 500.0);
    EXPECT_EQ(s.camera.ViewCountdown, 500.0);
    EXPECT_EQ(s.camera.ViewAngle, 0);
    EXPECT_EQ(s.camera.ViewMotion, 0);
    EXPECT_GE(s.camera.ViewRadius, 2000.0f);
    EXPECT_LT(s.camera.ViewRadius, 6000.0f);
    EXPECT_EQ(s.FadeColor, 0x5F000000u);  // alpha 0.375 x 255 rounded down
    EXPECT_EQ(s.launch.LaunchBase, 20);
    EXPECT_EQ(s.launch.LaunchSpan, 40);
    EXPECT_EQ(s.launch.LaunchCountdown, 0);
    EXPECT_EQ(s.UseTexture, 1);
    EXPECT_EQ(s.ShowTails, 1);
    EXPECT_EQ(s.ShowBursts, 1);
    EXPECT_EQ(s.clock.ShowClock, 0);
    EXPECT_EQ(s.particles.PaletteTop, 6);
    EXPECT_EQ(s.display.BackSurface->ForeColor(), 0xC0C0FFu);
    EXPECT_EQ(s.display.BackSurface->Font().name, "ＭＳ ゴシック");
}

TEST(StartUp, ViewRadiusIsTheFirstDraw) {
    ShowFixture f;
    f.show.random.Seed(42);
    f.SetUpAndStart();
    Random reference(42);
    // A draw lies from 0 to just below 1, so the radius runs from 2000 to just below 6000.
    EXPECT_EQ(f.show.camera.ViewRadius, reference.Next() * 4000.0f + 2000.0f);
}

TEST(StartUp, SettingsAreTakenAsTheyAre) {
    ShowFixture f;
    f.settings.values = {{"O1", "5"}, {"O2", "10"}, {"O3", "16"}, {"C1", "2"}, {"C2", "2"}, {"C3", "2"}};
    f.SetUpAndStart();
    EXPECT_EQ(f.show.launch.LaunchBase, 5);
    // The span is "O1" + 20, here 5 + 20, and the interval is ten times "O2", here 10 x 10.
    EXPECT_EQ(f.show.launch.LaunchSpan, 25);
    EXPECT_EQ(f.show.camera.ViewInterval, 100.0);
    EXPECT_EQ(f.show.FadeColor, 0xFF000000u);  // opaque: no afterimage
    EXPECT_EQ(f.show.ShowTails, 2);
    EXPECT_EQ(f.show.ShowBursts, 2);
    EXPECT_EQ(f.show.UseTexture, 2);

    ShowFixture large;
    large.settings.values = {{"O2", "1e300"}, {"O3", "-100"}};
    large.SetUpAndStart();
    EXPECT_EQ(large.show.camera.ViewInterval, 1e300 * 10);
    EXPECT_EQ(large.show.FadeColor, 0x00000000u);  // a negative alpha is clear
}

// Each case sets one key and then checks all six results, so a refused setting must not disturb
// the others either. "1e308" is itself a valid double, but ten times it is not; 32748 fits 16
// bits, but 32748 + 20 does not.
TEST(StartUp, UnusableSettingsFallBackToTheirDefaults) {
    const struct {
        const char* key;
        const char* text;
    } cases[] = {
        {"O1", "abc"},   {"O1", "32748"},  {"O1", "99999"},  {"O1", ""},      {"O2", "x"},
        {"O2", "1e308"}, {"O2", "-1e308"}, {"O3", "1e999"},  {"O3", "1e300"}, {"O3", "-6e39"},
        {"C1", "2000"},  {"C1", "nan"},    {"C2", "-40000"}, {"C3", "yes"},
    };
    for (const auto& c : cases) {
        ShowFixture f;
        f.settings.values[c.key] = c.text;
        ASSERT_NO_THROW(f.SetUpAndStart()) << c.key << "=" << c.text;
        EXPECT_EQ(f.show.launch.LaunchBase, 20) << c.key << "=" << c.text;
        EXPECT_EQ(f.show.camera.ViewInterval, 500.0) << c.key << "=" << c.text;
        EXPECT_EQ(f.show.FadeColor, 0x5F000000u) << c.key << "=" << c.text;
        EXPECT_EQ(f.show.ShowTails, 1) << c.key << "=" << c.text;
        EXPECT_EQ(f.show.ShowBursts, 1) << c.key << "=" << c.text;
        EXPECT_EQ(f.show.UseTexture, 1) << c.key << "=" << c.text;
    }
}

// A launch sets its countdown to LaunchSpan x u + LaunchBase, which runs from
// "O1" up to about 2 x "O1" + 20, and the next step counts it down by one; an
// "O1" whose countdown cannot fit 16 bits would end the show, so it gives the
// default.
TEST(StartUp, LaunchBaseIsKeptOnlyWhenEveryLaunchCountdownFits) {
    const struct {
        const char* text;
        int16_t base;
    } cases[] = {
        {"16373", 16373},   {"16374", 20},  {"32747", 20},  {"32748", 20},
        {"-16393", -16393}, {"-16394", 20}, {"-32768", 20}, {"-30", -30},
    };
    for (const auto& c : cases) {
        ShowFixture f;
        f.settings.values["O1"] = c.text;
        f.SetUpAndStart();
        EXPECT_EQ(f.show.launch.LaunchBase, c.base) << c.text;
        EXPECT_EQ(f.show.launch.LaunchSpan, c.base + 20) << c.text;
        // The lowest and the highest draw give the two ends of the countdown. With 16373 the top
        // is about 16393 + 16373 = 32766, which fits; with 16374 it rounds to 32768, one too many.
        for (const float r0 : {0.0f, test::kTopDraw}) {
            // A fresh copy for each r0, so that the countdown starts from 0 again and the first
            // call launches; the second call counts down.
            LaunchSchedule launch = f.show.launch;
            ScriptedDraws draws({0.5f, r0}, 0.5f);
            EXPECT_NO_THROW(LaunchCheck(launch, f.show.particles, draws)) << c.text << " r0 " << r0;
            EXPECT_NO_THROW(LaunchCheck(launch, f.show.particles, draws)) << c.text << " r0 " << r0;
        }
    }
    // Just past either bound the largest draw overflows the countdown.
    for (const int16_t base : {int16_t{16374}, int16_t{-16394}}) {
        ShowFixture f;
        f.SetUpAndStart();
        // Built by hand, because start-up would replace these bases with 20.
        LaunchSchedule launch{0, base, static_cast<int16_t>(base + 20)};
        ScriptedDraws draws({0.5f, test::kTopDraw}, 0.5f);
        // Two steps, because 16374 fails as the countdown is set, while -16394 reaches -32768,
        // which still fits, and fails when the next step takes one off.
        EXPECT_THROW(for (int step = 0; step < 2; ++step) LaunchCheck(launch, f.show.particles, draws), Failure)
            << base;
    }
}

TEST(StartUp, BackSurfaceIsBlackBeforeTheFirstFrame) {
    ShowFixture f;
    f.SetUp();
    Surface& back = *f.show.display.BackSurface;
    // Filled with white first, so that the black found below must come from start-up.
    back.BltColorFill(InRect(0, 0, back.Width(), back.Height()), 0xFFFFFF);
    StartUp(f.show);
    for (int y = 0; y < back.Height(); ++y)
        for (int x = 0; x < back.Width(); ++x) ASSERT_EQ(back.Pixel(x, y), 0u) << x << "," << y;
}

TEST(InRect, RoundsEachNumberTiesToEven) {
    // Rounding halves up would give 3 and 4, cutting off 2 and 3; only ties to even give 2 and 4.
    const Rect r = InRect(0, 0, 2.5, 3.5);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 2);
    EXPECT_EQ(r.bottom, 4);
    EXPECT_THROW(InRect(0, 0, 3e9, 1), Failure);
}

}  // namespace
}  // namespace orv

/*
 * Changes the display size in the middle of a running show and checks that FollowDisplaySize
 * replaces the screen surfaces while the particles, the glow texture and the show clock carry on.
 * Shows are built by Started, run by Frames and compared either with their own state before the
 * change or with a second show of the new size.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "show/follow_display.h"
#include "show_fixture.h"

namespace orv {
namespace {

using test::ShowFixture;

// The fixed seed and the fade are set before start-up, so two shows with the same fade differ only
// in their screen size.
struct Started : ShowFixture {
    Started(int w, int h, const char* fade = "6") : ShowFixture(w, h) {
        settings.values = {{"O3", fade}};
        show.random.Seed(11);
        SetUpAndStart();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) RunFrame(show);
    }
};

// Sizes are compared first, so that memcmp, at 4 bytes a pixel, stays inside both surfaces.
bool SamePixels(const Surface& a, const Surface& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::memcmp(a.Pixels(), b.Pixels(), static_cast<size_t>(a.Width()) * a.Height() * 4) == 0;
}

TEST(FollowDisplaySize, RebuildsTheScreenSurfacesAndKeepsTheShow) {
    Started f(64, 48);
    f.Frames(40);
    // A copy, since the show's own table is compared with it after the change.
    const ParticleTable particles = f.show.particles;
    const Surface* glow = f.show.display.GlowTexture.get();
    const int32_t clock = f.show.clock.ShowClock;

    f.host.SetDisplaySize(100, 60);
    FollowDisplaySize(f.show);
    const DisplayObjects& d = f.show.display;
    EXPECT_EQ(d.ScreenW, 100);
    EXPECT_EQ(d.ScreenH, 60);
    EXPECT_EQ(d.Primary->Width(), 100);
    EXPECT_EQ(d.Primary->Height(), 60);
    EXPECT_EQ(d.BackSurface->Width(), 100);
    EXPECT_EQ(d.BackSurface->Height(), 60);
    EXPECT_EQ(d.GlowTexture.get(), glow);
    EXPECT_EQ(d.BackSurface->ForeColor(), 0xC0C0FFu);
    EXPECT_EQ(d.BackSurface->Font().name, "ＭＳ ゴシック");
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) ASSERT_EQ(d.BackSurface->Pixel(x, y), 0u);
    EXPECT_EQ(std::memcmp(f.show.particles.rows.data(), particles.rows.data(), sizeof particles.rows), 0);
    EXPECT_EQ(f.show.clock.ShowClock, clock);

    // The next frame neither waits for a display mode nor catches up.
    const int32_t before = f.host.GetTickCount();
    f.Frames(1);
    EXPECT_EQ(f.host.GetTickCount() - before, 16);
    EXPECT_EQ(f.show.clock.StepTime, 16);
}

TEST(FollowDisplaySize, AfterwardsTheFramesAreThoseOfAShowOfTheNewSize) {
    // Without an afterimage ("O3" = 16) a frame shows only what it drew, so a
    // few frames after the change the picture is that of a show that ran at
    // the new size all along.
    for (const auto& [w, h] : {std::pair{64, 48}, {30, 90}, {1, 1}}) {
        Started resized(w, h, "16");
        resized.Frames(30);
        resized.host.SetDisplaySize(100, 60);
        FollowDisplaySize(resized.show);
        resized.Frames(20);

        Started native(100, 60, "16");
        // 30 + 20 frames, so both shows have taken the same number of steps.
        native.Frames(50);
        EXPECT_TRUE(SamePixels(*resized.show.display.Primary, *native.show.display.Primary)) << w << "x" << h;
        // Two black pictures would match as well, so the picture must have something lit.
        int lit = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 100; ++x) lit += native.show.display.Primary->Pixel(x, y) != 0;
        EXPECT_GT(lit, 0);
    }
}

}  // namespace
}  // namespace orv

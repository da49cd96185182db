#include <gtest/gtest.h>

#include <memory>

#include "base/failure.h"
#include "display/assets/textures.h"
#include "render/blend.h"
#include "render/sprites.h"

namespace orv {
namespace {

// A surface with its device in a scene, as the frame opens it, and a table
// with KindSize filled, nothing live.
struct SpriteFixture {
    explicit SpriteFixture(int width = 64, int height = 48) : target(width, height), device(target), glow(128, 128) {
        FreeAllSlotsAndFillKindSize(*table);
        ResetNextSlotAndPalette(*table);
        BuildGlowTexture(glow);
        device.BeginScene();
    }

    SpriteScene Scene(double shiftZ, int16_t useTexture = 0) {
        return SpriteScene{device,     quad, *table, ViewTerms{1, 0, 0, shiftZ}, static_cast<int16_t>(target.Width()),
                           useTexture, &glow};
    }

    // A white row of the given kind at the origin, fully opaque, moving (vx, vy).
    Particle& Live(int row, int16_t kind, int16_t vx = 0, int16_t vy = 0) {
        Particle p{};
        p.R = p.G = p.B = 100;
        p.Alpha = 100;
        p.Kind = kind;
        p.VX = vx;
        p.VY = vy;
        table->rows[row] = p;
        table->SlotUsed[row] = -1;
        return table->rows[row];
    }

    int LitPixels() const {
        int n = 0;
        for (int y = 0; y < target.Height(); ++y)
            for (int x = 0; x < target.Width(); ++x) n += target.Pixel(x, y) != 0;
        return n;
    }

    Surface target;
    Device device;
    Surface glow;
    Quad quad{};
    std::unique_ptr<ParticleTable> table = std::make_unique<ParticleTable>();
};

TEST(EasyDraw, LeavesAdditiveModeOnWithTheGlowBound) {
    SpriteFixture f;
    EasyDraw(f.Scene(950, 1));
    EXPECT_EQ(f.device.Texture(), &f.glow);
    EXPECT_TRUE(f.device.State().alphaBlend);
    EXPECT_EQ(f.device.State().srcBlend, D3DBLEND_SRCALPHA);
    EXPECT_EQ(f.device.State().destBlend, D3DBLEND_ONE);
}

TEST(EasyDraw, WithoutTheGlowNothingIsBound) {
    SpriteFixture f;
    // UseTexture is tested for equality with 1: 2 draws untextured.
    NormalDraw(f.Scene(950, 2));
    EXPECT_EQ(f.device.Texture(), nullptr);
}

TEST(EasyDraw, NearLimitOnPixels) {
    // Kind 13 (size 64) at the origin: at depth 100 it is drawn, at 99.9 not at all.
    SpriteFixture near, nearer;
    near.Live(5, 13);
    nearer.Live(5, 13);
    EasyDraw(near.Scene(50));
    EasyDraw(nearer.Scene(49.9));
    EXPECT_GT(near.LitPixels(), 0);
    EXPECT_EQ(nearer.LitPixels(), 0);
}

TEST(EasyDraw, OnlyRowsMarkedMinusOneAreDrawn) {
    SpriteFixture f;
    f.Live(0, 13);
    f.table->SlotUsed[0] = 1;  // occupied to the allocator, but not live
    f.Live(2048, 13);          // the row that is never used
    EasyDraw(f.Scene(950));
    EXPECT_EQ(f.LitPixels(), 0);
    f.table->SlotUsed[0] = -1;
    EasyDraw(f.Scene(950));
    EXPECT_GT(f.LitPixels(), 0);
}

TEST(EasyDraw, DiamondCentredOnTheProjection) {
    // Depth 1000 on a 64-wide screen: the centre of projection is (32, 32), and
    // a Kind 3 shell (size 192) gets H = 192 / 1000 x 64 / 5, D about 4.9.
    SpriteFixture f;
    f.Live(7, 3);
    EasyDraw(f.Scene(950));
    EXPECT_EQ(f.target.Pixel(32, 32), 0x00FFFFFFu);
    EXPECT_EQ(f.target.Pixel(32, 28), 0x00FFFFFFu);
    EXPECT_EQ(f.target.Pixel(36, 32), 0x00FFFFFFu);
    EXPECT_EQ(f.target.Pixel(32, 37), 0u);
    EXPECT_EQ(f.target.Pixel(35, 35), 0u);  // outside the diamond, inside its box
    EXPECT_EQ(f.target.Pixel(32, 24), 0u);  // the middle of a 64 x 48 screen is not the centre
}

TEST(EasyDraw, LargeFlashCoversTheScreen) {
    // A Kind 7 flash at depth 500 on a 1024 x 768 screen, with the glow: every pixel lit.
    SpriteFixture f(1024, 768);
    f.Live(0, 7).Alpha = 50;
    EasyDraw(f.Scene(450, 1));
    EXPECT_EQ(f.LitPixels(), 1024 * 768);
    // The glow is brightest at the particle and dimmer towards the corners.
    const uint32_t centre = f.target.Pixel(512, 512) & 0xFF, corner = f.target.Pixel(0, 0) & 0xFF;
    EXPECT_GT(centre, corner);
}

TEST(EasyDraw, KindOutsideKindSizeFails) {
    SpriteFixture f;
    f.Live(3, 13).Kind = 40;
    EXPECT_THROW(EasyDraw(f.Scene(950)), Failure);
}

TEST(NormalDraw, TailStreaksBehindAParticleMovingRight) {
    // Kind 12 (size 96) at depth 1000 on a 256-wide screen: H about 4.9 pixels
    // at (128, 128); VX 400 against depth 2000 gives L = 10, a tail about 49
    // pixels long to the left.
    SpriteFixture tails(256, 192), plain(256, 192);
    tails.Live(9, 12, 400, 0);
    plain.Live(9, 12, 400, 0);
    NormalDraw(tails.Scene(950));
    EasyDraw(plain.Scene(950));
    for (int x : {82, 90, 100, 110}) {
        EXPECT_NE(tails.target.Pixel(x, 128), 0u) << x;
        EXPECT_EQ(plain.target.Pixel(x, 128), 0u) << x;
    }
    EXPECT_EQ(tails.target.Pixel(75, 128), 0u);   // beyond L x H
    EXPECT_EQ(tails.target.Pixel(140, 128), 0u);  // ahead, beyond the head
    EXPECT_NE(tails.target.Pixel(136, 128), 0u);  // the head's forward corner
}

TEST(NormalDraw, StillParticleShowsItsHeadOnly) {
    // vxr 0 and VY 0: L = 1, the tail lies within the head; the lit pixels are
    // those of the head diamond, turned by -181 degrees (about the plain one).
    SpriteFixture tails(256, 192), plain(256, 192);
    tails.Live(9, 12);
    plain.Live(9, 12);
    NormalDraw(tails.Scene(950));
    EasyDraw(plain.Scene(950));
    EXPECT_NEAR(tails.LitPixels(), plain.LitPixels(), plain.LitPixels() / 5);
    for (int x : {100, 118}) EXPECT_EQ(tails.target.Pixel(x, 128), 0u) << x;
}

}  // namespace
}  // namespace orv

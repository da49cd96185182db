// The SSE2 and AVX2 pixel loops against the plain reference loops, byte for
// byte, and the choice between them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>

#include "display/api/device.h"
#include "raster_test_util.h"

namespace orv {
namespace {

const int kBlends[] = {D3DBLEND_ZERO, D3DBLEND_ONE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA};

// Two surfaces of random pixels: one drawn on the path under test, its twin on
// the reference loops.
struct Pair {
    // The draws are to run on runs: the path asked for unless the test
    // expects it to fall back.
    Pair(int w, int h, uint32_t seed, RasterPath path, RasterPath runs) : fast(w, h), reference(w, h) {
        test::FillRandom(fast, seed);
        test::FillRandom(reference, seed);
        fastDevice.SetRasterPath(path);
        referenceDevice.SetRasterPath(RasterPath::Reference);
        EXPECT_EQ(fastDevice.SpanPath(), runs) << "ran on " << RasterPathName(fastDevice.SpanPath());
    }
    Pair(int w, int h, uint32_t seed, RasterPath path) : Pair(w, h, seed, path, path) {}
    Pair(const Pair&) = delete;
    Pair& operator=(const Pair&) = delete;
    template <class F>
    void Both(F f) {
        f(fastDevice);
        f(referenceDevice);
    }
    bool Same() const {
        return std::memcmp(fast.Pixels(), reference.Pixels(), sizeof(uint32_t) * fast.Width() * fast.Height()) == 0;
    }
    Surface fast, reference;
    Device fastDevice{fast}, referenceDevice{reference};
};

float Coordinate(std::mt19937& rng, float lo, float hi) {
    const float v = std::uniform_real_distribution<float>(lo, hi)(rng);
    return rng() % 3 == 0 ? std::round(v) : v;
}

// The SSE2 and AVX2 paths, each test named after the one it runs; without
// AVX2 in the processor the AVX2 ones are skipped, saying so.
class FastPath : public ::testing::TestWithParam<RasterPath> {
protected:
    void SetUp() override {
        if (GetParam() == RasterPath::Avx2 && !ProcessorHasAvx2())
            GTEST_SKIP() << "this processor has no AVX2, so the AVX2 spans are not tested here";
        RecordProperty("path", RasterPathName(GetParam()));
    }
};

INSTANTIATE_TEST_SUITE_P(Paths, FastPath, ::testing::Values(RasterPath::Avx2, RasterPath::Sse2),
                         [](const auto& info) { return std::string(RasterPathName(info.param)); });

TEST_P(FastPath, MatchesTheReferenceForEveryStateOnRandomTriangles) {
    std::mt19937 rng(41);
    Surface textures[] = {Surface(32, 16), Surface(1, 1), Surface(128, 128)};
    for (uint32_t i = 0; i < 3; ++i) test::FillRandom(textures[i], 100 + i);
    for (int round = 0; round < 600; ++round) {
        Pair pair(67, 45, static_cast<uint32_t>(round), GetParam());
        const bool blend = rng() % 8 != 0;
        // Mostly the show's additive and mixing modes, often anything else.
        int src = D3DBLEND_SRCALPHA, dest = rng() % 2 ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA;
        if (rng() % 3 == 0) {
            src = kBlends[rng() % 4];
            dest = kBlends[rng() % 4];
        }
        const int alphaOp = 1 + static_cast<int>(rng() % 4), alphaArg = static_cast<int>(rng() % 3);
        const Surface* texture = rng() % 3 == 0 ? nullptr : &textures[rng() % 3];
        pair.Both([&](Device& d) {
            d.SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, blend);
            d.SetRenderState(D3DRENDERSTATE_SRCBLEND, src);
            d.SetRenderState(D3DRENDERSTATE_DESTBLEND, dest);
            d.SetTextureStageState(0, D3DTSS_ALPHAOP, alphaOp);
            d.SetTextureStageState(0, D3DTSS_ALPHAARG1, alphaArg);
            d.SetTexture(0, texture);
            d.BeginScene();
        });
        for (int n = 0; n < 8; ++n) {
            TLVertex v[4];
            const uint32_t colour = static_cast<uint32_t>(rng());
            for (auto& p : v)
                p = test::Vertex(Coordinate(rng, -30, 97), Coordinate(rng, -20, 65), colour,
                                 std::uniform_real_distribution<float>(-2, 3)(rng),
                                 std::uniform_real_distribution<float>(-2, 3)(rng));
            pair.Both([&](Device& d) { d.DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, v, 4, 0); });
        }
        ASSERT_TRUE(pair.Same()) << "round " << round << " blend " << blend << " " << src << "/" << dest << " alpha "
                                 << alphaOp << "/" << alphaArg << " texture " << (texture ? texture->Width() : 0);
    }
}

// Whole-surface passes, as the fade and the flash draw them, over many colours.
TEST_P(FastPath, MatchesTheReferenceOnFullSurfaceBoxes) {
    std::mt19937 rng(42);
    Surface texture(128, 128);
    test::FillRandom(texture, 43);
    for (int round = 0; round < 200; ++round) {
        Pair pair(150, 20, static_cast<uint32_t>(round), GetParam());
        const bool add = round % 2 == 0;
        const bool textured = round % 4 >= 2;
        const uint32_t colour = static_cast<uint32_t>(rng());
        pair.Both([&](Device& d) {
            if (add)
                test::UseAdditive(d);
            else
                test::UseMix(d);
            d.SetTexture(0, textured ? &texture : nullptr);
            d.BeginScene();
            test::Draw(d, test::Box(-0.5f, -3, 151.25f, 21, colour));
        });
        ASSERT_TRUE(pair.Same()) << "round " << round;
    }
}

// Sprites of 1 to 40 pixels across, textured or not, many of them cut by
// the surface's edges: rows of every length, last groups shorter than eight
// pixels, and rows ending at the right edge of a surface whose width is no
// multiple of eight.
TEST_P(FastPath, MatchesTheReferenceOnSmallQuadsAtTheEdges) {
    std::mt19937 rng(44);
    Surface textures[] = {Surface(128, 128), Surface(16, 8), Surface(2, 2)};
    for (uint32_t i = 0; i < 3; ++i) test::FillRandom(textures[i], 200 + i);
    const int widths[] = {8, 13, 37};
    for (int round = 0; round < 240; ++round) {
        const int width = widths[round % 3];
        Pair pair(width, 29, static_cast<uint32_t>(round), GetParam());
        const Surface* texture = round % 4 == 3 ? nullptr : &textures[round % 4];
        const bool add = round % 2 == 0;
        pair.Both([&](Device& d) {
            if (add)
                test::UseAdditive(d);
            else
                test::UseMix(d);
            d.SetTexture(0, texture);
            d.BeginScene();
        });
        for (int n = 0; n < 12; ++n) {
            const float size = 1 + static_cast<float>(rng() % 40);
            const float x = Coordinate(rng, -size, width + size), y = Coordinate(rng, -size, 29 + size);
            const uint32_t colour = static_cast<uint32_t>(rng());
            // A diamond about (x, y) as the sprites draw it, or an upright box.
            const float h = size / 2;
            const auto quad = rng() % 2 ? test::Quad(x, y - h, x + h, y, x - h, y, x, y + h, colour)
                                        : test::Box(x - h, y - h, x + h, y + h, colour);
            pair.Both([&](Device& d) { test::Draw(d, quad); });
        }
        ASSERT_TRUE(pair.Same()) << "round " << round << " width " << width << " texture "
                                 << (texture ? texture->Width() : 0);
    }
}

// Textured sprites at full alpha whose colour has channels at 255, next to
// channels just below it and at nothing: the texel weighing takes a different
// route when a channel's factor is full.
TEST_P(FastPath, MatchesTheReferenceOnFullColourChannels) {
    const uint32_t colours[] = {0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFEFEFE, 0xFFFE01FF, 0xFF000000};
    Surface textures[] = {Surface(128, 128), Surface(4, 4)};
    for (uint32_t i = 0; i < 2; ++i) test::FillRandom(textures[i], 300 + i);
    std::mt19937 rng(45);
    for (const uint32_t colour : colours) {
        for (int round = 0; round < 8; ++round) {
            Pair pair(53, 40, colour + static_cast<uint32_t>(round), GetParam());
            const Surface* texture = &textures[round % 2];
            pair.Both([&](Device& d) {
                if (round % 4 < 2)
                    test::UseAdditive(d);
                else
                    test::UseMix(d);
                d.SetTexture(0, texture);
                d.BeginScene();
            });
            for (int n = 0; n < 10; ++n) {
                const float h = 2 + static_cast<float>(rng() % 24);
                const float x = Coordinate(rng, -h, 53 + h), y = Coordinate(rng, -h, 40 + h);
                const auto quad = test::Quad(x, y - h, x + h, y, x - h, y, x, y + h, colour);
                pair.Both([&](Device& d) { test::Draw(d, quad); });
            }
            ASSERT_TRUE(pair.Same()) << std::hex << "colour " << colour << std::dec << " round " << round;
        }
    }
}

// Every texel value under every colour factor below 255, on black so that no
// sum saturates: each texel of a 16 x 16 texture lands on its own pixel.
TEST_P(FastPath, WeighsEveryTexelByEveryFactorExactly) {
    Surface texture(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) texture.Row(y)[x] = static_cast<uint32_t>(y * 16 + x) * 0x010101u;
    for (uint32_t m = 0; m < 255; ++m) {
        Pair pair(16, 16, m, GetParam());
        const uint32_t colour = 0xFF000000u | m << 16 | (m + 85) % 255 << 8 | (m + 170) % 255;
        pair.fast.BltColorFill(InRect(0, 0, 16, 16), 0);
        pair.reference.BltColorFill(InRect(0, 0, 16, 16), 0);
        pair.Both([&](Device& d) {
            test::UseAdditive(d);
            d.SetTexture(0, &texture);
            d.BeginScene();
            test::Draw(d, test::Box(-0.5f, -0.5f, 15.5f, 15.5f, colour));
        });
        ASSERT_TRUE(pair.Same()) << "factor " << m;
        // The white texel gives the factor itself.
        ASSERT_EQ(pair.fast.Row(15)[15], colour & 0x00FFFFFFu) << "factor " << m;
    }
}

// The widest textures a surface can be, next to a narrow one of the same area.
TEST_P(FastPath, MatchesTheReferenceOnTheWidestTextures) {
    std::mt19937 rng(46);
    for (const int width : {16384, 2}) {
        Surface texture(width, 32768 / width);
        test::FillRandom(texture, static_cast<uint32_t>(width));
        Pair pair(61, 37, static_cast<uint32_t>(width), GetParam());
        pair.Both([&](Device& d) {
            test::UseAdditive(d);
            d.SetTexture(0, &texture);
            d.BeginScene();
        });
        for (int n = 0; n < 12; ++n) {
            TLVertex v[4];
            const uint32_t colour = static_cast<uint32_t>(rng());
            for (auto& p : v)
                p = test::Vertex(Coordinate(rng, -10, 70), Coordinate(rng, -10, 45), colour,
                                 std::uniform_real_distribution<float>(-2, 3)(rng),
                                 std::uniform_real_distribution<float>(-2, 3)(rng));
            pair.Both([&](Device& d) { d.DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, v, 4, 0); });
        }
        ASSERT_TRUE(pair.Same()) << "texture width " << width;
    }
}

// Strips of three to eight vertices, each vertex its own colour: every
// triangle is shaded with the colour of its first vertex, so a strip of four
// whose first two colours differ cannot be drawn as one polygon.
TEST_P(FastPath, MatchesTheReferenceOnStripsOfManyColours) {
    std::mt19937 rng(47);
    Surface texture(32, 32);
    test::FillRandom(texture, 48);
    for (int round = 0; round < 300; ++round) {
        Pair pair(59, 43, static_cast<uint32_t>(round), GetParam());
        const bool textured = round % 2 == 0;
        pair.Both([&](Device& d) {
            round % 4 < 2 ? test::UseAdditive(d) : test::UseMix(d);
            d.SetTexture(0, textured ? &texture : nullptr);
            d.BeginScene();
        });
        const int count = 3 + round % 6;
        TLVertex v[8];
        // Zigzagging down two jittered columns, so that most triangles face
        // the viewer and neighbours share edges.
        const float left = Coordinate(rng, -10, 40), right = left + Coordinate(rng, 4, 30);
        const float top = Coordinate(rng, -10, 30), step = Coordinate(rng, 3, 12);
        for (int i = 0; i < count; ++i) {
            const float x = (i % 2 ? right : left) + Coordinate(rng, -2, 2);
            v[i] = test::Vertex(x, top + step * static_cast<float>(i / 2) + Coordinate(rng, -2, 2),
                                static_cast<uint32_t>(rng()), std::uniform_real_distribution<float>(-1, 2)(rng),
                                std::uniform_real_distribution<float>(-1, 2)(rng));
        }
        pair.Both([&](Device& d) { d.DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, v, count, 0); });
        ASSERT_TRUE(pair.Same()) << "round " << round << ", " << count << " vertices";
    }
}

// What the device draws with unless told otherwise: named in the test's
// output, so that a log shows which path the "best path" runs were on.
TEST(BestRasterPath, IsAvx2WhereTheProcessorHasItAndSse2Elsewhere) {
    const RasterPath best = BestRasterPath();
    RecordProperty("best", RasterPathName(best));
    std::printf("best path on this processor: %s\n", RasterPathName(best));
    EXPECT_EQ(best, ProcessorHasAvx2() ? RasterPath::Avx2 : RasterPath::Sse2);
    Surface target(64, 8);
    Device device(target);
    EXPECT_EQ(device.SpanPath(), best);
}

// The last group of an AVX2 span must lie inside its row: surfaces under
// eight pixels wide are drawn with SSE2 even when AVX2 is asked for, and
// draw the reference's pixels (an AVX2 span there would write outside the
// rows, which the sanitizer run would catch as well).
TEST(NarrowSurfaces, FallBackFromAvx2ToSse2AndMatchTheReference) {
    std::mt19937 rng(49);
    Surface texture(16, 16);
    test::FillRandom(texture, 50);
    for (int width = 1; width <= 12; ++width) {
        const RasterPath runs = width >= 8 && ProcessorHasAvx2() ? RasterPath::Avx2 : RasterPath::Sse2;
        for (int round = 0; round < 20; ++round) {
            Pair pair(width, 11, static_cast<uint32_t>(width * 100 + round), RasterPath::Avx2, runs);
            pair.Both([&](Device& d) {
                round % 2 ? test::UseAdditive(d) : test::UseMix(d);
                d.SetTexture(0, round % 3 ? &texture : nullptr);
                d.BeginScene();
            });
            EXPECT_EQ(pair.fastDevice.SpanPath(), runs) << "width " << width;
            for (int n = 0; n < 6; ++n) {
                const float h = 1 + static_cast<float>(rng() % 8);
                const float x = Coordinate(rng, -h, width + h), y = Coordinate(rng, -h, 11 + h);
                const auto quad = test::Box(x - h, y - h, x + h, y + h, static_cast<uint32_t>(rng()));
                pair.Both([&](Device& d) { test::Draw(d, quad); });
            }
            ASSERT_TRUE(pair.Same()) << "width " << width << " round " << round;
        }
    }
}

}  // namespace
}  // namespace orv

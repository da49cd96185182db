#include "display/present/copy_and_fade.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "display/api/colour.h"
#include "display/api/device.h"
#include "display/api/surface.h"
#include "display/present/tile_fade.h"
#include "display/raster/band_pool.h"
#include "display/raster/tile_copy.h"
#include "raster_test_util.h"

namespace orv {
namespace {

using test::Box;
using test::Draw;

// Two pairs of back and screen surfaces keeping tiles, given the same draws:
// one pair copied and faded by the two passes, the other by the one pass.
class Pairs {
public:
    Pairs(int w, int h, int threads)
        : m_back{Surface(w, h), Surface(w, h)}, m_screen{Surface(w, h), Surface(w, h)},
          m_bands(threads > 1 ? std::make_unique<BandPool>(threads) : nullptr) {
        for (int i = 0; i < 2; ++i) {
            m_back[i].SetTileSkipping(true);
            m_screen[i].SetTileSkipping(true);
            m_back[i].SetBands(m_bands.get());
            m_screen[i].SetBands(m_bands.get());
        }
    }

    // Light boxes of random colours and places, many across tile edges.
    void DrawRandom(std::mt19937& rng, int count) {
        for (int n = 0; n < count; ++n) {
            const float x = static_cast<float>(rng() % (m_back[0].Width() + 40)) - 20;
            const float y = static_cast<float>(rng() % (m_back[0].Height() + 40)) - 20;
            const float w = static_cast<float>(1 + rng() % 90), h = static_cast<float>(1 + rng() % 90);
            const uint32_t colour = 0xFF000000u | (rng() & 0xFFFFFFu);
            for (int i = 0; i < 2; ++i) {
                Device d(m_back[i]);
                d.BeginScene();
                test::UseAdditive(d);
                Draw(d, Box(x, y, x + w, y + h, colour));
                d.EndScene();
            }
        }
    }

    // The copy and the fade, apart on pair 0 and together on pair 1; returns
    // what the one pass said.
    CopyAndFadeParts CopyAndFade(uint32_t colour) {
        CopyAndFadeParts parts;
        for (int i = 0; i < 2; ++i) {
            Device d(m_back[i]);
            d.BeginScene();
            test::UseMix(d);
            if (i == 0) {
                parts.copied = TilesToCopy(m_screen[0], m_back[0]);
                m_screen[0].BltFast(0, 0, m_back[0], InRect(0, 0, m_back[0].Width(), m_back[0].Height()), 0);
                parts.faded = FadeLitTiles(d, colour);
            } else {
                CopyAndFadeParts together;
                EXPECT_TRUE(CopyAndFadeLitTiles(m_screen[1], d, colour, together));
                EXPECT_EQ(together.copied, parts.copied);
                EXPECT_EQ(together.faded, parts.faded);
            }
            d.EndScene();
        }
        return parts;
    }

    // Pixels, lit and changed flags alike on both pairs; the changed flags
    // are then taken, as a present takes them.
    void ExpectSame(const std::string& when) {
        EXPECT_EQ(test::CountDifferent(m_back[0], m_back[1]), 0) << when;
        EXPECT_EQ(test::CountDifferent(m_screen[0], m_screen[1]), 0) << when;
        for (const Surface* s : {&m_back[0], &m_screen[0]}) {
            const Surface& other = s == &m_back[0] ? m_back[1] : m_screen[1];
            const TileMap& a = s->Tiles();
            const TileMap& b = other.Tiles();
            for (int r = 0; r < a.Rows(); ++r)
                for (int c = 0; c < a.Columns(); ++c) {
                    EXPECT_EQ(a.Lit(c, r), b.Lit(c, r)) << when << " tile " << c << "," << r;
                    EXPECT_EQ(a.Changed(c, r), b.Changed(c, r)) << when << " tile " << c << "," << r;
                    EXPECT_TRUE(a.Lit(c, r) || TileBlack(*s, c, r)) << when << " tile " << c << "," << r;
                }
        }
        for (int i = 0; i < 2; ++i) {
            m_back[i].Tiles().ClearChanged();
            m_screen[i].Tiles().ClearChanged();
        }
    }

    Surface& Back() { return m_back[1]; }
    Surface& Screen() { return m_screen[1]; }

private:
    Surface m_back[2];
    Surface m_screen[2];
    std::unique_ptr<BandPool> m_bands;
};

TEST(CopyAndFadeLitTiles, MakesWhatTheTwoPassesMake) {
    struct Case {
        int w, h, threads;
        float alpha;
    };
    // Sizes that are not a multiple of the tile; a strong fade puts tiles
    // out within a few frames, a faint one keeps them lit for long.
    for (const Case& c : {Case{150, 100, 1, 0.6f}, Case{333, 257, 1, 6.0f / 16}, Case{64, 64, 1, 0.9f},
                          Case{200, 130, 3, 6.0f / 16}, Case{700, 9, 2, 0.05f}}) {
        const std::string name = std::to_string(c.w) + "x" + std::to_string(c.h) + " on " + std::to_string(c.threads);
        Pairs p(c.w, c.h, c.threads);
        std::mt19937 rng(static_cast<uint32_t>(c.w * 7 + c.h));
        const uint32_t fade = CreateColorRGBA(0, 0, 0, c.alpha);
        int wentOut = 0;
        for (int frame = 0; frame < 120; ++frame) {
            // Bursts of light with quiet spells between, so that tiles go
            // out, stay out and are lit again.
            if (frame % 30 < 8) p.DrawRandom(rng, 1 + static_cast<int>(rng() % 4));
            const int litBefore = p.Back().Tiles().LitCount();
            p.CopyAndFade(fade);
            wentOut += litBefore - p.Back().Tiles().LitCount();
            p.ExpectSame(name + " frame " + std::to_string(frame));
        }
        EXPECT_GT(wentOut, 0) << name;
    }
}

// Whatever the one pass cannot do as the two would, it leaves alone for them.
TEST(CopyAndFadeLitTiles, RefusesWithoutTouchingAnything) {
    Surface back(100, 80), screen(100, 80), small(90, 80), texture(16, 16);
    for (Surface* s : {&back, &screen, &small}) s->SetTileSkipping(true);
    test::FillRandom(back, 3);
    const Surface backBefore = back, screenBefore = screen;
    const uint32_t black = CreateColorRGBA(0, 0, 0, 0.5f);
    Device d(back);
    d.BeginScene();
    test::UseMix(d);
    CopyAndFadeParts parts;
    EXPECT_FALSE(CopyAndFadeLitTiles(screen, d, CreateColorRGBA(0.2f, 0, 0, 0.5f), parts));  // lights black
    d.SetTexture(0, &texture);
    EXPECT_FALSE(CopyAndFadeLitTiles(screen, d, black, parts));  // textured
    d.SetTexture(0, nullptr);
    EXPECT_FALSE(CopyAndFadeLitTiles(small, d, black, parts));  // another size
    DeviceContext& dc = screen.GetDC();
    EXPECT_FALSE(CopyAndFadeLitTiles(screen, d, black, parts));  // a busy screen refuses the copy
    screen.ReleaseDC(dc);
    EXPECT_EQ(test::CountDifferent(back, backBefore), 0);
    EXPECT_EQ(test::CountDifferent(screen, screenBefore), 0);

    EXPECT_TRUE(CopyAndFadeLitTiles(screen, d, black, parts));
    d.EndScene();
    EXPECT_EQ(test::CountDifferent(screen, backBefore), 0);  // the copy came before the fade
    EXPECT_NE(test::CountDifferent(back, backBefore), 0);
}

// Left to the other threads, or to Finish where there are none, the pass
// makes what it makes in one call; on one thread nothing moves before Finish.
TEST(CopyAndFadeRun, FinishedLaterMakesWhatTheOnePassMakes) {
    for (const auto& [threads, help] : {std::pair{1, true}, {3, true}, {1, false}, {3, false}}) {
        SCOPED_TRACE(testing::Message() << threads << " threads, " << (help ? "finished" : "awaited"));
        BandPool pool(threads);
        Surface back[2] = {Surface(300, 200), Surface(300, 200)}, screen[2] = {Surface(300, 200), Surface(300, 200)};
        for (int i = 0; i < 2; ++i) {
            for (Surface* s : {&back[i], &screen[i]}) {
                s->SetTileSkipping(true);
                s->SetBands(&pool);
            }
            test::FillRandom(back[i], 11);
        }
        const uint32_t fade = CreateColorRGBA(0, 0, 0, 0.4f);
        Device now(back[0]), later(back[1]);
        for (Device* d : {&now, &later}) {
            d->BeginScene();
            test::UseMix(*d);
        }
        CopyAndFadeParts parts;
        ASSERT_TRUE(CopyAndFadeLitTiles(screen[0], now, fade, parts));
        CopyAndFadeRun run;
        const Surface backBefore = back[1];
        ASSERT_TRUE(run.Start(screen[1], later, fade));
        EXPECT_EQ(run.Behind(), threads > 1);
        if (threads == 1) {
            EXPECT_EQ(test::CountDifferent(back[1], backBefore), 0);
        }
        const CopyAndFadeRun::Result done = help ? run.Finish() : run.Await();
        EXPECT_FALSE(run.Running());
        EXPECT_EQ(done.parts.copied, parts.copied) << threads;
        EXPECT_EQ(done.parts.faded, parts.faded) << threads;
        EXPECT_EQ(test::CountDifferent(back[0], back[1]), 0) << threads;
        EXPECT_EQ(test::CountDifferent(screen[0], screen[1]), 0) << threads;
        EXPECT_EQ(run.Finish().parts.copied, 0);  // nothing left to finish
        // A run not finished by hand is finished as it goes.
        { CopyAndFadeRun dropped; ASSERT_TRUE(dropped.Start(screen[1], later, fade)); }
        ASSERT_TRUE(CopyAndFadeLitTiles(screen[0], now, fade, parts));
        EXPECT_EQ(test::CountDifferent(back[0], back[1]), 0) << threads;
        for (Device* d : {&now, &later}) d->EndScene();
    }
}

// Sprites held for the pass are drawn by it first, on one other thread, then
// copied and faded: what drawing them at once and then the one pass make.
// Where it refuses, they are drawn before Start returns.
TEST(CopyAndFadeRun, DrawsTheHeldSpritesFirst) {
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "started");
        BandPool pool(3);
        Surface back[2] = {Surface(320, 200), Surface(320, 200)}, screen[2] = {Surface(320, 200), Surface(320, 200)};
        for (int i = 0; i < 2; ++i) {
            for (Surface* s : {&back[i], &screen[i]}) {
                s->SetTileSkipping(true);
                s->SetBands(&pool);
            }
            test::FillRandom(back[i], 7);
        }
        const uint32_t fade = CreateColorRGBA(0, 0, 0, 0.3f);
        std::mt19937 rng(5);
        std::vector<std::array<TLVertex, 4>> sprites;
        for (int n = 0; n < 400; ++n) {
            const float x = static_cast<float>(rng() % 340) - 10, y = static_cast<float>(rng() % 220) - 10;
            sprites.push_back(Box(x, y, x + 1 + rng() % 30, y + 1 + rng() % 30, 0xFF000000u | (rng() & 0xFFFFFFu)));
        }
        Device now(back[0]), later(back[1]);
        for (int i = 0; i < 2; ++i) {
            Device& d = i == 0 ? now : later;
            d.BeginScene();
            test::UseAdditive(d);
            {
                const BatchedDraws batch(d, i == 1);
                for (const auto& sprite : sprites) Draw(d, sprite);
            }
            test::UseMix(d);
        }
        ASSERT_TRUE(later.HoldsBatch());
        if (refused) {
            DeviceContext& dc = screen[1].GetDC();
            CopyAndFadeRun run;
            int after = 0;
            EXPECT_FALSE(run.Start(screen[1], later, fade, [&] { ++after; }));
            screen[1].ReleaseDC(dc);
            EXPECT_FALSE(later.HoldsBatch());
            EXPECT_EQ(after, 1);
            EXPECT_EQ(test::CountDifferent(back[0], back[1]), 0);
        } else {
            CopyAndFadeParts parts;
            ASSERT_TRUE(CopyAndFadeLitTiles(screen[0], now, fade, parts));
            CopyAndFadeRun run;
            // What goes over the held sprites by other means comes after them.
            int after = 0;
            bool drawnBefore = false;
            ASSERT_TRUE(run.Start(screen[1], later, fade, [&] {
                ++after;
                drawnBefore = !later.HoldsBatch();
            }));
            EXPECT_TRUE(run.Behind());
            // Awaited, the caller takes nothing: the other thread drew them.
            const CopyAndFadeRun::Result done = run.Await();
            EXPECT_FALSE(later.HoldsBatch());
            EXPECT_EQ(after, 1);
            EXPECT_TRUE(drawnBefore);
            EXPECT_EQ(done.parts.copied, parts.copied);
            EXPECT_EQ(done.parts.faded, parts.faded);
            EXPECT_EQ(test::CountDifferent(back[0], back[1]), 0);
            EXPECT_EQ(test::CountDifferent(screen[0], screen[1]), 0);
            const TileMap &a = back[0].Tiles(), &b = back[1].Tiles();
            for (int r = 0; r < a.Rows(); ++r)
                for (int c = 0; c < a.Columns(); ++c) {
                    EXPECT_EQ(a.Lit(c, r), b.Lit(c, r)) << c << "," << r;
                    EXPECT_EQ(a.Changed(c, r), b.Changed(c, r)) << c << "," << r;
                }
        }
        for (Device* d : {&now, &later}) d->EndScene();
    }
}

}  // namespace
}  // namespace orv

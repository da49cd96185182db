#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "display/api/colour.h"
#include "display/api/device.h"
#include "display/api/surface.h"
#include "display/assets/baked_text.h"
#include "display/present/tile_fade.h"
#include "display/raster/tile_copy.h"
#include "raster_test_util.h"

namespace orv {
namespace {

using test::Box;
using test::Draw;
using test::Quad;

constexpr int T = TileMap::kSize;

// Tiles holding a non-black pixel that the map says are dark: each would be
// skipped by the copy and the fade although it holds light.
std::vector<std::string> DarkTilesWithLight(const Surface& s) {
    std::vector<std::string> wrong;
    const TileMap& t = s.Tiles();
    for (int r = 0; r < t.Rows(); ++r)
        for (int c = 0; c < t.Columns(); ++c)
            if (!t.Lit(c, r) && !TileBlack(s, c, r)) wrong.push_back(std::to_string(c) + "," + std::to_string(r));
    return wrong;
}

// A black surface that keeps tiles, with every tile put out.
void PutAllOut(Surface& s) {
    for (int r = 0; r < s.Tiles().Rows(); ++r)
        for (int c = 0; c < s.Tiles().Columns(); ++c) s.Tiles().SetLit(c, r, false);
    s.Tiles().ClearChanged();
}

TEST(TileMap, EdgeTilesAreClippedToTheSurface) {
    const TileMap t(3 * T + 8, 2 * T + 1);
    EXPECT_EQ(t.Columns(), 4);
    EXPECT_EQ(t.Rows(), 3);
    EXPECT_EQ(t.Right(3), 3 * T + 8);
    EXPECT_EQ(t.Bottom(2), 2 * T + 1);
    EXPECT_EQ(t.Left(3), 3 * T);
}

TEST(TileMap, MarkLightsEveryTileTheBoxTouchesAndNoOther) {
    TileMap t(4 * T + 12, 3 * T + 8);  // 5 x 4 tiles
    for (int r = 0; r < t.Rows(); ++r)
        for (int c = 0; c < t.Columns(); ++c) t.SetLit(c, r, false);
    t.ClearChanged();
    t.Mark(T - 1, T, T + 1, 2 * T);  // columns 0 and 1, row 1 only
    t.Mark(-50, -50, 0, 10);         // empty after clipping
    t.Mark(4 * T + 11, 3 * T + 7, 8 * T, 8 * T);
    for (int r = 0; r < t.Rows(); ++r)
        for (int c = 0; c < t.Columns(); ++c) {
            const bool want = (r == 1 && c <= 1) || (r == 3 && c == 4);
            EXPECT_EQ(t.Lit(c, r), want) << c << "," << r;
            EXPECT_EQ(t.Changed(c, r), want) << c << "," << r;
        }
}

// Every way of writing into a surface lights the tiles it wrote, also where
// the write crosses tile edges and the surface is not a whole number of tiles.
struct WriteCase {
    const char* name;
    std::function<void(Surface& target, Device& device, const Surface& texture)> write;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class TileWrites : public ::testing::TestWithParam<WriteCase> {};

TEST_P(TileWrites, LightEveryTileTheyWrite) {
    Surface target(203, 141);
    target.SetTileSkipping(true);
    PutAllOut(target);
    Surface texture(64, 64);
    test::FillRandom(texture, 5);
    Device device(target);
    device.BeginScene();
    GetParam().write(target, device, texture);
    device.EndScene();
    EXPECT_EQ(DarkTilesWithLight(target), std::vector<std::string>{});
    EXPECT_GT(target.Tiles().LitCount(), 1);
    EXPECT_LT(target.Tiles().LitCount(), target.Tiles().Count());
}

const WriteCase kWrites[] = {
    {"sprite, a textured diamond added across a corner of four tiles",
     [](Surface&, Device& d, const Surface& tex) {
         test::UseAdditive(d);
         d.SetTexture(0, &tex);
         Draw(d, Quad(64, 50, 78, 64, 50, 64, 64, 78, 0xFFFFFFFF));
     }},
    {"box, flat and translucent, across a tile edge",
     [](Surface&, Device& d, const Surface&) {
         test::UseMix(d);
         Draw(d, Box(100.5f, 60, 140, 70.25f, 0x80F08080));
     }},
    {"title picture, a textured box reaching the surface's ragged right edge",
     [](Surface&, Device& d, const Surface& tex) {
         test::UseMix(d);
         d.SetTexture(0, &tex);
         Draw(d, Box(150, 0, 203, 70, 0xFFFFFFFF));
     }},
    {"load bar along the ragged bottom edge",
     [](Surface&, Device& d, const Surface&) {
         test::UseMix(d);
         Draw(d, Box(0, 136, 130, 141, 0xFF40FF40));
     }},
    {"a triangle reaching far beyond the surface",
     [](Surface&, Device& d, const Surface&) {
         test::UseAdditive(d);
         const TLVertex v[3] = {test::Vertex(-5e6f, 70, 0xFF102030), test::Vertex(130, 60, 0xFF102030),
                                test::Vertex(130, 100, 0xFF102030)};
         d.DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, v, 3, 0);
     }},
    {"colour fill", [](Surface& s, Device&, const Surface&) { s.BltColorFill(InRect(60, 10, 70, 130), 0x123456); }},
    {"blit of part of another surface",
     [](Surface& s, Device&, const Surface& tex) { s.BltFast(120, 100, tex, InRect(0, 0, 20, 30), 0); }},
    {"circle",
     [](Surface& s, Device&, const Surface&) {
         s.SetForeColor(0xFFFFFF);
         s.DrawCircle(128, 64, 9);
     }},
    {"baked caption text across x = 64 and y = 64, and off the ragged corner",
     [](Surface& s, Device&, const Surface&) {
         static BakedTextRenderer baked;
         s.SetTextRenderer(&baked);
         s.SetFont(FontSpec{"ＭＳ ゴシック", 9, true, 128});
         s.SetForeColor(0xC0C0FF);
         s.DrawText(40, 58, "視点移動中", false);
         s.DrawText(190, 134, "視点", false);
     }},
    {"GDI bit block copy",
     [](Surface& s, Device&, const Surface& tex) {
         DeviceContext& dc = s.GetDC();
         BitBlt(dc, 180, 120, 64, 64, DeviceContext::ForBitmap(tex), 0, 0, SRCCOPY);
         s.ReleaseDC(dc);
     }},
};

INSTANTIATE_TEST_SUITE_P(All, TileWrites, ::testing::ValuesIn(kWrites));

// The same draws and fades on a surface that keeps tiles and on one that does
// not, each copied to a screen surface the same way, give the same pixels.
class FadePair {
public:
    FadePair(int w, int h) : m_back{Surface(w, h), Surface(w, h)}, m_screen{Surface(w, h), Surface(w, h)} {
        m_back[0].SetTileSkipping(true);
        m_screen[0].SetTileSkipping(true);
    }
    template <class F>
    void Both(F draw) {
        for (int i = 0; i < 2; ++i) {
            Device d(m_back[i]);
            d.BeginScene();
            test::UseMix(d);
            draw(d);
            d.EndScene();
        }
    }
    void Fade(uint32_t colour) {
        Both([&](Device& d) { FadeLitTiles(d, colour); });
    }
    void Copy() {
        for (int i = 0; i < 2; ++i)
            m_screen[i].BltFast(0, 0, m_back[i], InRect(0, 0, m_back[i].Width(), m_back[i].Height()), 0);
    }
    void ExpectSame() const {
        EXPECT_EQ(test::CountDifferent(m_back[0], m_back[1]), 0);
        EXPECT_EQ(test::CountDifferent(m_screen[0], m_screen[1]), 0);
        EXPECT_EQ(DarkTilesWithLight(m_back[0]), std::vector<std::string>{});
        EXPECT_EQ(DarkTilesWithLight(m_screen[0]), std::vector<std::string>{});
    }
    Surface& Tracked() { return m_back[0]; }
    Surface& TrackedScreen() { return m_screen[0]; }

private:
    Surface m_back[2];
    Surface m_screen[2];
};

TEST(FadeLitTiles, ATileFadesToBlackIsCopiedBlackOnceAndIsLitAgainByADraw) {
    FadePair p(2 * T + 22, T + 36);  // 3 x 2 tiles, the last column and row cut short
    const uint32_t fade = CreateColorRGBA(0, 0, 0, 6.0f / 16);
    p.Copy();  // both start with every tile lit; the first copy puts the black ones out
    p.Fade(fade);
    p.Copy();
    EXPECT_EQ(p.Tracked().Tiles().LitCount(), 0);
    EXPECT_EQ(p.TrackedScreen().Tiles().LitCount(), 0);

    p.Both([](Device& d) { Draw(d, Box(T - 4, T - 10, T + 6, T + 6, 0xFFFFFFFF)); });  // tiles (0,0) (1,0) (0,1) (1,1)
    int fades = 0;
    for (; fades < 100 && p.Tracked().Tiles().LitCount() > 0; ++fades) {
        p.Copy();
        p.ExpectSame();
        EXPECT_EQ(p.TrackedScreen().Tiles().LitCount(), 4);
        p.Fade(fade);
        p.ExpectSame();
    }
    // White loses at least one step of 255 to each fade: more than one fade,
    // and the tiles go out once black.
    EXPECT_GT(fades, 1);
    EXPECT_LT(fades, 100);
    EXPECT_EQ(p.Tracked().Tiles().LitCount(), 0);
    // The screen still holds the last faint picture until one more copy.
    EXPECT_EQ(p.TrackedScreen().Tiles().LitCount(), 4);
    p.TrackedScreen().Tiles().ClearChanged();
    p.Copy();
    p.ExpectSame();
    EXPECT_EQ(p.TrackedScreen().Tiles().LitCount(), 0);
    EXPECT_TRUE(p.TrackedScreen().Tiles().Changed(0, 0));
    // Nothing lit on either side: the next copy touches nothing.
    p.TrackedScreen().Tiles().ClearChanged();
    p.Copy();
    EXPECT_FALSE(p.TrackedScreen().Tiles().AnyChanged());

    // Lit again, in the cut-short corner.
    p.Both([](Device& d) { Draw(d, Box(2 * T + 12, T + 26, 2 * T + 22, T + 36, 0xFF20C020)); });
    EXPECT_TRUE(p.Tracked().Tiles().Lit(2, 1));
    p.Copy();
    p.ExpectSame();
    EXPECT_TRUE(p.TrackedScreen().Tiles().Lit(2, 1));
    p.Fade(fade);
    p.ExpectSame();
}

TEST(FadeLitTiles, ABoxThatCanLightBlackIsDrawnWhole) {
    // Not black: every pixel takes some colour, lit or not.
    FadePair p(130, 70);
    p.Copy();
    p.Fade(CreateColorRGBA(0, 0, 0, 0.5f));
    p.Copy();
    ASSERT_EQ(p.Tracked().Tiles().LitCount(), 0);
    p.Fade(CreateColorRGBA(0.1f, 0, 0, 0.5f));
    p.Copy();
    p.ExpectSame();
    EXPECT_NE(p.Tracked().Pixel(129, 69), 0u);
}

TEST(FadeLitTiles, NoFadeAtAllKeepsTheTilesLit) {
    FadePair p(100, 100);
    p.Both([](Device& d) { Draw(d, Box(10, 10, 20, 20, 0xFF010101)); });
    for (int i = 0; i < 5; ++i) p.Fade(CreateColorRGBA(0, 0, 0, 0));
    p.Copy();
    p.ExpectSame();
    EXPECT_TRUE(p.Tracked().Tiles().Lit(0, 0));
}

// The fade over lit tiles has loops of its own under the device's blend rule:
// on each of the device's pixel loops it must match the box the reference
// loops draw, for every alpha and every blend state.
TEST(FadeLitTiles, MatchesTheDrawnBoxForEveryAlphaAndBlendState) {
    struct State {
        bool blend;
        int src, dest, op, arg;
    };
    const State states[] = {
        {true, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DTOP_MODULATE, D3DTA_TEXTURE},  // the show's fade
        {true, D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DTOP_MODULATE, D3DTA_TEXTURE},
        {true, D3DBLEND_ONE, D3DBLEND_SRCALPHA, D3DTOP_SELECTARG1, D3DTA_DIFFUSE},
        {true, D3DBLEND_ZERO, D3DBLEND_INVSRCALPHA, D3DTOP_SELECTARG2, D3DTA_TEXTURE},
        {true, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DTOP_MODULATE, D3DTA_DIFFUSE},
        {true, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DTOP_DISABLE, D3DTA_CURRENT},
        {true, D3DBLEND_SRCALPHA, D3DBLEND_ZERO, D3DTOP_MODULATE, D3DTA_TEXTURE},
        {false, D3DBLEND_ONE, D3DBLEND_ZERO, D3DTOP_MODULATE, D3DTA_TEXTURE},
    };
    for (const RasterPath path : {RasterPath::Avx2, RasterPath::Sse2, RasterPath::Reference})
        for (const State& st : states) {
            for (int alpha = 0; alpha < 256; alpha += 5) {
                Surface tracked(131, 67), whole(131, 67);
                test::FillRandom(tracked, static_cast<uint32_t>(alpha));
                test::FillRandom(whole, static_cast<uint32_t>(alpha));
                tracked.SetTileSkipping(true);
                for (Surface* s : {&tracked, &whole}) {
                    Device d(*s);
                    d.SetRasterPath(s == &tracked ? path : RasterPath::Reference);
                    d.BeginScene();
                    test::UseBlend(d, st.blend, st.src, st.dest);
                    d.SetTextureStageState(0, D3DTSS_ALPHAOP, st.op);
                    d.SetTextureStageState(0, D3DTSS_ALPHAARG1, st.arg);
                    FadeLitTiles(d, static_cast<uint32_t>(alpha) << 24);
                    d.EndScene();
                }
                ASSERT_EQ(test::CountDifferent(tracked, whole), 0)
                    << RasterPathName(path) << ", alpha " << alpha << " dest " << st.dest;
                EXPECT_EQ(DarkTilesWithLight(tracked), std::vector<std::string>{});
            }
        }
}

}  // namespace
}  // namespace orv

// The whole show twice side by side, once skipping the dark tiles and once
// drawing every full-screen pass whole: every frame's screen and back surface
// must be the same, byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "display/assets/baked_text.h"
#include "display/raster/band_pool.h"
#include "display/raster/tile_copy.h"
#include "show/main_loop.h"
#include "show/memory_settings.h"
#include "show/title_picture.h"
#include "show/virtual_host.h"

// The sanitizer build runs a share of the frames.
#ifndef ORVANDEL_TILE_FRAME_SHARE
#define ORVANDEL_TILE_FRAME_SHARE 1
#endif

namespace orv {
namespace {

struct Case {
    const char* name;
    int width, height;
    uint32_t seed;
    int frames;
    std::vector<std::pair<std::string, std::string>> settings;
    int threads;  // of the show that skips tiles; the other draws on one
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// One show as the runner sets it up, on a virtual clock of 10 ms frames.
class Show {
public:
    Show(const Case& c, bool tiles, const TitlePicture& title, TextRenderer& text)
        : m_bands(tiles ? c.threads : 1), m_host(c.width, c.height, 10), m_settings(c.settings),
          m_show(m_host, m_settings) {
        LoadShow(m_show, c.seed, title, &text, &m_bands);
        m_show.display.Primary->SetTileSkipping(tiles);
        m_show.display.BackSurface->SetTileSkipping(tiles);
        BeginShow(m_show);
        m_host.Advance(10);
    }
    void Frame() { RunFrame(m_show); }
    const Surface& Screen() const { return *m_show.display.Primary; }
    const Surface& Back() const { return *m_show.display.BackSurface; }

private:
    BandPool m_bands;
    VirtualHost m_host;
    MemorySettings m_settings;
    ShowState m_show;
};

bool SamePixels(const Surface& a, const Surface& b) {
    return std::memcmp(a.Pixels(), b.Pixels(), sizeof(uint32_t) * static_cast<size_t>(a.Width()) * a.Height()) == 0;
}

// Tiles the map calls dark that hold light.
int DarkTilesWithLight(const Surface& s) {
    int n = 0;
    for (int r = 0; r < s.Tiles().Rows(); ++r)
        for (int c = 0; c < s.Tiles().Columns(); ++c) n += !s.Tiles().Lit(c, r) && !TileBlack(s, c, r);
    return n;
}

class TileSkipping : public ::testing::TestWithParam<Case> {};

TEST_P(TileSkipping, EveryFrameIsTheSameAsDrawnWhole) {
    const Case& c = GetParam();
    const EmbeddedTitlePicture title;
    BakedTextRenderer text;
    Show tiled(c, true, title, text), whole(c, false, title, text);
    long long skipped = 0;
    for (int frame = 1; frame <= c.frames / ORVANDEL_TILE_FRAME_SHARE; ++frame) {
        tiled.Frame();
        whole.Frame();
        ASSERT_TRUE(SamePixels(tiled.Screen(), whole.Screen())) << "screen differs after frame " << frame;
        ASSERT_TRUE(SamePixels(tiled.Back(), whole.Back())) << "back surface differs after frame " << frame;
        if (frame % 97 == 0) {
            ASSERT_EQ(DarkTilesWithLight(tiled.Back()), 0) << "frame " << frame;
            ASSERT_EQ(DarkTilesWithLight(tiled.Screen()), 0) << "frame " << frame;
        }
        skipped += tiled.Back().Tiles().Count() - tiled.Back().Tiles().LitCount();
    }
    // Over so many frames the sky is mostly dark: the tiles must skip something.
    EXPECT_GT(skipped, 0);
}

const Case kCases[] = {
    {"1000 x 650, O1 = 5, two threads", 1000, 650, 3, 2500, {{"O1", "5"}}, 2},
    {"333 x 250, default", 333, 250, 11, 3000, {}, 1},
    {"1024 x 768, no tails, flashes or glow", 1024, 768, 8, 2000, {{"C1", "0"}, {"C2", "0"}, {"C3", "0"}}, 1},
    {"700 x 129, slow fade, camera resting little", 700, 129, 5, 3000, {{"O3", "1"}, {"O2", "5"}}, 3},
    {"1920 x 1080, default", 1920, 1080, 1, 800, {}, 1},
};

INSTANTIATE_TEST_SUITE_P(Shows, TileSkipping, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace orv

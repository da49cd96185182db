#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <random>
#include <vector>

#include "display/api/colour.h"
#include "display/api/device.h"
#include "display/api/surface.h"
#include "display/present/screen_pages.h"
#include "display/present/tile_fade.h"
#include "display/raster/band_pool.h"
#include "raster_test_util.h"

namespace orv {
namespace {

// A window system that reads pages late: every put stays being read until
// the show waits, and each wait lets the oldest go. It keeps the picture on
// its screen from the boxes put, and checks that a page was not written
// between its put and the end of its reading.
class LateSink : public PageSink {
public:
    bool MakePages(int width, int height, uint32_t* pages[2]) override {
        if (refuse) return false;
        ++made;
        m_width = width;
        m_height = height;
        for (auto& p : m_pages) p.assign(static_cast<size_t>(width) * height, 0xDEADu);  // not black: unknown
        screen.assign(static_cast<size_t>(width) * height, 0xBEEFu);
        pages[0] = m_pages[0].data();
        pages[1] = m_pages[1].data();
        return true;
    }
    void Put(const uint32_t* page, const std::vector<Rect>& boxes) override {
        PendingRead read{page, boxes, {}};
        for (const Rect& b : boxes) {
            for (int y = b.top; y < b.bottom; ++y) {
                const uint32_t* row = page + static_cast<size_t>(y) * m_width;
                read.seen.insert(read.seen.end(), row + b.left, row + b.right);
                std::memcpy(&screen[static_cast<size_t>(y) * m_width + b.left], row + b.left,
                            sizeof(uint32_t) * static_cast<size_t>(b.right - b.left));
                putPixels += b.right - b.left;
            }
        }
        m_reading.push_back(std::move(read));
    }
    bool Reading(const uint32_t* page) const override {
        for (const auto& r : m_reading)
            if (r.page == page) return true;
        return false;
    }
    void Wait() override {
        ASSERT_FALSE(m_reading.empty()) << "a wait with nothing to wait for never ends";
        const auto& r = m_reading.front();
        size_t i = 0;
        for (const Rect& b : r.boxes)
            for (int y = b.top; y < b.bottom; ++y)
                for (int x = b.left; x < b.right; ++x, ++i)
                    if (r.page[static_cast<size_t>(y) * m_width + x] != r.seen[i]) ++overwritten;
        m_reading.pop_front();
        ++waits;
    }
    size_t StillReading() const { return m_reading.size(); }

    bool WritesPages() const override { return writes; }

    bool refuse = false;
    bool writes = false;
    int made = 0, waits = 0, overwritten = 0;
    long long putPixels = 0;
    std::vector<uint32_t> screen;

private:
    struct PendingRead {
        const uint32_t* page;
        std::vector<Rect> boxes;
        std::vector<uint32_t> seen;
    };
    int m_width = 0, m_height = 0;
    std::vector<uint32_t> m_pages[2];
    std::deque<PendingRead> m_reading;
};

long long Differences(const std::vector<uint32_t>& screen, const Surface& picture) {
    long long n = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            n += screen[static_cast<size_t>(y) * picture.Width() + x] != picture.Pixel(x, y);
    return n;
}

// The show's frame in small: draws and the afterimage fade on the back
// surface, its copy onto the screen surface, and the present.
struct Frames {
    Frames(int w, int h, PageSink& sink) : back(w, h), screen(w, h), pages(sink) {
        back.SetTileSkipping(true);
        screen.SetTileSkipping(true);
    }
    // The fade, then the sprites, on the back surface.
    void Draw(std::mt19937& random, int sprites) {
        Device d(back);
        d.BeginScene();
        test::UseMix(d);
        FadeLitTiles(d, CreateColorRGBA(0, 0, 0, 6.0f / 16));
        test::UseAdditive(d);
        std::uniform_real_distribution<float> x(-20.0f, back.Width() + 20.0f), y(-20.0f, back.Height() + 20.0f);
        for (int i = 0; i < sprites; ++i) {
            const float cx = x(random), cy = y(random), r = 1.0f + static_cast<float>(random() % 40);
            test::Draw(d, test::Box(cx - r, cy - r, cx + r, cy + r, 0xFF000000u | (random() & 0xFFFFFFu)));
        }
        d.EndScene();
    }
    void Frame(std::mt19937& random, int sprites) {
        Draw(random, sprites);
        screen.BltFast(0, 0, back, InRect(0, 0, back.Width(), back.Height()), 0);
        ASSERT_TRUE(pages.Present(screen));
    }
    // The same where the back surface goes up itself: no copy, and the fade
    // at the start only once the server has read the page.
    void FrameShowingBack(std::mt19937& random, int sprites) {
        Draw(random, sprites);
        ASSERT_TRUE(pages.Present(screen));
    }
    Surface back, screen;
    ScreenPages pages;
};

// Over many frames with the server always a frame behind: what reaches the
// screen is the back surface's picture, pixel for pixel, and no page is
// written while the server reads it. Sizes that are not a multiple of the
// tile, quiet spells where tiles fade out, and bursts where they light up.
TEST(ScreenPages, TheScreenGetsEveryFrameAndNoPageIsWrittenWhileRead) {
    for (const auto& [w, h] : {std::pair{200, 130}, std::pair{64, 64}, std::pair{321, 77}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        LateSink sink;
        Frames f(w, h, sink);
        std::mt19937 random(static_cast<uint32_t>(w * h));
        for (int frame = 0; frame < 300; ++frame) {
            const int sprites = (frame / 40) % 2 == 0 ? static_cast<int>(random() % 4) : 0;
            f.Frame(random, sprites);
            ASSERT_EQ(Differences(sink.screen, f.back), 0) << "frame " << frame;
            ASSERT_FALSE(sink.Reading(f.screen.Pixels())) << "frame " << frame;
        }
        EXPECT_EQ(sink.made, 1);
        EXPECT_EQ(sink.overwritten, 0);
        // Each present but the first found the page it got still being read.
        EXPECT_EQ(sink.waits, 299);
        EXPECT_EQ(sink.StillReading(), 1u);
    }
}

TEST(ScreenPages, OnlyTheTilesThatMayDifferGoUp) {
    LateSink sink;
    constexpr int T = TileMap::kSize;
    Frames f(10 * T, 5 * T, sink);
    std::mt19937 random(7);
    f.Frame(random, 0);
    EXPECT_EQ(sink.putPixels, 10 * T * 5 * T);        // the first picture goes up whole
    for (int i = 0; i < 40; ++i) f.Frame(random, 0);  // the unknown second page is written, then all goes dark
    sink.putPixels = 0;
    f.Frame(random, 0);
    EXPECT_EQ(sink.putPixels, 0);
    {
        Device d(f.back);
        d.BeginScene();
        test::UseAdditive(d);
        test::Draw(d, test::Box(T + 6, T + 6, T + 16, T + 16, 0xFFFFFFFF));  // inside tile (1, 1)
        d.EndScene();
    }
    f.screen.BltFast(0, 0, f.back, InRect(0, 0, 10 * T, 5 * T), 0);
    ASSERT_TRUE(f.pages.Present(f.screen));
    EXPECT_EQ(sink.putPixels, T * T);
    EXPECT_EQ(Differences(sink.screen, f.back), 0);
}

TEST(ScreenPages, AnExposeRedrawsTheFrontPageWhole) {
    LateSink sink;
    Frames f(100, 70, sink);
    std::mt19937 random(3);
    for (int i = 0; i < 5; ++i) f.Frame(random, 3);
    std::fill(sink.screen.begin(), sink.screen.end(), 0x123u);
    f.pages.Redraw();
    EXPECT_EQ(Differences(sink.screen, f.back), 0);
    // The redraw holds the page the next frame is written into.
    f.Frame(random, 3);
    EXPECT_EQ(Differences(sink.screen, f.back), 0);
    EXPECT_EQ(sink.overwritten, 0);
}

TEST(ScreenPages, ASurfaceOfANewSizeGetsNewPagesAndARefusalLeavesItAlone) {
    LateSink sink;
    ScreenPages pages(sink);
    Surface first(100, 50);
    first.SetTileSkipping(true);
    first.BltColorFill(InRect(0, 0, 10, 10), 0x00FF00);
    ASSERT_TRUE(pages.Present(first));
    EXPECT_TRUE(pages.Serves(first));
    EXPECT_EQ(sink.screen[0], 0x00FF00u);

    Surface second(120, 60);
    second.SetTileSkipping(true);
    EXPECT_FALSE(pages.Serves(second));
    second.BltColorFill(InRect(110, 50, 120, 60), 0x0000FF);
    const Surface shown = second;  // the surface goes on in the other page
    ASSERT_TRUE(pages.Present(second));
    EXPECT_EQ(sink.made, 2);
    EXPECT_EQ(Differences(sink.screen, shown), 0);
    EXPECT_NE(second.Pixels(), shown.Pixels());

    LateSink none;
    none.refuse = true;
    ScreenPages refused(none);
    Surface third(30, 30);
    const uint32_t* own = third.Pixels();
    EXPECT_FALSE(refused.Present(third));
    EXPECT_EQ(third.Pixels(), own);
    EXPECT_FALSE(refused.Serves(third));
}

// A back surface attached to the screen draws into a page of its own, which
// goes up itself: nothing is copied onto the screen surface, the server gets
// every picture, and the page is not written while the server reads it (the
// fade at each frame's start waits for that), an expose included.
TEST(ScreenPages, ABackSurfaceOfOneThreadDrawsIntoAPageThatGoesUpItself) {
    for (const auto& [w, h] : {std::pair{200, 130}, std::pair{321, 77}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        LateSink sink;
        Frames f(w, h, sink);
        f.screen.AttachBack(&f.back);
        std::mt19937 random(static_cast<uint32_t>(w + h));
        f.Frame(random, 3);  // copied, then the pages are lent
        ASSERT_TRUE(f.screen.ShowsBack());
        const Surface lent = f.screen;
        for (int frame = 1; frame < 200; ++frame) {
            const int sprites = (frame / 40) % 2 == 0 ? static_cast<int>(random() % 4) : 0;
            f.FrameShowingBack(random, sprites);
            ASSERT_EQ(Differences(sink.screen, f.back), 0) << "frame " << frame;
            if (frame == 100) {
                std::fill(sink.screen.begin(), sink.screen.end(), 0x123u);
                f.pages.Redraw();
                ASSERT_EQ(Differences(sink.screen, f.back), 0);
            }
        }
        EXPECT_EQ(Differences(std::vector<uint32_t>(f.screen.Pixels(), f.screen.Pixels() + w * h), lent), 0);
        EXPECT_EQ(sink.made, 1);
        EXPECT_EQ(sink.overwritten, 0);
    }
}

TEST(ScreenPages, TheBackSurfaceGetsNoPageWhereItCouldNotGoUpItself) {
    struct Case {
        bool writes, allowed;
        int threads;
        bool attached, mayShow;
        int width, height;
    };
    const auto showsBack = [](const Case& c) {
        LateSink sink;
        sink.writes = c.writes;
        BandPool pool(c.threads);
        Frames f(c.width, c.height, sink);
        f.back.SetBands(&pool);
        f.pages.BackPages(c.allowed);
        if (c.attached) f.screen.AttachBack(&f.back);
        f.screen.SetBackMayShow(c.mayShow);
        std::mt19937 random(5);
        f.Frame(random, 3);
        return f.screen.ShowsBack();
    };
    EXPECT_TRUE(showsBack({false, true, 1, true, false, 100, 60}));
    EXPECT_FALSE(showsBack({true, true, 1, true, false, 100, 60}));    // the sink writes into what it is given
    EXPECT_FALSE(showsBack({false, false, 1, true, true, 100, 60}));   // not allowed
    EXPECT_FALSE(showsBack({false, true, 1, false, true, 100, 60}));   // no back surface
    // Several threads: once the frames can fade in the pause, up to 4K's
    // pixels, and not beyond.
    EXPECT_FALSE(showsBack({false, true, 3, true, false, 100, 60}));
    EXPECT_TRUE(showsBack({false, true, 3, true, true, 100, 60}));
    EXPECT_TRUE(showsBack({false, true, 3, true, true, 7680, 1080}));
    EXPECT_FALSE(showsBack({false, true, 3, true, true, 7682, 1080}));
    EXPECT_TRUE(showsBack({false, true, 1, true, false, 7682, 1080}));
}

// Pages that went to the screen surface go to the back surface once it may
// show: the picture goes up whole from its page, the screen surface has its
// own memory again with that picture, and from then on the back surface's
// pictures go up themselves; the server gets every one, and no page is
// written while it reads it.
TEST(ScreenPages, PagesLentToTheScreenGoToTheBackSurfaceOnceItMayShow) {
    LateSink sink;
    BandPool pool(3);
    Frames f(200, 130, sink);
    f.back.SetBands(&pool);
    f.screen.AttachBack(&f.back);
    const uint32_t* own = f.screen.Pixels();
    std::mt19937 random(11);
    for (int frame = 0; frame < 5; ++frame) {
        f.Frame(random, 3);
        ASSERT_FALSE(f.screen.ShowsBack());
        ASSERT_EQ(Differences(sink.screen, f.back), 0) << "frame " << frame;
    }
    EXPECT_NE(f.screen.Pixels(), own);
    f.screen.SetBackMayShow(true);
    f.Frame(random, 3);
    ASSERT_TRUE(f.screen.ShowsBack());
    EXPECT_EQ(f.screen.Pixels(), own);
    EXPECT_EQ(Differences(std::vector<uint32_t>(own, own + 200 * 130), f.back), 0);
    EXPECT_EQ(Differences(sink.screen, f.back), 0);
    EXPECT_EQ(sink.made, 2);
    for (int frame = 0; frame < 60; ++frame) {
        f.FrameShowingBack(random, frame < 30 ? 3 : 0);
        ASSERT_EQ(Differences(sink.screen, f.back), 0) << "frame " << frame;
    }
    EXPECT_EQ(sink.made, 2);
    EXPECT_EQ(sink.overwritten, 0);
}

TEST(ChangedBoxes, RunsOfTilesMergeAcrossRowsOfOneWidth) {
    constexpr int T = TileMap::kSize;
    const int w = 4 * T + 12, h = 3 * T + 8;
    TileMap before(w, h), now(w, h);  // 5 x 4 tiles, the last column and row cut short
    for (TileMap* t : {&before, &now}) {
        for (int r = 0; r < t->Rows(); ++r)
            for (int c = 0; c < t->Columns(); ++c) t->SetLit(c, r, false);
        t->ClearChanged();
    }
    EXPECT_TRUE(ChangedBoxes(before, now).empty());
    before.SetLit(1, 0, true);
    now.SetLit(2, 0, true);
    now.SetLit(1, 1, true);
    now.SetLit(2, 1, true);
    now.SetChanged(4, 3);
    const std::vector<Rect> boxes = ChangedBoxes(before, now);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ((std::vector<int>{boxes[0].left, boxes[0].top, boxes[0].right, boxes[0].bottom}),
              (std::vector<int>{T, 0, 3 * T, 2 * T}));
    EXPECT_EQ((std::vector<int>{boxes[1].left, boxes[1].top, boxes[1].right, boxes[1].bottom}),
              (std::vector<int>{4 * T, 3 * T, w, h}));
}

}  // namespace
}  // namespace orv

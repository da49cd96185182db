#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <string>
#include <vector>

#include "display/assets/baked_text.h"
#include "display/raster/band_pool.h"
#include "show/cursor.h"
#include "show/compose.h"
#include "show/frame_clock.h"
#include "show/overlay_boxes.h"
#include "show_fixture.h"

namespace orv {
namespace {

using test::ShowFixture;

// A row of a kind without rules is only moved: with VX 100 it moves 10 units
// per simulation step, so its X counts the steps.
struct StepCounter : ShowFixture {
    static constexpr int kRow = 2047;
    StepCounter() {
        SetUpAndStart();
        Particle& p = show.particles.rows[kRow];
        p = Particle{};
        p.VX = 100;
        show.particles.SlotUsed[kRow] = -1;
    }
    int StepsOfNextFrame() {
        const int before = show.particles.rows[kRow].X;
        RunFrame(show);
        return (show.particles.rows[kRow].X - before) / 10;
    }
};

TEST(FrameLoop, FirstFrameRunsOneStepWhateverTheClock) {
    for (uint32_t start : {0u, 12345u, 0xFFFFFFFFu, 0x80000000u}) {
        StepCounter f;
        f.host.SetNow(start);
        EXPECT_EQ(f.StepsOfNextFrame(), 1) << start;
    }
}

TEST(FrameLoop, StepsPerPreviousFrameDuration) {
    const struct {
        int32_t stepTime;
        int steps;
    } cases[] = {
        {0, 1}, {16, 1}, {200, 1}, {201, 2}, {400, 2}, {401, 3}, {1000, 5}, {1001, 6},
    };
    for (const auto& c : cases) {
        StepCounter f;
        f.show.clock.StepTime = c.stepTime;
        EXPECT_EQ(f.StepsOfNextFrame(), c.steps) << c.stepTime;
    }
}

TEST(FrameLoop, FrameDurationIsMeasuredEndToEnd) {
    StepCounter f;
    f.StepsOfNextFrame();
    f.host.SetFrameMs(450);  // this frame's pacing sleep lasts 450 ms
    EXPECT_EQ(f.StepsOfNextFrame(), 1);
    f.host.SetFrameMs(16);
    EXPECT_EQ(f.StepsOfNextFrame(), 1);
    EXPECT_EQ(f.show.clock.StepTime, 450);
    EXPECT_EQ(f.StepsOfNextFrame(), 3);
}

TEST(FrameLoop, DisplayWidthChangeIsWaitedOutOnePollASecond) {
    StepCounter f;
    f.StepsOfNextFrame();
    f.host.SetDisplaySize(800, 48);
    int polls = 0;
    std::function<void()> poll = [&] {
        if (++polls == 10)
            f.host.SetDisplaySize(64, 48);
        else
            f.host.AtNextDispatch(poll);
    };
    f.host.AtNextDispatch(poll);  // runs at the dispatch points of the wait
    const int32_t clockBefore = f.show.clock.ShowClock;
    EXPECT_EQ(f.StepsOfNextFrame(), 1);
    EXPECT_EQ(polls, 10);
    EXPECT_EQ(f.show.clock.StepTime, 10 * 1000 + 16);
    EXPECT_EQ(f.show.clock.ShowClock, clockBefore + 10 * 1000 + 16);
    EXPECT_EQ(f.StepsOfNextFrame(), 51);  // ceil(10016 / 200)
}

TEST(FrameLoop, HeightChangeAloneDoesNotWait) {
    StepCounter f;
    f.StepsOfNextFrame();
    f.host.SetDisplaySize(64, 200);
    const int dispatches = f.host.Dispatches();
    f.StepsOfNextFrame();
    EXPECT_EQ(f.host.Dispatches(), dispatches + 2);  // only the two around the pacing sleep
    EXPECT_EQ(f.show.clock.StepTime, 16);
}

TEST(FrameLoop, TickCounterWrapDoesNotDisturbTheClock) {
    ShowFixture f;
    f.host.SetNow(0xFFFFFFFFu - 40);
    f.SetUpAndStart();
    // The first frame follows start-up at once on the virtual clock; every later
    // one includes a 16 ms pacing sleep.
    for (int i = 0; i < 6; ++i) {
        ASSERT_NO_THROW(RunFrame(f.show));
        EXPECT_EQ(f.show.clock.StepTime, i == 0 ? 0 : 16) << i;
        EXPECT_EQ(f.show.clock.ShowClock, 16 * i) << i;
        EXPECT_GE(f.show.clock.LoadRatio, 0.0) << i;
    }
}

// What the host was asked to put on the screen, and whether in the scene.
struct PresentRecorder {
    explicit PresentRecorder(ShowFixture& f) {
        f.host.OnPresent([this, &f](const Surface& primary) {
            presented.push_back(primary);
            inScene.push_back(f.show.display.Device->InScene());
        });
    }
    std::vector<Surface> presented;
    std::vector<bool> inScene;
};

int Lit(const Surface& s) {
    int n = 0;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) n += s.Pixel(x, y) != 0;
    return n;
}

// floor(v * keep / 255) per channel: what the fade leaves of a pixel.
uint32_t Faded(uint32_t pixel, uint32_t keep) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) out |= ((pixel >> shift & 0xFF) * keep / 255) << shift;
    return out;
}

bool Same(const Surface& a, const Surface& b) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
}

TEST(RunFrame, PresentsEachFrameOnceRightAfterTheCopy) {
    ShowFixture f;
    f.SetUpAndStart();
    PresentRecorder seen(f);
    for (int frame = 1; frame <= 3; ++frame) {
        RunFrame(f.show);
        ASSERT_EQ(f.host.Presents(), frame);
        const Surface& shown = seen.presented.back();
        // The primary surface holds the back surface as it was copied: with the
        // status display, before the fade and the load bar. The back surface
        // is that picture faded, above the load bar.
        const Surface& back = *f.show.display.BackSurface;
        const uint32_t keep = 255 - (f.show.FadeColor >> 24);
        const int barTop = static_cast<int>(LoadBar(f.show.clock.LoadRatio, back.Width(), back.Height()).y1);
        int unfaded = 0;
        for (int y = 0; y < barTop; ++y)
            for (int x = 0; x < back.Width(); ++x) unfaded += back.Pixel(x, y) != Faded(shown.Pixel(x, y), keep);
        EXPECT_EQ(unfaded, 0) << frame;
        EXPECT_TRUE(Same(shown, *f.show.display.Primary)) << frame;
        EXPECT_GT(Lit(shown), 0) << frame;
        EXPECT_FALSE(Same(shown, *f.show.display.BackSurface)) << frame;
        EXPECT_TRUE(seen.inScene.back()) << frame;
    }
}

TEST(RunFrame, EachFrameEndsWithOnePacingBetweenTwoDispatches) {
    ShowFixture f;
    f.SetUpAndStart();
    f.host.SetFrameMs(40);
    int dispatches = 0;
    std::vector<uint32_t> ticks;
    std::function<void()> note = [&] {
        ++dispatches;
        ticks.push_back(static_cast<uint32_t>(f.host.GetTickCount()));
        f.host.AtNextDispatch(note);
    };
    f.host.AtNextDispatch(note);
    RunFrame(f.show);
    RunFrame(f.show);
    EXPECT_EQ(dispatches, 4);
    EXPECT_EQ(ticks, (std::vector<uint32_t>{0, 40, 40, 80}));
    EXPECT_EQ(f.host.Presents(), 2);
}

// On a screen of several drawing threads the copy and the fade run through
// the pause: the picture goes up after it, then the two dispatch points
// follow, and it is the picture one thread makes.
TEST(RunFrame, OnAScreenOfSeveralThreadsThePictureGoesUpAfterThePause) {
    struct Run {
        explicit Run(BandPool* pool) : f(3840, 1100) {
            SetUpDisplay(f.show.display, f.host, Surface(256, 256), nullptr, pool);
            StartUp(f.show);
            f.host.SetFrameMs(40);
            f.host.OnPresent([this](const Surface& primary) {
                presented.push_back(primary);
                events.push_back("present " + std::to_string(f.host.GetTickCount()));
            });
            note = [this] {
                events.push_back("dispatch " + std::to_string(f.host.GetTickCount()));
                f.host.AtNextDispatch(note);
            };
            f.host.AtNextDispatch(note);
        }
        ShowFixture f;
        std::vector<Surface> presented;
        std::vector<std::string> events;
        std::function<void()> note;
    };
    BandPool pool(3), pausePool(3);
    Run threads(&pool), one(nullptr), pauseBegins(&pausePool);
    // A host that counts the pause from its start has the picture go up in it,
    // in the order of one thread.
    pauseBegins.f.host.SetPauseBegins(true);
    for (int frame = 0; frame < 3; ++frame) {
        RunFrame(threads.f.show);
        RunFrame(one.f.show);
        RunFrame(pauseBegins.f.show);
        for (const Run* run : {&threads, &pauseBegins}) {
            ASSERT_EQ(run->presented.size(), one.presented.size());
            EXPECT_TRUE(Same(run->presented.back(), one.presented.back())) << frame;
            EXPECT_TRUE(Same(*run->f.show.display.BackSurface, *one.f.show.display.BackSurface)) << frame;
        }
    }
    EXPECT_EQ(pauseBegins.events, one.events);
    EXPECT_EQ(threads.events, (std::vector<std::string>{"present 40", "dispatch 40", "dispatch 40", "present 80",
                                                        "dispatch 80", "dispatch 80", "present 120", "dispatch 120",
                                                        "dispatch 120"}));
    EXPECT_EQ(one.events, (std::vector<std::string>{"present 0", "dispatch 0", "dispatch 40", "present 40",
                                                    "dispatch 40", "dispatch 80", "present 80", "dispatch 80",
                                                    "dispatch 120"}));
}

// Once neither the status display nor the title picture is drawn over the
// sprites, a screen of several threads leaves them to the copy's thread to
// draw through the pause, with the camera-motion text after them: the
// pictures are still those of one thread, whether the pause is counted from
// its start or not. Where the screen shows the back surface, that thread
// fades the last picture first and copies nothing, with the same pictures
// and the same lit tiles as one thread drawing into its page; the frames
// with the status display before copy, and the pages go to the back surface
// once they are over.
TEST(RunFrame, SpritesDrawnThroughThePauseMakeThePicturesOfOneThread) {
    struct Run {
        explicit Run(BandPool* pool, bool pauseBegins, bool paged = false) : f(3840, 1100) {
            f.host.UsePages(paged);
            SetUpDisplay(f.show.display, f.host, Surface(256, 256), &text, pool);
            StartUp(f.show);
            f.show.ShowOverlays = false;
            f.show.camera.ViewCountdown = 20;  // the camera moves within the frames run
            f.host.SetPauseBegins(pauseBegins);
            f.host.OnPresent([this](const Surface& primary) { presented = primary; });
        }
        // What the screen shows after the frame.
        const uint32_t* Shown() const {
            const std::vector<uint32_t>* paged = f.host.PagedScreen();
            return paged ? paged->data() : presented.Pixels();
        }
        BakedTextRenderer text;
        ShowFixture f;
        Surface presented{1, 1};
    };
    BandPool pool(3), pausePool(3), pagedPool(3);
    Run threads(&pool, false), one(nullptr, false), pauseBegins(&pausePool, true);
    Run pagedThreads(&pagedPool, true, true), pagedOne(nullptr, false, true);
    const size_t pixels = size_t{3840} * 1100;
    const std::vector<Run*> runs = {&threads, &one, &pauseBegins, &pagedThreads, &pagedOne};
    constexpr int kWithStatus = 4;  // the first frames, with the status display over the sprites
    for (Run* run : runs) run->f.show.ShowOverlays = true;
    int moving = 0;
    for (int frame = 0; frame < 60; ++frame) {
        if (frame == kWithStatus)
            for (Run* run : runs) run->f.show.ShowOverlays = false;
        EXPECT_EQ(HoldsDrawsForTheCopy(threads.f.show), frame >= kWithStatus) << frame;
        EXPECT_EQ(HoldsDrawsForTheCopy(pagedThreads.f.show), frame >= kWithStatus) << frame;
        moving += threads.f.show.camera.ViewMotion != 0;
        EXPECT_FALSE(HoldsDrawsForTheCopy(one.f.show)) << frame;
        for (Run* run : runs) RunFrame(run->f.show);
        for (const Run* run : {&threads, &pauseBegins}) {
            ASSERT_TRUE(Same(run->presented, one.presented)) << frame;
            ASSERT_TRUE(Same(*run->f.show.display.BackSurface, *one.f.show.display.BackSurface)) << frame;
        }
        for (const Run* run : {&pagedThreads, &pagedOne}) {
            ASSERT_TRUE(std::equal(one.Shown(), one.Shown() + pixels, run->Shown())) << frame;
        }
        EXPECT_TRUE(pagedOne.f.show.display.Primary->ShowsBack()) << frame;
        EXPECT_EQ(pagedThreads.f.show.display.Primary->ShowsBack(), frame >= kWithStatus) << frame;
        if (frame <= kWithStatus) continue;  // the copy faded the picture that went to the page
        ASSERT_TRUE(Same(*pagedThreads.f.show.display.BackSurface, *pagedOne.f.show.display.BackSurface)) << frame;
        const TileMap &a = pagedThreads.f.show.display.BackSurface->Tiles(),
                      &b = pagedOne.f.show.display.BackSurface->Tiles();
        for (int row = 0; row < a.Rows(); ++row)
            for (int column = 0; column < a.Columns(); ++column)
                ASSERT_EQ(a.Lit(column, row), b.Lit(column, row)) << frame << ": " << column << ", " << row;
    }
    EXPECT_GT(Lit(one.presented), 1000);
    EXPECT_GT(moving, 10);
    // With the status display over them they are drawn at once again.
    threads.f.show.ShowOverlays = true;
    EXPECT_FALSE(HoldsDrawsForTheCopy(threads.f.show));
}

// Where the window system shows the back surface's page itself, nothing is
// copied: the screen gets the pictures the copy gives it, frame for frame,
// and the primary surface is left as it was when the page was lent.
TEST(RunFrame, WhereTheBackSurfaceGoesUpItselfTheScreenGetsTheSamePictures) {
    ShowFixture copied(320, 200), paged(320, 200);
    paged.host.UsePages(true);
    for (ShowFixture* f : {&copied, &paged}) f->SetUpAndStart();
    std::vector<uint32_t> primaryAfterLending;
    for (int frame = 1; frame <= 40; ++frame) {
        RunFrame(copied.show);
        RunFrame(paged.show);
        const Surface& expected = *copied.show.display.Primary;
        const std::vector<uint32_t>& screen = *paged.host.PagedScreen();
        ASSERT_EQ(screen.size(), static_cast<size_t>(expected.Width()) * expected.Height());
        ASSERT_TRUE(std::equal(screen.begin(), screen.end(), expected.Pixels())) << "frame " << frame;
        const Surface& primary = *paged.show.display.Primary;
        ASSERT_TRUE(primary.ShowsBack()) << "frame " << frame;
        if (frame == 1) primaryAfterLending.assign(primary.Pixels(), primary.Pixels() + screen.size());
        EXPECT_TRUE(std::equal(primaryAfterLending.begin(), primaryAfterLending.end(), primary.Pixels()))
            << "frame " << frame;
        // Until the next frame the back surface holds the picture whole.
        if (frame > 1) {
            EXPECT_TRUE(std::equal(screen.begin(), screen.end(), paged.show.display.BackSurface->Pixels()))
                << "frame " << frame;
        }
    }
    EXPECT_EQ(paged.host.Presents(), copied.host.Presents());
}

TEST(FrameClock, ShowClockStopsGrowingPastItsLastThreshold) {
    ShowFixture f;
    f.SetUpAndStart();
    RunFrame(f.show);
    f.show.clock.ShowClock = kLastShowClockThreshold - 10;
    RunFrame(f.show);
    EXPECT_EQ(f.show.clock.ShowClock, kLastShowClockThreshold + 6);
    RunFrame(f.show);
    EXPECT_EQ(f.show.clock.ShowClock, kLastShowClockThreshold + 6);
    // A clock near the 32-bit limit would have overflowed after 24.8 days.
    f.show.clock.ShowClock = INT32_MAX - 5;
    EXPECT_NO_THROW(RunFrame(f.show));
    EXPECT_EQ(f.show.clock.ShowClock, INT32_MAX - 5);
}

TEST(FrameClock, TickDifferenceAcrossTheWrap) {
    EXPECT_EQ(TickDifference(5, -11), 16);
    EXPECT_EQ(TickDifference(INT32_MIN + 3, INT32_MAX - 12), 16);
    EXPECT_EQ(TickDifference(static_cast<int32_t>(0x00000004u), static_cast<int32_t>(0xFFFFFFF4u)), 16);
}

TEST(MouseCu, BoundedStepsOfTheCursorCounter) {
    const struct {
        int start;
        int16_t flag;
        int calls;
        int end;
    } cases[] = {
        {-3, -1, 4, 1}, {5, -1, 1, 6},      {20, 0, 16, 4}, {0, 0, 1, -1}, {-1, 0, 1, -2},
        {0, -1, 1, 1},  {-40, -1, 16, -24}, {3, 1, 1, 4},   {3, 7, 1, 4},
    };
    for (const auto& c : cases) {
        VirtualHost host(8, 8);
        host.SetCursorCounter(c.start);
        Mouse_cu(host, c.flag);
        EXPECT_EQ(host.CursorCounter(), c.end) << c.start << " " << c.flag;
        EXPECT_EQ(std::abs(host.CursorCounter() - c.start), c.calls) << c.start << " " << c.flag;
    }
}

}  // namespace
}  // namespace orv

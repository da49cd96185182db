// Large draws and copies shared among threads in bands of rows: every band
// drawn exactly once, and pictures byte for byte those of one thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "display/api/device.h"
#include "display/raster/band_pool.h"
#include "raster_test_util.h"

namespace orv {
namespace {

TEST(BandPool, RunsEveryBandOnceOnEveryThreadCount) {
    for (int threads : {1, 2, 3, 8}) {
        BandPool pool(threads);
        EXPECT_EQ(pool.Threads(), threads);
        for (int bands : {0, 1, 2, 7, 64}) {
            std::vector<std::atomic<int>> runs(static_cast<size_t>(bands));
            for (int repeat = 0; repeat < 50; ++repeat) pool.Run(bands, [&](int band) { ++runs[band]; });
            for (int b = 0; b < bands; ++b) EXPECT_EQ(runs[b], 50) << threads << " threads, band " << b;
        }
    }
}

TEST(BandPool, AnotherNumberOfThreadsBetweenRunsStillRunsEveryBandOnce) {
    BandPool pool(4);
    std::vector<std::atomic<int>> runs(64);
    int expected = 0;
    for (const int threads : {4, 1, 8, 2, 2, 0, 3}) {
        pool.SetThreads(threads);
        EXPECT_EQ(pool.Threads(), std::max(threads, 1));
        for (int repeat = 0; repeat < 20; ++repeat) pool.Run(64, [&](int band) { ++runs[band]; });
        expected += 20;
        for (int b = 0; b < 64; ++b) ASSERT_EQ(runs[b], expected) << threads << " threads, band " << b;
    }
}

TEST(BandPool, TheCallerDrawsToo) {
    BandPool pool(4);
    const auto caller = std::this_thread::get_id();
    std::atomic<int> byCaller = 0;
    // The other threads hold their first band until the caller has drawn one
    // (or a generous deadline passes), so the outcome does not hang on how
    // the threads happen to be scheduled.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    pool.Run(400, [&](int) {
        if (std::this_thread::get_id() == caller) {
            ++byCaller;
            return;
        }
        while (byCaller == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    });
    EXPECT_GT(byCaller, 0);
}

// A caller that only waits leaves every band to the other threads, and with
// none it runs them all itself.
TEST(BandPool, ACallerThatWaitsTakesNoBandFromTheOthers) {
    const auto caller = std::this_thread::get_id();
    for (const int threads : {1, 4}) {
        BandPool pool(threads);
        for (int repeat = 0; repeat < 20; ++repeat) {
            std::vector<std::atomic<int>> runs(64);
            std::atomic<int> byCaller = 0;
            const auto job = [&](int band, int thread) {
                ++runs[static_cast<size_t>(band)];
                if (std::this_thread::get_id() == caller) ++byCaller;
                EXPECT_LT(thread, pool.Threads());
            };
            pool.Start(64, job);
            pool.Wait();
            for (int b = 0; b < 64; ++b) ASSERT_EQ(runs[static_cast<size_t>(b)], 1) << threads << " threads, band " << b;
            EXPECT_EQ(byCaller, threads == 1 ? 64 : 0) << threads;
        }
    }
}

// A job aside runs once, on another thread than the caller's, which goes on
// meanwhile; a pool with no other runs it on the caller's in Join.
TEST(BandPool, AJobAsideRunsOnceOnAnotherThread) {
    const auto caller = std::this_thread::get_id();
    for (const int threads : {1, 4}) {
        BandPool pool(threads);
        pool.Use(threads);
        for (int repeat = 0; repeat < 20; ++repeat) {
            std::atomic<int> runs = 0, byCaller = 0, threadSeen = -1;
            const auto job = [&](int thread) {
                ++runs;
                if (std::this_thread::get_id() == caller) ++byCaller;
                threadSeen = thread;
            };
            pool.StartAside(job);
            threads == 1 ? pool.Join() : pool.Wait();
            ASSERT_EQ(runs, 1) << threads;
            EXPECT_EQ(byCaller, threads == 1 ? 1 : 0) << threads;
            EXPECT_EQ(threadSeen, threads == 1 ? 0 : 1) << threads;
        }
        // The pool goes on running bands as before.
        std::vector<std::atomic<int>> bands(16);
        pool.Run(16, [&](int band) { ++bands[static_cast<size_t>(band)]; });
        for (const auto& b : bands) EXPECT_EQ(b, 1);
    }
}

// Each thread works in a room of its own, a copy of the blank one, kept
// across the bands that thread takes.
TEST(BandPool, EveryThreadHasARoomOfItsOwn) {
    for (int threads : {1, 3, 8}) {
        BandPool pool(threads);
        std::vector<std::atomic<int>> runs(64);
        std::atomic<int> notCopied{0};
        std::mutex mutex;
        std::map<const void*, std::set<std::thread::id>> roomUsers;
        pool.RunWithRoom(64, std::vector<int>{7}, [&](int band, std::vector<int>& room) {
            ++runs[band];
            if (room.empty() || room[0] != 7) ++notCopied;
            const std::lock_guard lock(mutex);
            roomUsers[&room].insert(std::this_thread::get_id());
        });
        for (int b = 0; b < 64; ++b) EXPECT_EQ(runs[b], 1) << threads << " threads, band " << b;
        EXPECT_EQ(notCopied, 0) << threads;
        EXPECT_LE(static_cast<int>(roomUsers.size()), threads);
        for (const auto& [room, users] : roomUsers) EXPECT_EQ(users.size(), 1u) << threads;
    }
}

// Whoever has no pool shares the serial one, from any number of threads.
TEST(BandPool, TheSerialPoolRunsOnEveryCallersThreadAtOnce) {
    Surface s(8, 8);
    s.SetBands(nullptr);
    EXPECT_EQ(&s.Bands(), &BandPool::Serial());
    EXPECT_EQ(BandPool::Serial().Threads(), 1);
    std::vector<std::thread> callers;
    std::vector<int> sums(4, 0);
    for (int i = 0; i < 4; ++i)
        callers.emplace_back([&sums, i] {
            const auto self = std::this_thread::get_id();
            for (int repeat = 0; repeat < 200; ++repeat)
                BandPool::Serial().Run(10, [&](int band) {
                    if (std::this_thread::get_id() == self) sums[static_cast<size_t>(i)] += band;
                });
        });
    for (std::thread& t : callers) t.join();
    EXPECT_EQ(sums, std::vector<int>(4, 200 * 45));
}

// One surface drawn by one thread, its twin by a pool of several.
// Every pixel black and every tile put out.
void BlackOut(Surface& s) {
    std::fill(s.Pixels(), s.Pixels() + static_cast<size_t>(s.Width()) * s.Height(), 0u);
    for (int row = 0; row < s.Tiles().Rows(); ++row)
        for (int column = 0; column < s.Tiles().Columns(); ++column) s.Tiles().SetLit(column, row, false);
}

struct Twins {
    Twins(int w, int h, uint32_t seed) : single(w, h), banded(w, h), pool(4) {
        test::FillRandom(single, seed);
        test::FillRandom(banded, seed);
        banded.SetBands(&pool);
    }
    template <class F>
    void Both(F f) {
        f(singleDevice);
        f(bandedDevice);
    }
    bool Same() const {
        return std::memcmp(single.Pixels(), banded.Pixels(), sizeof(uint32_t) * single.Width() * single.Height()) == 0;
    }
    Surface single, banded;
    BandPool pool;
    Device singleDevice{single}, bandedDevice{banded};
};

TEST(ScreenThreadsFor, OneUpToHalf4kThenOnePerQuarterOf4kUpToFourThenOnePer4k) {
    const int processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    EXPECT_EQ(ScreenThreadsFor(1024, 768), 1);
    EXPECT_EQ(ScreenThreadsFor(1920, 1080), 1);
    EXPECT_EQ(ScreenThreadsFor(2560, 1600), 1);
    EXPECT_EQ(ScreenThreadsFor(3440, 1440), std::min(3, processors));
    EXPECT_EQ(ScreenThreadsFor(3840, 2160), std::min(4, processors));
    EXPECT_EQ(ScreenThreadsFor(5120, 2880), std::min(4, processors));
    EXPECT_EQ(ScreenThreadsFor(7680, 4320), std::min(4, processors));
    EXPECT_EQ(ScreenThreadsFor(15360, 4320), std::min(8, processors));
    EXPECT_EQ(ScreenThreadsFor(16384, 16384), std::min(8, processors));
    EXPECT_EQ(ScreenThreadsFor(0, 0), 1);
}

TEST(ThreadsForWork, OneFor400LiveParticlesOnScreensOfSeveralThreads) {
    const int s4k = ScreenThreadsFor(3840, 2160);
    struct Case {
        int width, height, live, most, threads;
    } cases[] = {
        {1920, 1080, 0, 8, 1},
        {1920, 1080, 2048, 8, 1},        // one thread's screen, even with the table full
        {3840, 2160, 340, 8, s4k},       // the default setting keeps the screen's threads
        {3840, 2160, 1100, 8, s4k},      // and so does O1 = 5
        {3840, 2160, 1600, 8, std::max(4, s4k)},
        {3840, 2160, 1601, 8, std::max(5, s4k)},
        {3840, 2160, 2048, 8, std::max(6, s4k)},
        {3440, 1440, 1100, 8, std::max(3, ScreenThreadsFor(3440, 1440))},
        {3840, 2160, 2048, 3, 3},        // no more than there are
        {3840, 2160, -5, 8, s4k},
        {640, 480, 100000, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThreadsForWork(c.width, c.height, c.live, c.most), c.threads)
            << c.width << " x " << c.height << ", " << c.live << " live, at most " << c.most;
    // Made: enough for a full table.
    const int processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    EXPECT_EQ(DrawThreadsFor(1920, 1080), 1);
    EXPECT_EQ(DrawThreadsFor(3840, 2160), std::min(6, processors));
    EXPECT_EQ(DrawThreadsFor(320, 200), 1);
}

// Every band runs once, on no more threads than the pool was told to use,
// however often that changes between runs.
TEST(BandPool, EachRunTakesEveryBandOnceOnTheThreadsInUse) {
    BandPool pool(4);
    EXPECT_EQ(pool.MaxThreads(), 4);
    for (const int use : {4, 1, 3, 0, 9, 2}) {
        pool.Use(use);
        const int expected = std::clamp(use, 1, 4);
        EXPECT_EQ(pool.Threads(), expected);
        for (int run = 0; run < 20; ++run) {
            std::vector<std::atomic<int>> taken(64);
            std::mutex m;
            std::set<std::thread::id> threads;
            pool.Run(64, [&](int band) {
                taken[band].fetch_add(1);
                const std::lock_guard lock(m);
                threads.insert(std::this_thread::get_id());
            });
            for (int b = 0; b < 64; ++b) ASSERT_EQ(taken[b].load(), 1) << "band " << b << " with " << use;
            ASSERT_LE(static_cast<int>(threads.size()), expected);
        }
    }
}

TEST(BandedDraw, LargeQuadsAndTrianglesMatchOneThread) {
    std::mt19937 rng(7);
    Surface glow(128, 128), picture(256, 256);
    test::FillRandom(glow, 1);
    test::FillRandom(picture, 2);
    for (int round = 0; round < 40; ++round) {
        Twins t(700, 500, static_cast<uint32_t>(round));
        const Surface* texture = round % 3 == 0 ? nullptr : round % 3 == 1 ? &glow : &picture;
        const bool add = rng() % 2;
        const auto coord = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
        // A turned diamond reaching off the screen, as a flash does, and a box.
        const float cx = coord(-200, 900), cy = coord(-200, 700), d = coord(100, 1200), a = coord(0, 6.3f);
        const float c = d * std::cos(a), s = d * std::sin(a);
        const uint32_t colour = static_cast<uint32_t>(rng());
        std::array<TLVertex, 4> diamond = {
            test::Vertex(cx + s, cy - c, colour, 0, 1), test::Vertex(cx + c, cy + s, colour, 0, 0),
            test::Vertex(cx - c, cy - s, colour, 1, 1), test::Vertex(cx - s, cy + c, colour, 1, 0)};
        const auto box =
            test::Box(coord(-50, 300), coord(-50, 200), coord(350, 800), coord(250, 600), static_cast<uint32_t>(rng()));
        t.Both([&](Device& dev) {
            add ? test::UseAdditive(dev) : test::UseMix(dev);
            dev.SetTexture(0, texture);
            dev.BeginScene();
            test::Draw(dev, diamond);
            test::Draw(dev, box);
            // A strip of five: drawn as triangles, not as one quad.
            std::array<TLVertex, 5> strip = {diamond[0], diamond[1], diamond[2], diamond[3], diamond[0]};
            dev.DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, strip.data(), 5, 0);
            dev.EndScene();
        });
        ASSERT_TRUE(t.Same()) << "round " << round;
    }
}

TEST(BandedDraw, HugeCoordinatesMatchOneThread) {
    // Beyond the directly walked range the triangle is clipped first.
    Twins t(640, 480, 3);
    t.Both([&](Device& dev) {
        test::UseMix(dev);
        dev.BeginScene();
        test::Draw(dev, test::Quad(-5e6f, -3e6f, 4e6f, -1e6f, -2e6f, 6e6f, 7e6f, 5e6f, 0x80FF8040));
        dev.EndScene();
    });
    EXPECT_TRUE(t.Same());
}

// Many small sprites, as a frame draws them, held in one batch on the pool's
// threads and drawn one by one on the twin: states and textures change within
// the batch, sprites cross band edges and the screen's, some lie off it,
// some reach beyond the directly walked range, some turn the wrong way.
TEST(BatchedDraw, ManySmallSpritesMatchOneThreadDrawingThemAtOnce) {
    Surface glow(64, 64), picture(32, 128);
    test::FillRandom(glow, 4);
    test::FillRandom(picture, 5);
    for (uint32_t seed = 0; seed < 12; ++seed) {
        std::mt19937 rng(seed);
        const auto coord = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
        // Heights that do not split evenly into bands, and one of a few rows.
        const int width = seed % 3 == 0 ? 333 : 640, height = seed % 4 == 0 ? 21 : 257 + static_cast<int>(seed);
        Twins t(width, height, seed);
        t.single.SetTileSkipping(true);
        t.banded.SetTileSkipping(true);
        std::vector<std::array<TLVertex, 4>> sprites;
        for (int i = 0; i < 3000; ++i) {
            const float cx = coord(-40, width + 40.0f), cy = coord(-40, height + 40.0f);
            const float r = i % 500 == 0 ? 4e6f : coord(0.3f, 24), a = coord(0, 6.3f);
            const float c = r * std::cos(a), s = r * std::sin(a);
            const uint32_t colour = static_cast<uint32_t>(rng());
            sprites.push_back({test::Vertex(cx + s, cy - c, colour, 0, 1), test::Vertex(cx + c, cy + s, colour, 0, 0),
                               test::Vertex(cx - c, cy - s, colour, 1, 1), test::Vertex(cx - s, cy + c, colour, 1, 0)});
            if (i % 7 == 0) std::swap(sprites.back()[1], sprites.back()[2]);  // counter-clockwise
        }
        // The batch drawn at its end, or held and then drawn on its own, or
        // held and drawn first by the next draw (a box mixed over it all).
        // In half the seeds it follows work that blacks the target out and
        // puts out its tiles, as a fade may: the tiles of the sprites must be
        // lit after that.
        const int ending = static_cast<int>(seed % 3);
        const bool followsWork = seed % 2 == 1;
        t.Both([&](Device& dev) {
            dev.BeginScene();
            {
                std::function<void()> first;
                if (followsWork) first = [&dev] { BlackOut(dev.Target()); };
                const BatchedDraws batch(dev, ending != 0, std::move(first));
                for (size_t i = 0; i < sprites.size(); ++i) {
                    if (i % 400 == 0) {
                        (i / 400) % 2 ? test::UseMix(dev) : test::UseAdditive(dev);
                        const int pick = static_cast<int>(i / 400) % 3;
                        dev.SetTexture(0, pick == 0 ? nullptr : pick == 1 ? &glow : &picture);
                    }
                    // Every fifth a strip of five: drawn as triangles.
                    if (i % 5 == 0) {
                        std::array<TLVertex, 5> strip = {sprites[i][0], sprites[i][1], sprites[i][2], sprites[i][3],
                                                         sprites[i][0]};
                        dev.DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, strip.data(), 5, 0);
                    } else {
                        test::Draw(dev, sprites[i]);
                    }
                }
            }
            if (&dev.Target() == &t.banded && ending != 0) {
                EXPECT_TRUE(dev.HoldsBatch()) << "seed " << seed;
            }
            if (ending == 1) dev.DrawHeldBatch();
            if (ending == 2) {
                test::UseMix(dev);
                dev.SetTexture(0, nullptr);
                test::Draw(dev, test::Box(-5, -5, width + 5.0f, height + 5.0f, 0x80204060u));
            }
            EXPECT_FALSE(dev.HoldsBatch());
            dev.EndScene();
        });
        ASSERT_TRUE(t.Same()) << "seed " << seed;
        const TileMap &a = t.single.Tiles(), &b = t.banded.Tiles();
        for (int row = 0; row < a.Rows(); ++row)
            for (int column = 0; column < a.Columns(); ++column)
                ASSERT_EQ(a.Lit(column, row), b.Lit(column, row))
                    << "seed " << seed << " tile " << column << ", " << row;
    }
}

// What a batch follows runs once, before its draws: at once where they go
// on at once, and else when they are drawn, even where there are none.
TEST(BatchedDraw, WhatTheDrawsFollowRunsOnceBeforeThem) {
    Twins t(64, 40, 1);
    int runs = 0;
    t.singleDevice.BeginScene();
    t.singleDevice.BeginBatch(true, [&] { ++runs; });
    EXPECT_EQ(runs, 1);
    t.singleDevice.HoldBatch();
    EXPECT_FALSE(t.singleDevice.HoldsBatch());
    t.singleDevice.EndScene();

    Device& dev = t.bandedDevice;
    dev.BeginScene();
    { const BatchedDraws empty(dev, true, [&] { ++runs; }); }
    EXPECT_TRUE(dev.HoldsBatch());
    EXPECT_EQ(runs, 1);
    dev.DrawHeldBatch();
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(dev.HoldsBatch());
    dev.DrawHeldBatch();
    EXPECT_EQ(runs, 2);
    dev.EndScene();
}

TEST(BandedCopy, ScreenCopyMatchesOneThread) {
    BandPool pool(4);
    Surface source(1000, 700), single(1000, 700), banded(1000, 700);
    test::FillRandom(source, 9);
    banded.SetBands(&pool);
    const Rect all = InRect(0, 0, 1000, 700), part = InRect(13, 17, 990, 699);
    EXPECT_EQ(single.BltFast(0, 0, source, all, 32), DD_OK);
    EXPECT_EQ(banded.BltFast(0, 0, source, all, 32), DD_OK);
    EXPECT_EQ(test::CountDifferent(single, banded), 0);
    EXPECT_EQ(single.BltFast(5, 1, source, part, 32), DD_OK);
    EXPECT_EQ(banded.BltFast(5, 1, source, part, 32), DD_OK);
    EXPECT_EQ(test::CountDifferent(single, banded), 0);
    // A copy within one surface may overlap itself and stays on one thread.
    EXPECT_EQ(single.BltFast(3, 2, single, part, 32), DD_OK);
    EXPECT_EQ(banded.BltFast(3, 2, banded, part, 32), DD_OK);
    EXPECT_EQ(test::CountDifferent(single, banded), 0);
}

}  // namespace
}  // namespace orv

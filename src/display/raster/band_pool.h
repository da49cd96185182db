#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "display/raster/wake_signal.h"

namespace orv {

// A fixed set of threads that draw the bands of one large draw together: the
// caller hands out bands 0..n-1, every thread (the caller's included) takes
// the next band not yet taken, and the call returns when all are drawn. Each
// band is one range of rows, so no two threads touch the same pixel, and the
// picture does not depend on how the bands fall to the threads.
//
// The threads are made when the pool is and when their number changes
// (SetThreads, for a screen of another size); Run allocates nothing. A pool of one thread
// has no workers, and runs every band on the caller's thread in order, so a
// pass need not ask whether it has threads. How many of the threads a run
// wakes is set between runs (Use), from the work a frame has: the threads
// not used sleep and cost nothing.
class BandPool {
public:
    // threads counts the caller: 1 draws everything on the caller's thread.
    explicit BandPool(int threads);
    // The pool of one thread, for whoever has none of its own; it holds
    // nothing, so any number of threads may run on it at once.
    static BandPool& Serial();
    ~BandPool();
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

    // The threads the runs use now, and all there are.
    int Threads() const { return m_using; }
    int MaxThreads() const { return static_cast<int>(m_workers.size()) + 1; }
    // The runs from now on use threads of them, 1 to MaxThreads(). Not
    // during a run, and not on Serial().
    void Use(int threads);
    // Between runs: another number of threads made, for a screen of another
    // size; the runs then use all of them until Use says otherwise.
    void SetThreads(int threads);

    // Calls job(band) for every band in 0..bands-1 and returns when all have
    // returned. A job must not throw.
    template <class Job>
    void Run(int bands, const Job& job) {
        RunBands(
            bands, [](const void* j, int band, int) { (*static_cast<const Job*>(j))(band); }, &job);
    }

    // As Run, but returns at once: the threads in use but the caller's take
    // bands while the caller goes on, and Join takes the bands left on the
    // caller's thread and returns when all are done. Calls job(band, thread),
    // thread 0 the caller's and below Threads(). job must live until Join, and
    // the pool runs nothing else in between.
    template <class Job>
    void Start(int bands, const Job& job) {
        StartBands(
            bands, [](const void* j, int band, int thread) { (*static_cast<const Job*>(j))(band, thread); }, &job);
    }
    // One job, job(thread), on one thread but the caller's while the caller
    // goes on (on the caller's in Join where the pool has no other): for
    // work that one thread does more cheaply than several, through a pause
    // that gives it the time. Join or Wait as after Start.
    template <class Job>
    void StartAside(const Job& job) {
        StartAlone([](const void* j, int, int thread) { (*static_cast<const Job*>(j))(thread); }, &job);
    }
    void Join();
    // As Join, but the caller takes no band the threads in use will take:
    // for a caller that only waits (through a pause) and would otherwise
    // spend its own time on them.
    void Wait();

    // As Run, each thread with room of its own to work in, a copy of blank
    // made for the run: calls job(band, room).
    template <class Room, class Job>
    void RunWithRoom(int bands, const Room& blank, const Job& job) {
        std::vector<Room> rooms(static_cast<size_t>(Threads()), blank);
        const auto withRoom = [&](int band, int thread) { job(band, rooms[static_cast<size_t>(thread)]); };
        RunBands(
            bands, [](const void* j, int band, int thread) { (*static_cast<decltype(withRoom)*>(j))(band, thread); },
            &withRoom);
    }

private:
    // thread: 0 the caller, 1.. the workers.
    using Trampoline = void (*)(const void* job, int band, int thread);

    // The workers a run of bands wakes: none for a single band.
    int HelpersFor(int bands) const { return std::max(std::min(m_using - 1, bands - 1), 0); }
    void RunBands(int bands, Trampoline call, const void* job);
    void StartBands(int bands, Trampoline call, const void* job);
    void StartAlone(Trampoline call, const void* job);
    void Publish(int bands, Trampoline call, const void* job, int helpers);
    void StartWorkers(int threads);
    void StopWorkers();
    void TakeBands(int thread);
    void Work(int thread);

    // Each worker waits on its own signal, so a run wakes only those it uses.
    std::vector<std::unique_ptr<WakeSignal>> m_wake;
    WakeSignal m_done;
    std::vector<std::thread> m_workers;
    std::atomic<int> m_busy{0};  // workers still in the current run
    bool m_stop = false;
    int m_using = 1;

    // The current run, read by the workers between wake and done.
    Trampoline m_call = nullptr;
    const void* m_job = nullptr;
    int m_bands = 0;
    int m_helpers = 0;  // workers woken for it
    std::atomic<int> m_next{0};
};

// How a large draw is cut into bands: a few per thread, so a thread whose
// bands hold little light takes another, and none thinner than a floor set
// by what each band costs again. A polygon drawn on its own is set up once
// more in every band, which 8 rows pay for; a batch of sprites sets up again
// every sprite across a band's edge, and sprites are small, so its bands are
// no thinner than 16 rows.
constexpr int kBandsPerThread = 4;
constexpr int kMinPolygonBandRows = 8;
constexpr int kMinBatchBandRows = 16;

// The bands for rows rows on threads threads, none thinner than minRows
// unless there is only one.
inline int BandsFor(int threads, int64_t rows, int minRows) {
    return static_cast<int>(std::clamp<int64_t>(rows / minRows, 1, int64_t{threads} * kBandsPerThread));
}

// The threads a screen of width x height needs for any frame: one up to
// half a 3840 x 2160 screen's pixels, then one for every quarter of a 4K
// screen's pixels up to four (a 4K screen four), then one for every 4K
// screen's worth; at most one per processor and at most eight. The threads
// share the sprites of a frame and its large polygons, and the rows of tiles
// of the copy to the screen and of the fade. Chosen as measured: at 1080p a
// second thread costs more processor time than it saves in waiting; in the
// show at 4K two threads fell behind the pace (84.5-85.2 frames a second)
// where four keep closer to it (88.6-89.3), for about a tenth more
// processor time; at 8K eight threads cost several times what they save
// over four.
int ScreenThreadsFor(int width, int height);

// The threads a frame uses, from its work as well: on a screen of more than
// one thread, one for every kParticlesPerThread live particles (the sprites
// its drawing holds and shares, the part that did not keep the pace), never
// fewer than the screen's, at most most. At 4K the screen's four cover the
// busiest setting (O1 = 5, about 1100 live particles against about 340 by
// default); a fuller table gets more. The lit tiles would not tell the
// settings apart (about 3100 in both). A screen of one thread
// keeps it: at 1080p a busy frame takes about 1 ms on one thread, within
// the pace, and a second thread cost more processor time than it saved.
inline constexpr int kParticlesPerThread = 400;
int ThreadsForWork(int width, int height, int liveParticles, int most);

// The threads to make for drawing a screen of width x height on this
// machine: enough for ThreadsForWork with the particle table full.
int DrawThreadsFor(int width, int height);

}  // namespace orv

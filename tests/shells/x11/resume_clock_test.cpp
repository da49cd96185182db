#include <gtest/gtest.h>

#include <cstring>

#include "shells/x11/resume_clock.h"
#include "show/main_loop.h"
#include "show/memory_settings.h"
#include "show/virtual_host.h"

namespace orv {
namespace {

// A monotonic clock and a SIGCONT count that the test moves.
struct FakeTime {
    int64_t raw = 1000;
    unsigned resumes = 0;
    ResumeClock Clock() {
        return ResumeClock([this] { return raw; }, [this] { return resumes; });
    }
};

TEST(ResumeClock, FollowsTheMonotonicClockWithoutAStop) {
    FakeTime t;
    ResumeClock clock = t.Clock();
    EXPECT_EQ(clock.Now(), 1000);
    t.raw += 16;
    EXPECT_EQ(clock.Now(), 1016);
    t.raw += 5000;  // a slow frame counts in full
    EXPECT_EQ(clock.Now(), 6016);
}

TEST(ResumeClock, AStopCountsAsOnePacingSleep) {
    const struct {
        int64_t gap;
        int32_t counted;
    } cases[] = {
        {20000, ResumeClock::kResumeCredit},
        {600000, ResumeClock::kResumeCredit},
        {11, ResumeClock::kResumeCredit},
        {10, 10},
        {3, 3},
        {0, 0},
    };
    for (const auto& c : cases) {
        FakeTime t;
        ResumeClock clock = t.Clock();
        const int32_t before = clock.Now();
        t.raw += c.gap;
        ++t.resumes;
        EXPECT_EQ(clock.Now() - before, c.counted) << c.gap;
        // Afterwards time runs on as before, the stop left out.
        t.raw += 16;
        EXPECT_EQ(clock.Now() - before, c.counted + 16) << c.gap;
    }
}

TEST(ResumeClock, StopsAddUpAndTheCounterWraps) {
    FakeTime t;
    t.raw = 0xFFFFFFF0;  // 16 ms before the 32-bit counter wraps
    ResumeClock clock = t.Clock();
    EXPECT_EQ(clock.Now(), static_cast<int32_t>(0xFFFFFFF0u));
    for (int i = 0; i < 3; ++i) {
        t.raw += 20000;
        ++t.resumes;
        clock.Now();
    }
    t.raw += 32;
    EXPECT_EQ(clock.Now(), static_cast<int32_t>(0xFFFFFFF0u + 3 * ResumeClock::kResumeCredit + 32));
}

// The show on a host whose clock is a ResumeClock; one frame's pacing holds a
// stop of 20 s, as when the host pauses the process with SIGSTOP.
class PausedHost : public VirtualHost {
public:
    PausedHost(bool resumeClock, int stopInPause)
        : VirtualHost(64, 48), m_resumeClock(resumeClock), m_stopInPause(stopInPause),
          m_clock([this] { return m_raw; }, [this] { return m_resumes; }) {}
    int32_t GetTickCount() override { return m_resumeClock ? m_clock.Now() : static_cast<int32_t>(m_raw); }
    void Sleep(int ms) override { m_raw += ms; }
    void PaceFrame() override {
        m_raw += 16;
        if (++m_pauses == m_stopInPause) {
            m_raw += 20000;
            ++m_resumes;
        }
    }

private:
    bool m_resumeClock;
    int m_stopInPause;
    int m_pauses = 0;
    int64_t m_raw = 0;
    unsigned m_resumes = 0;
    ResumeClock m_clock;
};

struct PausedShow {
    PausedShow(bool resumeClock, int stopInPause) : host(resumeClock, stopInPause), show(host, settings) {
        show.random.Seed(7);
        SetUpDisplay(show.display, host, Surface(256, 256));
        StartUp(show);
    }
    MemorySettings settings;
    PausedHost host;
    ShowState show;
};

bool SameParticles(const ParticleTable& a, const ParticleTable& b) {
    return std::memcmp(a.rows.data(), b.rows.data(), sizeof a.rows) == 0 && a.SlotUsed == b.SlotUsed &&
           a.LiveCount == b.LiveCount;
}

TEST(ResumeClock, AfterAPauseTheShowRunsTheStepsOfAnOrdinaryFrame) {
    constexpr int kStoppedFrame = 30;
    PausedShow paused(true, kStoppedFrame);
    PausedShow steady(true, -1);
    PausedShow catchingUp(false, kStoppedFrame);  // the plain clock, for contrast
    for (int frame = 1; frame <= 60; ++frame) {
        RunFrame(paused.show);
        RunFrame(steady.show);
        RunFrame(catchingUp.show);
        if (frame == kStoppedFrame + 1) {
            // The stop fell into the pacing sleep at the end of the frame before,
            // so this frame's length holds it: no longer than an ordinary one by
            // more than the pacing sleep, so the next frame runs one step.
            EXPECT_LE(paused.show.clock.StepTime, 200);
            EXPECT_GT(catchingUp.show.clock.StepTime, 20000);
        }
        // The same shells in the same places as without a pause.
        ASSERT_TRUE(SameParticles(paused.show.particles, steady.show.particles)) << "frame " << frame;
    }
    // The plain clock would have caught up 100 steps in one frame.
    EXPECT_FALSE(SameParticles(catchingUp.show.particles, steady.show.particles));
}

}  // namespace
}  // namespace orv

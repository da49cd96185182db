#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "particles/kinds.h"
#include "show/main_loop.h"
#include "show/memory_settings.h"
#include "show/virtual_host.h"

// The default launches fill the table late (at frames 26,809 and 111,232
// of two of the seeds below), so they run long; the build may shorten them.
#ifndef ORVANDEL_SOAK_FRAMES
#define ORVANDEL_SOAK_FRAMES 200000
#endif
// "O1" = 5 has every kind in the air by frame 915 and the table full by
// frame 2,147; after that it only repeats itself.
constexpr int kFrequentLaunchFrames = 20000;

namespace orv {
namespace {

bool IsSpawnedKind(int kind) {
    switch (kind) {
        case kPlainShell:
        case kTrailingShell:
        case kTwoStageShell:
        case kLargeFlash:
        case kMediumFlash:
        case kSmallFlash:
        case kFadingSpark:
        case kBurstingSpark:
        case kSplittingSpark:
        case kColourChangingSpark:
        case kSmallSpark:
        case kGlitteringSpark:
        case kGlitter:
            return true;
        default:
            return false;
    }
}

struct SoakCase {
    const char* launchSetting;  // "O1", empty for the default
    uint32_t seed;
    int frames() const { return *launchSetting ? kFrequentLaunchFrames : ORVANDEL_SOAK_FRAMES; }
};

// Readable and stable case names: O1 default or 5, and the seed.
void PrintTo(const SoakCase& c, std::ostream* os) {
    *os << "O1=" << (*c.launchSetting ? c.launchSetting : "default") << " seed " << c.seed;
}
std::string SoakName(const ::testing::TestParamInfo<SoakCase>& info) {
    return std::string(*info.param.launchSetting ? "O1_" : "DefaultO1_") + info.param.launchSetting + "Seed" +
           std::to_string(info.param.seed);
}

class Soak : public ::testing::TestWithParam<SoakCase> {};

// The show's opening, then the show's own frames of 16 ms each on a small
// screen: one simulation step per frame, every particle drawn.
TEST_P(Soak, RunsWithoutFailureWithinTheTable) {
    const SoakCase c = GetParam();
    VirtualHost host(16, 16);
    MemorySettings settings;
    if (*c.launchSetting) settings.values["O1"] = c.launchSetting;
    ShowState show(host, settings);
    LoadShow(show, c.seed, BlankTitlePicture());
    BeginShow(show);

    ParticleTable& t = show.particles;
    int busiest = 0;
    for (int frame = 1; frame <= c.frames(); ++frame) {
        ASSERT_NO_THROW(RunFrame(show)) << "frame " << frame;
        ASSERT_EQ(show.clock.StepTime, frame == 1 ? 0 : 16) << "frame " << frame;
        ASSERT_LE(t.LiveCount, 2048) << "frame " << frame;
        busiest = std::max(busiest, t.LiveCount);
        ASSERT_GE(t.NextSlot, 0);
        ASSERT_LT(t.NextSlot, 2048);
        ASSERT_EQ(t.SlotUsed[2048], 0);
        ASSERT_GE(show.camera.ViewRadius, 2000);
        ASSERT_LE(show.camera.ViewRadius, 6000);
        ASSERT_LT(std::abs(show.camera.ViewAngle), 360);
        if (frame % 64 != 0) continue;  // the full scan now and then
        for (int i = 0; i < kUsableRows; ++i) {
            ASSERT_TRUE(t.SlotUsed[i] == 0 || t.SlotUsed[i] == -1) << i;
            if (t.SlotUsed[i] == -1) {
                ASSERT_TRUE(IsSpawnedKind(t.rows[i].Kind)) << "kind " << t.rows[i].Kind;
            }
        }
    }
    // The soak saw a busy sky, not an empty one; the frequent launches, what
    // their shorter run is for: a full table.
    EXPECT_GT(busiest, 500);
    if (*c.launchSetting) {
        EXPECT_EQ(busiest, kUsableRows);
    }
}

INSTANTIATE_TEST_SUITE_P(DefaultAndFrequentLaunches, Soak,
                         ::testing::Values(SoakCase{"", 1}, SoakCase{"", 77}, SoakCase{"", 20240601}, SoakCase{"5", 1},
                                           SoakCase{"5", 4242}, SoakCase{"5", 3141592}),
                         SoakName);

}  // namespace
}  // namespace orv

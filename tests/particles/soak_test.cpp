/*
 * Runs the simulation without drawing for many frames and checks its limits as it goes. Each
 * case's O1 value reaches ShowState through MapSettings and its seed goes to the show's random
 * source before StartUp. After that every frame moves the camera, checks for a launch and updates
 * the particles, in that order, on the same table and random source. Cheap checks follow each
 * update, and a scan of all usable rows comes at intervals.
 */
#include <algorithm>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "particles/kinds.h"
#include "particles/update.h"
#include "show/camera.h"
#include "show/launch.h"
#include "show/main_loop.h"
#include "show/virtual_host.h"

#ifndef ORVANDEL_SOAK_FRAMES
// The build can define another count. At 16 ms a frame, 200000 frames are 3200 seconds of show.
#define ORVANDEL_SOAK_FRAMES 200000
#endif

namespace orv {
namespace {

class MapSettings : public SettingsSource {
public:
    explicit MapSettings(std::map<std::string, std::string> values) : m_values(std::move(values)) {}
    // Settings are read as text, so a key missing from the map gives the caller's default written
    // in decimal.
    std::string ReadSetting(const std::string& key, int defaultValue) const override {
        const auto it = m_values.find(key);
        return it != m_values.end() ? it->second : std::to_string(defaultValue);
    }

private:
    std::map<std::string, std::string> m_values;
};

// A kind that can be live in the table must be listed here, or the scan below fails when it meets
// one.
bool IsSpawnedKind(int kind) {
    switch (kind) {
        case kPlainShell: case kTrailingShell: case kTwoStageShell: case kLargeFlash: case kMediumFlash:
        case kSmallFlash: case kFadingSpark: case kBurstingSpark: case kSplittingSpark: case kColourChangingSpark:
        case kSmallSpark: case kGlitteringSpark: case kGlitter:
            return true;
        default:
            return false;
    }
}

struct SoakCase {
    // Never null: the naming functions and the test read its first character to tell whether it is
    // empty.
    const char* launchSetting;  // "O1", empty for the default
    uint32_t seed;
};

// Readable and stable case names: O1 default or 5, and the seed.
void PrintTo(const SoakCase& c, std::ostream* os) {
    *os << "O1=" << (*c.launchSetting ? c.launchSetting : "default") << " seed " << c.seed;
}
// GoogleTest accepts only letters, digits and underscores here, and names must differ. The results
// look like O1_5Seed4242 and DefaultO1_Seed77.
std::string SoakName(const ::testing::TestParamInfo<SoakCase>& info) {
    return std::string(*info.param.launchSetting ? "O1_" : "DefaultO1_") + info.param.launchSetting + "Seed" +
           std::to_string(info.param.seed);
}

class Soak : public ::testing::TestWithParam<SoakCase> {};

// The show's start-up, then frame after frame what the frame loop simulates
// in a frame of 16 ms: the camera, one launch check, one update pass.
TEST_P(Soak, RunsWithoutFailureWithinTheTable) {
    const SoakCase c = GetParam();
    VirtualHost host(16, 16);
    std::map<std::string, std::string> values;
    // An empty setting adds no entry, so the show gets its own default and not an empty text.
    if (*c.launchSetting) values["O1"] = c.launchSetting;
    const MapSettings settings(values);
    ShowState show(host, settings);
    show.random.Seed(c.seed);
    SetUpDisplay(show.display, host, Surface(256, 256));
    StartUp(show);

    ParticleTable& t = show.particles;
    int busiest = 0;
    for (int frame = 1; frame <= ORVANDEL_SOAK_FRAMES; ++frame) {
        AdvanceCamera(show.camera, show.random);
        LaunchCheck(show.launch, t, show.random);
        ASSERT_NO_THROW(UpdateParticles(t, show.random, show.ShowTails, show.ShowBursts)) << "frame " << frame;
        ASSERT_LE(t.LiveCount, 2048) << "frame " << frame;
        busiest = std::max(busiest, t.LiveCount);
        ASSERT_GE(t.NextSlot, 0);
        ASSERT_LT(t.NextSlot, 2048);
        ASSERT_EQ(t.SlotUsed[2048], 0);
        ASSERT_GE(show.camera.ViewRadius, 2000);
        ASSERT_LE(show.camera.ViewRadius, 6000);
        ASSERT_LT(std::abs(show.camera.ViewAngle), 360);
        // With 200000 frames this leaves 3125 scans.
        if (frame % 64 != 0) continue;  // the full scan now and then
        for (int i = 0; i < kUsableRows; ++i) {
            // Spawning treats any non-zero flag as taken, but the running show must hold just
            // these two values.
            ASSERT_TRUE(t.SlotUsed[i] == 0 || t.SlotUsed[i] == -1) << i;
            if (t.SlotUsed[i] == -1) {
                ASSERT_TRUE(IsSpawnedKind(t.rows[i].Kind)) << "kind " << t.rows[i].Kind;
            }
        }
    }
    // The soak saw a busy sky, not an empty one.
    EXPECT_GT(busiest, 500);
}

INSTANTIATE_TEST_SUITE_P(DefaultAndFrequentLaunches, Soak,
                         ::testing::Values(SoakCase{"", 1}, SoakCase{"", 77}, SoakCase{"", 20240601},
                                           SoakCase{"5", 1}, SoakCase{"5", 4242}, SoakCase{"5", 3141592}),
                         SoakName);

}  // namespace
}  // namespace orv

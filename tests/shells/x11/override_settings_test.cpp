/*
 * Checks where a setting's value comes from: the last override of its name, else the stored value,
 * else the caller's default as text.
 */
#include <gtest/gtest.h>

#include "shells/x11/override_settings.h"
#include "show/memory_settings.h"

namespace orv {
namespace {

TEST(OverrideSettings, CommandLineWinsOverTheStoreAndTheLaterOverTheEarlier) {
    MemorySettings stored;
    stored.values = {{"O1", "30"}, {"O3", "2"}, {"C1", "0"}};
    const OverrideSettings s(stored, {{"O3", "9"}, {"C2", "0"}, {"O3", "4"}});
    EXPECT_EQ(s.ReadSetting("O1", 20), "30");  // stored, not overridden
    EXPECT_EQ(s.ReadSetting("O2", 50), "50");  // neither: the default
    // Stored 2, then overridden by 9 and 4.
    EXPECT_EQ(s.ReadSetting("O3", 6), "4");
    EXPECT_EQ(s.ReadSetting("C1", 1), "0");
    EXPECT_EQ(s.ReadSetting("C2", 1), "0");
}

}  // namespace
}  // namespace orv

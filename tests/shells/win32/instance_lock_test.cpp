/*
 * Two lock objects in one process stand for two running instances: the holder may ask again, the
 * other waits for Release.
 */
#include "shells/win32/instance_lock.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(InstanceLock, OneHolderAtATime) {
    InstanceLock first, second;
    ASSERT_TRUE(first.TryAcquire());
    EXPECT_TRUE(first.TryAcquire());  // already held: still ours
    EXPECT_FALSE(second.TryAcquire());
    first.Release();
    EXPECT_TRUE(second.TryAcquire());
}

}  // namespace
}  // namespace orv

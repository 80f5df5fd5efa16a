/*
 * Checks TileBackOff's timing for each tile key. Each failure doubles the wait from 5 seconds up
 * to a cap of 300, another key never waits, and a success resets the next wait to 5 seconds.
 */
#include <gtest/gtest.h>

#include "platform/maps/TileBackOff.h"

namespace {

using platform::TileBackOff;

TEST(TileBackOff, DoublesTheWaitAfterEachFailureUpToFiveMinutes) {
  TileBackOff backOff;
  const platform::TileKey key{4, 3, 2};
  EXPECT_FALSE(backOff.waiting(key, 0.0));
  double now = 0.0;
  for (const double wait : {5.0, 10.0, 20.0, 40.0, 80.0, 160.0, 300.0, 300.0}) {
    backOff.failed(key, now);
    // The wait is half-open: the key is still waiting a millisecond before now + wait and free at
    // now + wait.
    EXPECT_TRUE(backOff.waiting(key, now + wait - 0.001)) << wait;
    EXPECT_FALSE(backOff.waiting(key, now + wait)) << wait;
    EXPECT_FALSE(backOff.waiting({4, 3, 3}, now));
    now += wait;
  }
  backOff.succeeded(key);
  backOff.failed(key, now);
  // After succeeded, one failure waits 5 seconds again, not 600.
  EXPECT_FALSE(backOff.waiting(key, now + 5.0));
}

}  // namespace

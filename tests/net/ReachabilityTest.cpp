#include <optional>

#include <gtest/gtest.h>

#include "platform/net/Reachability.h"

namespace {

class ReachabilityTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::Reachability::setProbe({}); }
};

TEST_F(ReachabilityTest, TheMachineCheckAnswersOnLinux) {
  // Whether this machine has a route out is not ours to know; that it can
  // tell at once is.
  EXPECT_TRUE(platform::Reachability::systemProbe().has_value());
  EXPECT_EQ(platform::Reachability::internetReachable(), platform::Reachability::systemProbe());
}

TEST_F(ReachabilityTest, AProbeReplacesTheMachineCheckUntilCleared) {
  platform::Reachability::setProbe([] { return std::optional<bool>(false); });
  EXPECT_EQ(platform::Reachability::internetReachable(), std::optional<bool>(false));
  platform::Reachability::setProbe([] { return std::optional<bool>(); });
  EXPECT_EQ(platform::Reachability::internetReachable(), std::nullopt);
  platform::Reachability::setProbe({});
  EXPECT_EQ(platform::Reachability::internetReachable(), platform::Reachability::systemProbe());
}

}  // namespace

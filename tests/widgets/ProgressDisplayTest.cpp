#include <gtest/gtest.h>

#include "platform/widgets/ProgressDisplay.h"
#include "tests/support/ManualTime.h"

namespace {

class ProgressDisplayTest : public testing_support::ManualTimeTest {
 protected:
  void SetUp() override {
    ManualTimeTest::SetUp();
    display().dismiss();
  }
  platform::ProgressDisplay& display() { return platform::ProgressDisplay::shared(); }
};

TEST_F(ProgressDisplayTest, ErrorStatusShowsForAShortWhileThenHides) {
  display().showError("No Internet Connection.");
  EXPECT_TRUE(display().showsError());
  EXPECT_EQ(display().status(), "No Internet Connection.");
  advance(platform::ProgressDisplay::kErrorDisplaySeconds - 0.01);
  EXPECT_TRUE(display().isVisible());
  advance(0.01);
  EXPECT_FALSE(display().isVisible());
  EXPECT_EQ(display().status(), "");
  EXPECT_EQ(loop().pendingTimerCount(), 0u);
}

TEST_F(ProgressDisplayTest, ANewStatusReplacesTheShownOneAndRestartsTheWhile) {
  display().showError("first");
  advance(1.5);
  display().showError("second");
  EXPECT_EQ(display().status(), "second");
  advance(1.0);
  EXPECT_TRUE(display().isVisible());  // the first status's time-out no longer hides it
  advance(platform::ProgressDisplay::kErrorDisplaySeconds);
  EXPECT_FALSE(display().isVisible());
  EXPECT_EQ(loop().pendingTimerCount(), 0u);
}

}  // namespace

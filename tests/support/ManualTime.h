#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"

namespace testing_support {

// Puts the main run loop on a fresh manual clock for one test, and clears it
// again afterwards so nothing pending leaks into the next test.
class ManualTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = std::make_shared<platform::ManualClock>();
    platform::RunLoop::main().reset(clock);
  }
  void TearDown() override { platform::RunLoop::main().reset(std::make_shared<platform::ManualClock>()); }

  // Advances time by `seconds`, running everything that falls due.
  void advance(double seconds) { platform::RunLoop::main().advance(seconds); }
  platform::RunLoop& loop() { return platform::RunLoop::main(); }
  double now() const { return clock->now(); }

  std::shared_ptr<platform::ManualClock> clock;
};

}  // namespace testing_support

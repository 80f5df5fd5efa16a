#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"

namespace testing_support {

// Puts the main run loop on the real clock for tests whose work arrives from
// other threads (HTTP completions posting to the main loop).
class RealTimeLoopTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::RunLoop::main().reset(std::make_shared<platform::SystemClock>()); }
  void TearDown() override { platform::RunLoop::main().reset(std::make_shared<platform::ManualClock>()); }

  // Runs the main loop until `done` holds or `timeoutSeconds` pass; the loop
  // wakes as soon as another thread posts, so nothing waits longer than needed.
  bool runMainLoopUntil(const std::function<bool()>& done, double timeoutSeconds = 10.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      platform::RunLoop::main().runOnce(0.05);
    }
    return true;
  }
};

}  // namespace testing_support

#pragma once

#include <atomic>

namespace app {

// The AR view's debug option for this run: off unless the program was started
// with "--debug-ar". The map screen reads it when it hands its places to the
// AR view (in place of turning debug off there).
class ARDebugOption {
 public:
  static bool enabled() { return flag().load(std::memory_order_relaxed); }
  static void setEnabled(bool enabled) { flag().store(enabled, std::memory_order_relaxed); }

 private:
  static std::atomic<bool>& flag() {
    static std::atomic<bool> value{false};
    return value;
  }
};

}  // namespace app

#pragma once

#include <cstddef>
#include <unordered_map>

#include "platform/maps/TileSource.h"

namespace platform {

// Tiles whose last load failed, and when each may be tried again: 5 s after
// the first failure, doubling with each further one up to 5 minutes. Times
// are monotonic seconds. Not thread-safe: the main loop owns it.
class TileBackOff {
 public:
  static constexpr double kFirstDelay = 5.0;
  static constexpr double kLongestDelay = 300.0;
  // More failing tiles than this forgets those whose wait has passed.
  static constexpr std::size_t kRemembered = 4096;

  void failed(const TileKey& key, double now);
  void succeeded(const TileKey& key) { failures_.erase(key); }
  // True while `key` waits out its back-off.
  bool waiting(const TileKey& key, double now) const;

 private:
  struct Failure {
    int count = 0;
    double retryAt = 0.0;
  };

  std::unordered_map<TileKey, Failure, TileKeyHash> failures_;
};

}  // namespace platform

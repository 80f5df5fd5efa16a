/*
 * Keeps one record per failing tile, with its failure count and retry time; failed raises the
 * delay exponentially, and waiting compares the current time against it.
 */
#include "platform/maps/TileBackOff.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace platform {

void TileBackOff::failed(const TileKey& key, double now) {
  if (failures_.size() >= kRemembered) {
    // Expired waits go first; if the map is still full, an arbitrary entry is dropped.
    std::erase_if(failures_, [now](const auto& entry) { return entry.second.retryAt <= now; });
    if (failures_.size() >= kRemembered) failures_.erase(failures_.begin());
  }
  Failure& failure = failures_[key];
  // The count stops at 32 to bound the exponent: failures give 5, 10, 20, 40, 80, 160 s, then 300.
  failure.count = std::min(failure.count + 1, 32);
  const double delay = std::min(kLongestDelay, kFirstDelay * std::ldexp(1.0, failure.count - 1));
  failure.retryAt = now + delay;
}

bool TileBackOff::waiting(const TileKey& key, double now) const {
  const auto found = failures_.find(key);
  return found != failures_.end() && now < found->second.retryAt;
}

}  // namespace platform

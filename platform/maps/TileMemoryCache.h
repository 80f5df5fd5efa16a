#pragma once

#include <cstddef>
#include <list>
#include <unordered_map>

#include "platform/maps/TileSource.h"

namespace platform {

// Decoded tile pictures, at most `capacityBytes` of pixels; when a new one
// does not fit, the least recently used go first. A picture larger than the
// whole capacity is not kept. Not thread-safe: the main loop owns it.
class TileMemoryCache {
 public:
  explicit TileMemoryCache(std::size_t capacityBytes) : capacityBytes_(capacityBytes) {}

  // The picture, now the most recently used; null when not held.
  ImageRef get(const TileKey& key);
  bool contains(const TileKey& key) const { return entries_.contains(key); }
  // Keeps `image` under `key`, replacing what was there.
  void put(const TileKey& key, ImageRef image);

  std::size_t bytes() const { return bytes_; }
  std::size_t count() const { return entries_.size(); }
  static std::size_t bytesOf(const Image& image);

 private:
  struct Entry {
    TileKey key;
    ImageRef image;
    std::size_t bytes;
  };
  using Order = std::list<Entry>;  // most recently used first

  void remove(Order::iterator entry);

  std::size_t capacityBytes_;
  std::size_t bytes_ = 0;
  Order order_;
  std::unordered_map<TileKey, Order::iterator, TileKeyHash> entries_;
};

}  // namespace platform

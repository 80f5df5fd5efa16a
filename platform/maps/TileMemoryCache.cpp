/*
 * A least-recently-used cache: a list in use order holds each image and its size, and a hash map
 * points each key at its list node. get moves the node to the front, and put evicts from the back
 * until the new image fits.
 */
#include "platform/maps/TileMemoryCache.h"

namespace platform {

std::size_t TileMemoryCache::bytesOf(const Image& image) {
  // Stride times height, so row padding counts toward the capacity.
  return static_cast<std::size_t>(image.stride()) * static_cast<std::size_t>(image.pixelHeight());
}

ImageRef TileMemoryCache::get(const TileKey& key) {
  const auto found = entries_.find(key);
  if (found == entries_.end()) return nullptr;
  // splice moves the node without invalidating the iterator kept in the map.
  order_.splice(order_.begin(), order_, found->second);
  return found->second->image;
}

void TileMemoryCache::put(const TileKey& key, ImageRef image) {
  // The old entry goes first even when the new image is null, so a null image just drops the key.
  if (const auto found = entries_.find(key); found != entries_.end()) remove(found->second);
  if (!image) return;
  const std::size_t size = bytesOf(*image);
  if (size > capacityBytes_) return;
  while (bytes_ + size > capacityBytes_ && !order_.empty()) remove(std::prev(order_.end()));
  order_.push_front({key, std::move(image), size});
  entries_.emplace(key, order_.begin());
  bytes_ += size;
}

void TileMemoryCache::remove(Order::iterator entry) {
  bytes_ -= entry->bytes;
  entries_.erase(entry->key);
  // The list node goes last because the map erase above reads the key from it.
  order_.erase(entry);
}

}  // namespace platform

#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/maps/TileSource.h"

namespace testing_support {

// A tile source held in memory: tiles the test put in are at hand, every
// other one is missing. It records each key asked for and tells its
// listeners when the test delivers a tile.
class FakeTileSource : public platform::TileSource {
 public:
  explicit FakeTileSource(std::string attribution = "") : attribution_(std::move(attribution)) {}

  platform::ImageRef tile(const platform::TileKey& key) override {
    requested.push_back(key);
    auto it = tiles_.find(key);
    return it == tiles_.end() ? nullptr : it->second;
  }

  ListenerId addListener(Listener listener) override {
    listeners_[nextId_] = std::move(listener);
    return nextId_++;
  }
  void removeListener(ListenerId id) override { listeners_.erase(id); }
  std::string attribution() const override { return attribution_; }

  // Puts a tile in without telling anyone.
  void put(const platform::TileKey& key, platform::ImageRef image) { tiles_[key] = std::move(image); }
  // Puts a tile in and tells the listeners, as a finished load does.
  void deliver(const platform::TileKey& key, platform::ImageRef image) {
    put(key, std::move(image));
    auto listeners = listeners_;
    for (auto& [id, listener] : listeners) listener(key);
  }
  std::size_t listenerCount() const { return listeners_.size(); }

  std::vector<platform::TileKey> requested;

 private:
  std::string attribution_;
  std::unordered_map<platform::TileKey, platform::ImageRef, platform::TileKeyHash> tiles_;
  std::map<ListenerId, Listener> listeners_;
  ListenerId nextId_ = 1;
};

}  // namespace testing_support

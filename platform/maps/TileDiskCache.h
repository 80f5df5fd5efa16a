#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/maps/TileSource.h"

namespace platform {

// Tile bodies as the server sent them, one file per tile under
// `root/z/x/y.tile`, each with the time it stops being fresh. Paths are made
// from the key's numbers alone. Writes go to a temporary file that is then
// renamed, so a reader sees a whole entry or none; an entry that is cut short
// or malformed reads as missing. Safe to use from several threads.
class TileDiskCache {
 public:
  struct Entry {
    std::string body;
    double expires = 0.0;  // seconds since 1970; stale from then on
  };

  // Entries larger than `maximumBodyBytes` are neither written nor read.
  explicit TileDiskCache(std::filesystem::path root, std::size_t maximumBodyBytes = 4u * 1024u * 1024u)
      : root_(std::move(root)), maximumBodyBytes_(maximumBodyBytes) {}

  std::optional<Entry> read(const TileKey& key) const;
  // False when the entry could not be written (the old one, if any, stays).
  bool write(const TileKey& key, std::string_view body, double expires) const;

  std::filesystem::path pathFor(const TileKey& key) const;
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
  std::size_t maximumBodyBytes_;
};

}  // namespace platform

#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/maps/TileSource.h"

namespace platform {

// Tile bodies as the server sent them, one file per tile under
// `root/z/x/y.tile`, each with the time it stops being fresh and the
// server's validators (ETag, Last-Modified) for asking again whether it
// changed. Paths are made from the key's numbers alone. Writes go to a
// temporary file that is then renamed, so a reader sees a whole entry or
// none; an entry that is cut short or malformed reads as missing.
//
// A bound folder (the root, or a folder holding it) is bound by bytes, also
// while other caches and programs write to it: its bytes are counted at
// first use and again after every 1/32 of the bound written here, and a
// count that finds less than two of these slices free evicts the least
// recently used `.tile` files anywhere under it (read or written, this
// cache's or another's) until a tenth of the bound is free. Temporary files
// count too; one left by a writer that died (older than five minutes) is
// removed at a count. Nothing else there is counted or removed. Safe to use
// from several threads.
class TileDiskCache {
 public:
  static constexpr std::size_t kDefaultMaximumBytes = 256u * 1024u * 1024u;

  struct Entry {
    std::string body;
    double expires = 0.0;  // seconds since 1970; stale from then on
    double lifetime = 0.0;  // seconds it was fresh for, for a 304 that gives none
    std::string etag;          // empty when the server sent none
    std::string lastModified;  // empty when the server sent none
  };

  // Entries larger than `maximumBodyBytes` are neither written nor read.
  // `boundFolder` must hold `root`; empty, it is `root`.
  explicit TileDiskCache(std::filesystem::path root, std::size_t maximumBodyBytes = 4u * 1024u * 1024u,
                         std::size_t maximumBytes = kDefaultMaximumBytes, std::filesystem::path boundFolder = {});

  // The entry, marked as used now.
  std::optional<Entry> read(const TileKey& key) const;
  // False when the entry could not be written (the old one, if any, stays).
  bool write(const TileKey& key, const Entry& entry) const;
  bool write(const TileKey& key, std::string_view body, double expires) const {
    return write(key, Entry{std::string(body), expires, 0.0, {}, {}});
  }
  // Drops the entry, if any (one whose body turned out to be no picture).
  void remove(const TileKey& key) const;

  std::filesystem::path pathFor(const TileKey& key) const;
  const std::filesystem::path& root() const { return root_; }
  // Bytes the bound folder holds as last counted (the first use counts),
  // with this cache's changes since.
  std::uintmax_t bytes() const;

 private:
  struct Usage;
  // Bytes this process writes between two counts of the folder.
  std::uintmax_t slice() const;
  // Counts the folder anew, evicting what passes the bound; the lock is held.
  void count() const;
  void changed(std::uintmax_t added, std::uintmax_t removed) const;

  std::filesystem::path root_;
  std::filesystem::path boundFolder_;
  std::size_t maximumBodyBytes_;
  std::size_t maximumBytes_;
  std::shared_ptr<Usage> usage_;
};

}  // namespace platform

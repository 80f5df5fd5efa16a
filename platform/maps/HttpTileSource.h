#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Result.h"
#include "platform/maps/TileBackOff.h"
#include "platform/maps/TileMemoryCache.h"
#include "platform/maps/TileSource.h"
#include "platform/maps/TileUrlTemplate.h"
#include "platform/net/HttpSessionConfiguration.h"

namespace platform {

class HttpSession;
class TileDiskCache;
class TileWorkQueue;

// Tiles fetched over HTTP(S) from a tile server named by a URL template, kept
// in a memory cache (LRU by bytes) and, when a folder is given, on disk
// (bound by bytes, LRU) as long as the server's Cache-Control / Expires allow
// ("no-store" tiles stay in memory only). A tile read from disk after its
// expiry is shown at once and asked for again with its validators
// (If-None-Match / If-Modified-Since); a 304 answer keeps the stored tile,
// fresh again. A tile in memory stays until it is evicted. Loads run on
// background threads, at most `concurrentLoads` at a time, newest asks
// first; a tile that cannot be had (server down, error status, a body that
// is no picture) stays null and is asked for again only after a back-off.
// Only a body that decodes is stored; a stored one that no longer decodes is
// dropped and fetched anew.
class HttpTileSource : public TileSource, public std::enable_shared_from_this<HttpTileSource> {
 public:
  static constexpr const char* kErrorDomain = "TileSource";
  static constexpr const char* kUserAgent = "placefinder";
  // Zoom levels served: 0 to this.
  static constexpr int kMaximumZoom = 24;

  struct Options {
    std::size_t memoryBytes = 64u * 1024u * 1024u;
    // Bound of the whole cache folder; the least recently used tiles (of
    // any template) go beyond it.
    std::size_t diskBytes = 256u * 1024u * 1024u;
    int concurrentLoads = 4;
    // Times of expiry and back-off; null reads the main run loop's clock.
    std::shared_ptr<Clock> clock;
    HttpSessionConfiguration session = defaultSessionConfiguration();
  };

  // Tile sessions: the platform's checks, the program named as User-Agent,
  // shorter time-outs than a page load and bodies up to 4 MiB.
  static HttpSessionConfiguration defaultSessionConfiguration();

  // An error (never quoting the template, which may carry a key of the tile
  // server) when `urlTemplate` is not a TileUrlTemplate. Tiles are kept on
  // disk in the template's own folder under `cacheFolder` (tileSourceFolder),
  // with `diskBytes` bounding all of `cacheFolder`; an empty `cacheFolder`
  // keeps them in memory only.
  static Result<std::shared_ptr<HttpTileSource>> make(std::string urlTemplate, std::string attribution,
                                                      std::filesystem::path cacheFolder, Options options);
  static Result<std::shared_ptr<HttpTileSource>> make(std::string urlTemplate, std::string attribution,
                                                      std::filesystem::path cacheFolder) {
    return make(std::move(urlTemplate), std::move(attribution), std::move(cacheFolder), Options{});
  }

  ~HttpTileSource() override;

  ImageRef tile(const TileKey& key) override;
  ListenerId addListener(Listener listener) override;
  void removeListener(ListenerId id) override;
  std::string attribution() const override { return attribution_; }

  // True while `key` waits for or runs a load.
  bool isLoading(const TileKey& key) const { return loading_.contains(key); }
  const TileMemoryCache& memoryCache() const { return memory_; }

  static bool isValid(const TileKey& key);

 private:
  // What background loads share; outlives the source while loads finish.
  struct Shared;
  // Posted to the main loop by a load: a picture to show, and whether the
  // load is over.
  struct Outcome {
    TileKey key;
    int slot = 0;
    ImageRef image;
    bool finished = false;
  };

  HttpTileSource(TileUrlTemplate urlTemplate, std::string attribution, std::filesystem::path cacheFolder,
                 std::filesystem::path sourceFolder, Options options);
  double now() const;
  double monotonic() const;
  void startLoads();
  void load(int slot, const TileKey& key);
  void landed(const Outcome& outcome);
  void tellListeners(const TileKey& key);

  std::string attribution_;
  Options options_;
  std::shared_ptr<Shared> shared_;
  std::unique_ptr<TileWorkQueue> workers_;
  TileMemoryCache memory_;
  TileBackOff backOff_;
  std::unordered_set<TileKey, TileKeyHash> loading_;
  std::deque<TileKey> waiting_;        // newest last
  std::vector<bool> slotBusy_;         // one per session
  std::vector<bool> slotShowedImage_;  // the slot's load has shown a picture
  std::map<ListenerId, Listener> listeners_;
  ListenerId nextListenerId_ = 1;
};

}  // namespace platform

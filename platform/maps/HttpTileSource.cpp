#include "platform/maps/HttpTileSource.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <span>

#include "platform/core/RunLoop.h"
#include "platform/maps/TileCacheFolder.h"
#include "platform/maps/TileDiskCache.h"
#include "platform/maps/TileWorkQueue.h"
#include "platform/net/CachePolicy.h"
#include "platform/net/HttpSession.h"

namespace platform {

namespace {

// Asks beyond this many forget the oldest; a map view asks again for what it
// still shows.
constexpr std::size_t kMaximumWaiting = 256;
constexpr int kWorkerThreads = 2;

// Tiles are 256 or 512 pixels a side; anything far larger is no tile and
// would crowd every other tile out of the memory cache.
constexpr int kLargestTileSide = 1024;

// The header is read first: a larger picture is refused before any pixel
// of it is decoded.
ImageRef decoded(const std::string& body) {
  ImageDecodeOptions options;
  options.maximumSide = kLargestTileSide;
  options.maximumPixels = static_cast<std::size_t>(kLargestTileSide) * kLargestTileSide;
  try {
    return Image::fromBytes(std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()), options);
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace

struct HttpTileSource::Shared {
  TileUrlTemplate urlTemplate;
  std::optional<TileDiskCache> disk;
  std::vector<std::shared_ptr<HttpSession>> sessions;  // one per slot
};

HttpSessionConfiguration HttpTileSource::defaultSessionConfiguration() {
  HttpSessionConfiguration configuration;
  configuration.timeoutIntervalForRequest = 15.0;
  configuration.timeoutIntervalForResource = 60.0;
  configuration.maximumBodyBytes = 4u * 1024u * 1024u;
  configuration.userAgent = kUserAgent;
  return configuration;
}

Result<std::shared_ptr<HttpTileSource>> HttpTileSource::make(std::string urlTemplate, std::string attribution,
                                                             std::filesystem::path cacheFolder, Options options) {
  auto parsed = TileUrlTemplate::parse(urlTemplate);
  if (!parsed) {
    return Error{kErrorDomain,
                 1,
                 {{Error::kDescriptionKey,
                   "The tile URL template must be an https URL (http only for this machine) with {z}, {x} and {y}."}}};
  }
  std::filesystem::path sourceFolder;
  if (!cacheFolder.empty()) sourceFolder = tileSourceFolder(cacheFolder, *parsed, urlTemplate);
  return std::shared_ptr<HttpTileSource>(new HttpTileSource(std::move(*parsed), std::move(attribution),
                                                            std::move(cacheFolder), std::move(sourceFolder),
                                                            std::move(options)));
}

HttpTileSource::HttpTileSource(TileUrlTemplate urlTemplate, std::string attribution, std::filesystem::path cacheFolder,
                               std::filesystem::path sourceFolder, Options options)
    : attribution_(std::move(attribution)),
      options_(std::move(options)),
      shared_(std::make_shared<Shared>(Shared{std::move(urlTemplate), std::nullopt, {}})),
      workers_(std::make_unique<TileWorkQueue>(kWorkerThreads)),
      memory_(options_.memoryBytes) {
  options_.concurrentLoads = std::max(1, options_.concurrentLoads);
  // The bound holds for the whole cache folder: the tiles of every template
  // used before (and of older layouts) are counted and evicted with these.
  if (!cacheFolder.empty()) {
    shared_->disk.emplace(std::move(sourceFolder), options_.session.maximumBodyBytes, options_.diskBytes,
                          std::move(cacheFolder));
  }
  for (int i = 0; i < options_.concurrentLoads; ++i) shared_->sessions.push_back(HttpSession::make(options_.session));
  slotBusy_.assign(static_cast<std::size_t>(options_.concurrentLoads), false);
  slotShowedImage_.assign(slotBusy_.size(), false);
}

HttpTileSource::~HttpTileSource() = default;

bool HttpTileSource::isValid(const TileKey& key) {
  if (key.z < 0 || key.z > kMaximumZoom) return false;
  const long long side = 1LL << key.z;
  return key.x >= 0 && key.y >= 0 && key.x < side && key.y < side;
}

double HttpTileSource::now() const {
  return options_.clock ? options_.clock->now() : RunLoop::main().now();
}

double HttpTileSource::monotonic() const {
  return options_.clock ? options_.clock->monotonic() : RunLoop::main().clock().monotonic();
}

ImageRef HttpTileSource::tile(const TileKey& key) {
  if (auto image = memory_.get(key)) return image;
  if (!isValid(key) || loading_.contains(key) || backOff_.waiting(key, monotonic())) return nullptr;
  loading_.insert(key);
  waiting_.push_back(key);
  if (waiting_.size() > kMaximumWaiting) {
    loading_.erase(waiting_.front());
    waiting_.pop_front();
  }
  startLoads();
  return nullptr;
}

HttpTileSource::ListenerId HttpTileSource::addListener(Listener listener) {
  const ListenerId id = nextListenerId_++;
  listeners_.emplace(id, std::move(listener));
  return id;
}

void HttpTileSource::removeListener(ListenerId id) {
  listeners_.erase(id);
}

void HttpTileSource::startLoads() {
  for (std::size_t slot = 0; slot < slotBusy_.size() && !waiting_.empty(); ++slot) {
    if (slotBusy_[slot]) continue;
    const TileKey key = waiting_.back();
    waiting_.pop_back();
    slotBusy_[slot] = true;
    slotShowedImage_[slot] = false;
    load(static_cast<int>(slot), key);
  }
}

// The disk first (on a worker), then the network when the disk has no
// fresh picture. Every path ends in exactly one finished outcome.
void HttpTileSource::load(int slot, const TileKey& key) {
  const double requestTime = now();
  std::weak_ptr<HttpTileSource> weakSelf = weak_from_this();
  auto report = [weakSelf](Outcome outcome) {
    RunLoop::main().post([weakSelf, outcome = std::move(outcome)] {
      if (auto self = weakSelf.lock()) self->landed(outcome);
    });
  };
  // `stored`: the disk's stale entry, whose validators make the request
  // conditional; a 304 answer makes it fresh again without a new body.
  auto fetch = [shared = shared_, slot, key, requestTime, report](std::optional<TileDiskCache::Entry> stored) {
    HttpSession::Headers headers;
    if (stored && !stored->etag.empty()) headers.emplace_back("If-None-Match", stored->etag);
    if (stored && !stored->lastModified.empty()) headers.emplace_back("If-Modified-Since", stored->lastModified);
    shared->sessions[static_cast<std::size_t>(slot)]->get(
        shared->urlTemplate.url(key), std::move(headers),
        [shared, slot, key, requestTime, report, stored = std::move(stored)](
            std::optional<std::string> body, std::optional<HttpResponse> response, std::optional<Error>) {
          if (response && response->statusCode == 304 && stored) {
            // A 304 without a lifetime of its own renews the stored one.
            const bool saysLifetime = response->header("cache-control") || response->header("expires");
            const CachePolicy policy = CachePolicy::of(*response, requestTime);
            TileDiskCache::Entry renewed = *stored;
            renewed.lifetime = saysLifetime ? policy.freshSeconds : stored->lifetime;
            renewed.expires = requestTime + renewed.lifetime;
            if (auto etag = response->header("etag")) renewed.etag = *etag;
            if (auto modified = response->header("last-modified")) renewed.lastModified = *modified;
            if (policy.storable) shared->disk->write(key, renewed);
            report({key, slot, nullptr, true});  // the stored picture already shows
            return;
          }
          ImageRef image;
          if (body && response && response->statusCode == 200) image = decoded(*body);
          if (image && shared->disk) {
            const CachePolicy policy = CachePolicy::of(*response, requestTime);
            if (policy.storable) {
              shared->disk->write(key, TileDiskCache::Entry{std::move(*body), requestTime + policy.freshSeconds,
                                                            policy.freshSeconds, response->header("etag").value_or(""),
                                                            response->header("last-modified").value_or("")});
            }
          }
          report({key, slot, std::move(image), true});
        });
  };
  // Without a disk the request is queued here, so that it counts as in
  // flight (HttpSession::waitUntilIdle) from the moment the tile is asked for.
  if (!shared_->disk) {
    fetch(std::nullopt);
    return;
  }
  const bool queued = workers_->post([shared = shared_, key, slot, requestTime, report, fetch] {
    if (auto entry = shared->disk->read(key)) {
      if (auto image = decoded(entry->body)) {
        const bool fresh = requestTime < entry->expires;
        report({key, slot, std::move(image), fresh});
        if (fresh) return;
        fetch(std::move(entry));
        return;
      }
      // Stored before the decoder refused it (or damaged since): kept, it
      // would cost a failed decode in every session and hide the server's tile.
      shared->disk->remove(key);
    }
    fetch(std::nullopt);
  });
  // No thread for the disk (the system is out of them): the server alone.
  if (!queued) fetch(std::nullopt);
}

void HttpTileSource::landed(const Outcome& outcome) {
  const auto slot = static_cast<std::size_t>(outcome.slot);
  if (outcome.image) {
    slotShowedImage_[slot] = true;
    memory_.put(outcome.key, outcome.image);
    backOff_.succeeded(outcome.key);
    tellListeners(outcome.key);
  }
  if (!outcome.finished) return;
  if (!slotShowedImage_[slot]) backOff_.failed(outcome.key, monotonic());
  slotBusy_[slot] = false;
  loading_.erase(outcome.key);
  startLoads();
}

void HttpTileSource::tellListeners(const TileKey& key) {
  // A listener may add or remove listeners while it is told.
  const auto listeners = listeners_;
  for (const auto& [id, listener] : listeners) {
    if (listeners_.contains(id)) listener(key);
  }
}

}  // namespace platform

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/net/HttpSessionConfiguration.h"
#include "platform/net/Url.h"
#include "platform/ui/Image.h"

namespace platform {

// Fetches pictures over HTTP(S) for image views. Main loop only.
//
// Each URL has at most one fetch at a time, shared by everyone who asks for
// it while it runs, whatever size each shows it at; it runs on its own
// session's background thread, where the body is decoded as well (once for
// each size still asked for), so the main loop only hands the finished
// pictures over. A few fetches run at once and the rest wait their turn, first asked
// first fetched, and a body may be no larger than a photo is: the memory the
// bodies take stays bounded however many pictures are asked for. A waiting
// fetch that nobody wants any more (every request for it cancelled) is
// dropped unsent. Pictures are kept in a memory cache bounded by their pixel bytes,
// least recently used first out. A failed fetch, a status other than 200 or
// a body that is not a picture ends the request without a word: URLs may
// carry secrets, so they never reach a log line or an error text.
class RemoteImageLoader {
 public:
  using Completion = std::function<void(const ImageRef& image)>;
  using RequestId = std::uint64_t;

  // The platform's session settings with a body limit that fits a photo: a
  // 4096 x 4096 JPEG of good quality stays well below 16 MiB.
  static HttpSessionConfiguration photoSessions() {
    HttpSessionConfiguration configuration;
    configuration.maximumBodyBytes = 16u * 1024u * 1024u;
    return configuration;
  }

  struct Configuration {
    // Pixel bytes of cached pictures; a picture larger than this is handed over but not kept.
    std::size_t cacheBytes = 32u * 1024u * 1024u;
    // Pixels one picture may have when decoded.
    std::size_t pixelBudget = kDefaultImagePixelBudget;
    // Fetches running at once, each holding at most one body.
    std::size_t concurrentFetches = 4;
    HttpSessionConfiguration http = photoSessions();
  };

  // The loader image views use.
  static RemoteImageLoader& shared();

  explicit RemoteImageLoader(Configuration configuration);
  RemoteImageLoader() : RemoteImageLoader(Configuration{}) {}
  ~RemoteImageLoader();
  RemoteImageLoader(const RemoteImageLoader&) = delete;
  RemoteImageLoader& operator=(const RemoteImageLoader&) = delete;

  // The size in pixels a picture is shown at; 0 (as `{}` gives) for its natural size.
  struct Fit {
    int width;
    int height;
    friend bool operator==(const Fit&, const Fit&) = default;
  };

  // Asks for the picture at `url`; returns at once. `completion` runs later on
  // the main loop with the picture, never from inside this call, and never
  // when the picture cannot be had or the request was cancelled first. The
  // picture is decoded toward `fit` within Image's pixel budget; one that
  // is larger, or that memory cannot be found for, cannot be had.
  RequestId load(const Url& url, Completion completion, Fit fit = {});
  // Drops a request: its completion will not run. Unknown ids are ignored.
  void cancel(RequestId id);

  // Pixel bytes held by the cache now.
  std::size_t cachedBytes() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace platform

#include "platform/net/RemoteImageLoader.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <mutex>
#include <new>
#include <optional>
#include <semaphore>
#include <span>
#include <string>
#include <utility>

#include "platform/core/RunLoop.h"
#include "platform/net/HttpSession.h"

namespace platform {

namespace {

std::size_t pixelBytes(const Image& image) {
  return static_cast<std::size_t>(image.stride()) * static_cast<std::size_t>(image.pixelHeight());
}

// Decodes at most this many pictures at once: thirty labels whose photos
// arrive together each decode on their own fetch thread, and each decode
// may briefly hold a full picture of the budget before it is resampled.
constexpr std::ptrdiff_t kConcurrentDecodes = 2;

ImageRef decodeFew(const std::string& body, const ImageDecodeOptions& options) {
  static std::counting_semaphore<kConcurrentDecodes> turns(kConcurrentDecodes);
  turns.acquire();
  ImageRef image;
  try {
    image = Image::fromBytes(std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()), options);
  } catch (const std::exception&) {
    image = nullptr;  // a picture memory cannot be found for is a failed one
  }
  turns.release();
  return image;
}

// The sizes the requests sharing one fetch want the picture at, read by the
// fetch's thread once the body has arrived.
struct WantedFits {
  std::mutex mutex;
  std::vector<RemoteImageLoader::Fit> fits;  // each once
};

// A fetch's pictures, one for each size decoded (null for a body that is not
// a picture at that size); none when the fetch failed.
using Pictures = std::optional<std::vector<std::pair<RemoteImageLoader::Fit, ImageRef>>>;

// The body decoded once for each size wanted now.
Pictures decodeForEach(const std::string& body, WantedFits& wanted, std::size_t pixelBudget) {
  std::vector<RemoteImageLoader::Fit> fits;
  {
    std::lock_guard lock(wanted.mutex);
    fits = wanted.fits;
  }
  Pictures pictures{std::in_place};
  for (const auto& fit : fits) {
    ImageDecodeOptions options;
    options.maximumPixels = pixelBudget;
    options.fitWidth = fit.width;
    options.fitHeight = fit.height;
    pictures->emplace_back(fit, decodeFew(body, options));
  }
  return pictures;
}

std::string cacheKey(const std::string& url, RemoteImageLoader::Fit fit) {
  // The same picture decoded for another size is another entry.
  return url + " " + std::to_string(fit.width) + "x" + std::to_string(fit.height);
}

}  // namespace

// Everything here is touched on the main loop only; fetch threads reach it
// through a task posted there, holding it weakly.
struct RemoteImageLoader::State : std::enable_shared_from_this<State> {
  Configuration configuration;
  RequestId nextId = 1;
  struct Request {
    Completion completion;
    std::string url;
    Fit fit;
  };
  // Requests that have not been answered or cancelled.
  std::unordered_map<RequestId, Request> waiting;

  struct Fetch {
    Url url;
    std::vector<RequestId> ids;
    std::shared_ptr<WantedFits> wanted = std::make_shared<WantedFits>();
  };
  // Each running or waiting fetch with the requests sharing it, by URL text.
  std::unordered_map<std::string, Fetch> fetching;
  // URL texts of fetches waiting for a turn, first asked first.
  std::deque<std::string> queued;
  std::size_t running = 0;

  // A running fetch's turn. It ends when the fetch's answer has been handed
  // over, or else when the last task holding it is destroyed (a main loop
  // reset drops tasks unrun): then the fetch counts as failed, so that no
  // turn is ever lost and later requests for its URL fetch it anew. Either
  // way the next waiting fetch starts. Main loop only.
  class Turn {
   public:
    Turn(std::weak_ptr<State> state, std::string key) : state_(std::move(state)), key_(std::move(key)) {}
    ~Turn() {
      try {
        if (auto state = state_.lock()) {
          end();
          state->finish(key_, std::nullopt);
        }
      } catch (const std::bad_alloc&) {
        // The next fetch starts with the next request instead.
      }
    }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    void end() {
      auto state = state_.lock();
      state_.reset();
      if (!state) return;
      --state->running;
      state->startQueued();
    }

   private:
    std::weak_ptr<State> state_;
    std::string key_;
  };

  bool isWanted(const Fetch& fetch) const {
    return std::any_of(fetch.ids.begin(), fetch.ids.end(), [&](RequestId id) { return waiting.contains(id); });
  }

  // Starts waiting fetches while turns are free.
  void startQueued() {
    while (running < std::max<std::size_t>(configuration.concurrentFetches, 1) && !queued.empty()) {
      std::string key = std::move(queued.front());
      queued.pop_front();
      auto found = fetching.find(key);
      if (found == fetching.end()) continue;
      if (!isWanted(found->second)) {
        fetching.erase(found);
        continue;
      }
      const Url url = found->second.url;
      std::shared_ptr<WantedFits> wanted = found->second.wanted;
      auto turn = std::make_shared<Turn>(weak_from_this(), key);
      ++running;
      start(url, std::move(key), std::move(wanted), std::move(turn));
    }
  }

  void start(const Url& url, std::string key, std::shared_ptr<WantedFits> wanted, std::shared_ptr<Turn> turn) {
    std::weak_ptr<State> weakState = weak_from_this();
    HttpSession::make(configuration.http)
        ->get(url, [weakState, key = std::move(key), wanted = std::move(wanted), budget = configuration.pixelBudget,
                    turn](std::optional<std::string> body, std::optional<HttpResponse> response, std::optional<Error>) {
          Pictures pictures;
          if (body && response && response->statusCode == 200) pictures = decodeForEach(*body, *wanted, budget);
          body.reset();
          RunLoop::main().post([weakState, key, pictures = std::move(pictures), turn] {
            turn->end();
            if (auto state = weakState.lock()) state->finish(key, pictures);
          });
        });
  }

  // Adds `fit` to what the fetch decodes for.
  static void want(Fetch& fetch, Fit fit) {
    std::lock_guard lock(fetch.wanted->mutex);
    if (std::find(fetch.wanted->fits.begin(), fetch.wanted->fits.end(), fit) == fetch.wanted->fits.end()) {
      fetch.wanted->fits.push_back(fit);
    }
  }

  // Most recently used first.
  std::list<std::pair<std::string, ImageRef>> recent;
  std::unordered_map<std::string, std::list<std::pair<std::string, ImageRef>>::iterator> cached;
  std::size_t bytes = 0;

  ImageRef lookUp(const std::string& key) {
    auto found = cached.find(key);
    if (found == cached.end()) return nullptr;
    recent.splice(recent.begin(), recent, found->second);
    return found->second->second;
  }

  void keep(const std::string& key, const ImageRef& image) {
    const std::size_t size = pixelBytes(*image);
    if (size > configuration.cacheBytes || cached.contains(key)) return;
    recent.emplace_front(key, image);
    cached[key] = recent.begin();
    bytes += size;
    while (bytes > configuration.cacheBytes) {
      bytes -= pixelBytes(*recent.back().second);
      cached.erase(recent.back().first);
      recent.pop_back();
    }
  }

  void deliver(RequestId id, const ImageRef& image) {
    auto found = waiting.find(id);
    if (found == waiting.end()) return;
    Completion completion = std::move(found->second.completion);
    waiting.erase(found);
    completion(image);
  }

  void finish(const std::string& key, const Pictures& pictures) {
    auto found = fetching.find(key);
    if (found == fetching.end()) return;
    Fetch done = std::move(found->second);
    fetching.erase(found);
    if (!pictures) {
      for (RequestId id : done.ids) waiting.erase(id);
      return;
    }
    auto pictureFor = [&](Fit fit) {
      return std::find_if(pictures->begin(), pictures->end(),
                          [&](const auto& picture) { return picture.first == fit; });
    };
    // Requests that came for a size after the body had been decoded fetch it again.
    Fetch again{done.url, {}};
    for (RequestId id : done.ids) {
      auto request = waiting.find(id);
      if (request != waiting.end() && pictureFor(request->second.fit) == pictures->end()) {
        again.ids.push_back(id);
        want(again, request->second.fit);
      }
    }
    if (!again.ids.empty()) {
      fetching.emplace(key, std::move(again));
      queued.push_back(key);
      startQueued();
    }
    for (const auto& [fit, image] : *pictures) {
      if (image) keep(cacheKey(key, fit), image);
    }
    for (RequestId id : done.ids) {
      auto request = waiting.find(id);
      if (request == waiting.end()) continue;
      auto picture = pictureFor(request->second.fit);
      if (picture == pictures->end()) continue;
      if (picture->second) {
        deliver(id, picture->second);
      } else {
        waiting.erase(request);
      }
    }
  }
};

RemoteImageLoader& RemoteImageLoader::shared() {
  static RemoteImageLoader loader;
  return loader;
}

RemoteImageLoader::RemoteImageLoader(Configuration configuration) : state_(std::make_shared<State>()) {
  state_->configuration = configuration;
}

RemoteImageLoader::~RemoteImageLoader() = default;

RemoteImageLoader::RequestId RemoteImageLoader::load(const Url& url, Completion completion, Fit fit) {
  const RequestId id = state_->nextId++;
  std::string key = url.text();
  state_->waiting.emplace(id, State::Request{std::move(completion), key, fit});

  if (ImageRef image = state_->lookUp(cacheKey(key, fit))) {
    RunLoop::main().post([weakState = std::weak_ptr<State>(state_), id, image] {
      if (auto state = weakState.lock()) state->deliver(id, image);
    });
    return id;
  }

  auto sharing = state_->fetching.find(key);
  const bool isNew = sharing == state_->fetching.end();
  if (isNew) sharing = state_->fetching.emplace(key, State::Fetch{url, {}}).first;
  sharing->second.ids.push_back(id);
  State::want(sharing->second, fit);
  if (!isNew) return id;
  state_->queued.push_back(std::move(key));
  state_->startQueued();
  return id;
}

void RemoteImageLoader::cancel(RequestId id) {
  auto request = state_->waiting.find(id);
  if (request == state_->waiting.end()) return;
  const Fit fit = request->second.fit;
  auto fetch = state_->fetching.find(request->second.url);
  state_->waiting.erase(request);
  if (fetch == state_->fetching.end()) return;
  // A size nobody waits for any more is not decoded.
  std::vector<RequestId>& ids = fetch->second.ids;
  std::erase(ids, id);
  const bool stillWanted = std::any_of(ids.begin(), ids.end(), [&](RequestId other) {
    auto found = state_->waiting.find(other);
    return found != state_->waiting.end() && found->second.fit == fit;
  });
  if (stillWanted) return;
  WantedFits& wanted = *fetch->second.wanted;
  std::lock_guard lock(wanted.mutex);
  std::erase(wanted.fits, fit);
}

std::size_t RemoteImageLoader::cachedBytes() const {
  return state_->bytes;
}

}  // namespace platform

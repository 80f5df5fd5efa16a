#include "platform/net/RemoteImageLoader.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <new>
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

ImageRef decodeFew(const std::string& body, const Image::DecodeOptions& options) {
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

}  // namespace

// Everything here is touched on the main loop only; fetch threads reach it
// through a task posted there, holding it weakly.
struct RemoteImageLoader::State : std::enable_shared_from_this<State> {
  Configuration configuration;
  RequestId nextId = 1;
  // Completions of requests that have not been answered or cancelled.
  std::unordered_map<RequestId, Completion> waiting;
  // Requests sharing each running or waiting fetch, by URL text.
  std::unordered_map<std::string, std::vector<RequestId>> fetching;

  struct Fetch {
    Url url;
    std::string key;
    Image::DecodeOptions options;
  };
  // Fetches waiting for a turn, first asked first.
  std::deque<Fetch> queued;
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
          state->finish(key_, nullptr);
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

  bool isWanted(const std::string& key) const {
    auto found = fetching.find(key);
    if (found == fetching.end()) return false;
    return std::any_of(found->second.begin(), found->second.end(), [&](RequestId id) { return waiting.contains(id); });
  }

  // Starts waiting fetches while turns are free.
  void startQueued() {
    while (running < std::max<std::size_t>(configuration.concurrentFetches, 1) && !queued.empty()) {
      Fetch fetch = std::move(queued.front());
      queued.pop_front();
      if (!isWanted(fetch.key)) {
        fetching.erase(fetch.key);
        continue;
      }
      auto turn = std::make_shared<Turn>(weak_from_this(), fetch.key);
      ++running;
      start(std::move(fetch), std::move(turn));
    }
  }

  void start(Fetch fetch, std::shared_ptr<Turn> turn) {
    std::weak_ptr<State> weakState = weak_from_this();
    HttpSession::make(configuration.http)
        ->get(fetch.url,
              [weakState, key = fetch.key, options = fetch.options, turn](
                  std::optional<std::string> body, std::optional<HttpResponse> response, std::optional<Error>) {
                ImageRef image;
                if (body && response && response->statusCode == 200) image = decodeFew(*body, options);
                body.reset();
                RunLoop::main().post([weakState, key, image, turn] {
                  turn->end();
                  if (auto state = weakState.lock()) state->finish(key, image);
                });
              });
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
    Completion completion = std::move(found->second);
    waiting.erase(found);
    completion(image);
  }

  void finish(const std::string& key, const ImageRef& image) {
    auto found = fetching.find(key);
    if (found == fetching.end()) return;
    const std::vector<RequestId> ids = std::move(found->second);
    fetching.erase(found);
    if (!image) {
      for (RequestId id : ids) waiting.erase(id);
      return;
    }
    keep(key, image);
    for (RequestId id : ids) deliver(id, image);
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
  state_->waiting.emplace(id, std::move(completion));
  // The same picture decoded for another size is another entry.
  const std::string key = url.text() + " " + std::to_string(fit.width) + "x" + std::to_string(fit.height);
  Image::DecodeOptions options;
  options.maximumPixels = state_->configuration.pixelBudget;
  options.fitWidth = fit.width;
  options.fitHeight = fit.height;

  if (ImageRef image = state_->lookUp(key)) {
    RunLoop::main().post([weakState = std::weak_ptr<State>(state_), id, image] {
      if (auto state = weakState.lock()) state->deliver(id, image);
    });
    return id;
  }

  auto [sharing, isNew] = state_->fetching.try_emplace(key);
  sharing->second.push_back(id);
  if (!isNew) return id;
  state_->queued.push_back({url, key, options});
  state_->startQueued();
  return id;
}

void RemoteImageLoader::cancel(RequestId id) {
  state_->waiting.erase(id);
}

std::size_t RemoteImageLoader::cachedBytes() const {
  return state_->bytes;
}

}  // namespace platform

#include "platform/net/HttpSession.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/core/Console.h"
#include "platform/core/ResourceShortage.h"
#include "platform/core/RunLoop.h"
#include "platform/net/ResponseHeaders.h"
#include "platform/net/UrlParts.h"

namespace platform {

namespace {

void initialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Requests of all sessions that have not finished their completion yet, and
// session threads that have not finished their last step.
struct InFlight {
  std::mutex mutex;
  std::condition_variable idle;
  std::size_t count = 0;
};

// Never destroyed: a detached session thread may still signal it while the
// program exits.
InFlight& inFlight() {
  static auto* state = new InFlight;
  return *state;
}

void requestStarted() {
  std::lock_guard lock(inFlight().mutex);
  ++inFlight().count;
}

// Signalled under the lock, so a waiter cannot return, and its caller go on
// to tear things down, while the signal is still being sent.
void requestFinished() {
  auto& state = inFlight();
  std::lock_guard lock(state.mutex);
  if (--state.count == 0) state.idle.notify_all();
}

// A body of unannounced length that grows past this takes room for the
// limit at once: growing by doubling copies it again and again, and the
// allocator keeps every abandoned copy's pages in the thread's arena (four
// photos streaming 16 MiB each held 250 MiB that way, against 100 MiB now).
// Room not written to costs address space only.
constexpr std::size_t kLargeBodyBytes = 1024u * 1024u;

struct Transfer {
  CURL* easy = nullptr;
  std::string body;
  std::size_t limit = 0;
  bool overLimit = false;
  bool outOfMemory = false;
};

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* userData) {
  auto* transfer = static_cast<Transfer*>(userData);
  const std::size_t bytes = size * count;
  if (transfer->body.size() + bytes > transfer->limit) {
    transfer->overLimit = true;
    return 0;  // makes curl stop with a write error
  }
  try {
    if (transfer->body.empty()) {
      // A body whose length is announced takes its memory in one piece,
      // not twice over while it grows.
      curl_off_t length = -1;
      curl_easy_getinfo(transfer->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
      if (length > 0 && static_cast<std::size_t>(length) <= transfer->limit) {
        transfer->body.reserve(static_cast<std::size_t>(length));
      }
    }
    const std::size_t needed = transfer->body.size() + bytes;
    if (needed > transfer->body.capacity() && needed > kLargeBodyBytes) {
      transfer->body.reserve(transfer->limit);
    }
    transfer->body.append(data, bytes);
  } catch (const std::bad_alloc&) {
    transfer->outOfMemory = true;
    return 0;  // no exception may cross curl's C frames
  }
  return bytes;
}

constexpr const char* kNoMemorySentence = "There is not enough memory for the request.";

// One line on the console about a request that ran out of resources; never
// the URL, which may carry a key. Without memory even for that, nothing.
void sayWhy(std::string_view what, std::string_view why) noexcept {
  try {
    Console::line(std::string("A request failed: ") + std::string(what) + " (" + std::string(why) + ").");
  } catch (...) {
  }
}

// The platform's sentence for a failure; curl's own detail goes beside it.
std::string failureSentence(CURLcode code, const Transfer& transfer) {
  if (transfer.overLimit) return "The resource exceeds the maximum size.";
  if (transfer.outOfMemory) return kNoMemorySentence;
  switch (code) {
    case CURLE_FILESIZE_EXCEEDED:
      return "The resource exceeds the maximum size.";
    case CURLE_OUT_OF_MEMORY:
      return kNoMemorySentence;
    case CURLE_COULDNT_CONNECT:
      return "Could not connect to the server.";
    case CURLE_COULDNT_RESOLVE_HOST:
      return "A server with the specified hostname could not be found.";
    case CURLE_OPERATION_TIMEDOUT:
      return "The request timed out.";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
      return "An SSL error has occurred and a secure connection to the server cannot be made.";
    case CURLE_TOO_MANY_REDIRECTS:
      return "Too many HTTP redirects.";
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
      return "The network connection was lost.";
    case CURLE_UNSUPPORTED_PROTOCOL:
      return "unsupported URL";
    default:
      return "An unknown error occurred.";
  }
}

long seconds(double value) {
  return value < 1.0 ? 1L : static_cast<long>(value);
}

// Milliseconds, at least one, at most thirty days (beyond that a time-out is
// as good as none, and the count stays within a long).
long milliseconds(double seconds) {
  constexpr double kMost = 30.0 * 24.0 * 3600.0 * 1000.0;
  const double value = seconds * 1000.0;
  return !(value >= 1.0) ? 1L : value >= kMost ? static_cast<long>(kMost) : static_cast<long>(value);
}

struct EasyFree {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

}  // namespace

std::shared_ptr<HttpSession> HttpSession::make(HttpSessionConfiguration configuration) {
  initialiseCurlOnce();
  return std::shared_ptr<HttpSession>(new HttpSession(configuration));
}

HttpSession::~HttpSession() {
  if (!worker_.joinable()) return;
  // The last owner may be the worker itself, finishing its final request.
  if (worker_.get_id() == std::this_thread::get_id()) {
    worker_.detach();
  } else {
    worker_.join();
  }
}

bool HttpSession::waitUntilIdle(double timeoutSeconds) {
  auto& state = inFlight();
  std::unique_lock lock(state.mutex);
  return state.idle.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [&] { return state.count == 0; });
}

void HttpSession::get(const Url& url, Completion completion) {
  get(url, {}, std::move(completion));
}

void HttpSession::get(const Url& url, Headers headers, Completion completion) {
  std::deque<Request> unstarted;
  // Copied without taking memory: there may be none left.
  char why[128] = "out of memory";
  requestStarted();
  {
    std::lock_guard lock(mutex_);
    try {
      pending_.push_back({url, std::move(headers), std::make_shared<Completion>(std::move(completion))});
    } catch (...) {
      requestFinished();
      throw;
    }
    if (workerRunning_) return;
    // A worker that ran out of requests has stopped, or is about to.
    if (worker_.joinable()) worker_.join();
    requestStarted();  // the thread counts until its very last step
    try {
      std::function<void()> body = [this, self = shared_from_this()]() mutable { runRequests(std::move(self)); };
      worker_ =
          configuration_.threadStarter ? configuration_.threadStarter(std::move(body)) : std::thread(std::move(body));
      workerRunning_ = true;
      return;
    } catch (const std::system_error& error) {
      std::strncpy(why, error.what(), sizeof why - 1);
    } catch (const std::bad_alloc&) {
    }
    requestFinished();
    // Nothing runs what waits here: it all fails.
    unstarted.swap(pending_);
  }
  sayWhy("its thread could not be started", why);
  failUnstarted(std::move(unstarted), why);
}

void HttpSession::failUnstarted(std::deque<Request> requests, std::string_view why) {
  // Each fails on the main loop, as an answer handed there would arrive, and
  // counts as ended once it is on its way, as an answer does once its
  // completion has handed it over: whoever waits for idle (main thread
  // included) then runs the main loop to see it.
  std::size_t unfinished = requests.size();
  try {
    for (auto& request : requests) {
      Error error{kHttpErrorDomain,
                  CURLE_FAILED_INIT,
                  {{Error::kDescriptionKey, "There are not enough resources to run the request."},
                   {"detail", std::string(why)},
                   {"url", request.url.text()}}};
      auto failure = std::make_shared<std::pair<Request, Error>>(std::move(request), std::move(error));
      RunLoop::main().post([failure] { (*failure->first.completion)(std::nullopt, std::nullopt, failure->second); });
      --unfinished;
      requestFinished();
    }
  } catch (...) {
    for (; unfinished > 0; --unfinished) requestFinished();
    throw;
  }
}

void HttpSession::complete(Request request, Outcome outcome) {
  std::shared_ptr<Completion> held = std::move(request.completion);
  try {
    (*held)(std::move(outcome.body), std::move(outcome.response), std::move(outcome.error));
  } catch (const std::bad_alloc&) {
    sayWhy("its completion ran out of memory", "dropped");
  } catch (const std::system_error& error) {
    if (!isResourceShortage(error)) throw;
    sayWhy("its completion ran out of resources", error.what());
  }
  // What the completion holds (a screen, say) must not die on this thread:
  // its last reference goes to the main loop, where views live. Without
  // memory for that task it is kept for good, which takes far less.
  try {
    RunLoop::main().post([held] {});
  } catch (const std::bad_alloc&) {
    static_cast<void>(new (std::nothrow) std::shared_ptr<Completion>(std::move(held)));
  }
  requestFinished();
}

namespace {

// Whether a redirect from `from` may be followed to `to`; the refusal's
// sentence otherwise. Once on https a request never goes back into the clear,
// and plain http (which only ever starts on this machine) never leaves its
// origin: the URL may carry the key, and a peer must not make the program
// knock at any other port of the machine.
std::optional<std::string> redirectRefusal(const std::string& from, const std::string& to) {
  const auto source = UrlParts::of(from);
  const auto target = UrlParts::of(to);
  if (target && target->scheme != "http" && target->scheme != "https") {
    return "A redirect led to a URL that is neither http nor https.";
  }
  if (!source || !target || !Url::parse(to)) {
    return "A redirect led to a malformed URL (characters a URL may not hold, such as spaces or control "
           "characters, or no host).";
  }
  if (target->scheme == "https") return std::nullopt;
  if (source->scheme == "https") return "A redirect from https to plain http was refused.";
  if (!target->sameOrigin(*source)) return "A redirect over plain http to another host or port was refused.";
  return std::nullopt;
}

constexpr int kMaximumRedirects = 16;
constexpr std::size_t kLargestCurlSize = static_cast<std::size_t>(std::numeric_limits<curl_off_t>::max());

}  // namespace

void HttpSession::runRequests(std::shared_ptr<HttpSession> self) {
  for (;;) {
    std::optional<Request> request;
    {
      std::lock_guard lock(mutex_);
      if (pending_.empty()) {
        workerRunning_ = false;
        break;
      }
      request.emplace(std::move(pending_.front()));
      pending_.pop_front();
    }
    Outcome outcome;
    try {
      outcome = perform(*request);
    } catch (const std::bad_alloc&) {
      sayWhy("it ran out of memory", "out of memory");
      // An error without texts needs no memory.
      outcome = Outcome{std::nullopt, std::nullopt, Error{kHttpErrorDomain, CURLE_OUT_OF_MEMORY, {}}};
    }
    complete(std::move(*request), std::move(outcome));
    request.reset();
  }
  // Dropping the last reference here ends the session on this thread.
  self.reset();
  requestFinished();
}

HttpSession::Outcome HttpSession::perform(const Request& request) const {
  std::unique_ptr<CURL, EasyFree> easy;
  Transfer transfer;
  transfer.limit = configuration_.maximumBodyBytes;
  char detail[CURL_ERROR_SIZE] = {};
  CURLcode code = CURLE_FAILED_INIT;
  std::optional<std::string> refusal;
  std::string currentUrl = request.url.text();
  long statusCode = 0;
  struct SlistFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
  };
  curl_slist* fields = nullptr;
  for (const auto& [name, value] : request.headers) {
    if (curl_slist* grown = curl_slist_append(fields, (name + ": " + value).c_str())) fields = grown;
  }
  const std::unique_ptr<curl_slist, SlistFree> headers(fields);
  // Redirects are followed here, one hop at a time, so that each hop is
  // checked before anything is sent to it. The whole request has one
  // deadline; each hop gets the time that is left.
  using Steady = std::chrono::steady_clock;
  const Steady::time_point start = Steady::now();
  auto secondsLeft = [&] {
    return configuration_.timeoutIntervalForResource - std::chrono::duration<double>(Steady::now() - start).count();
  };
  for (int hop = 0;; ++hop) {
    if (hop > 0 && secondsLeft() <= 0.0) {
      code = CURLE_OPERATION_TIMEDOUT;
      break;
    }
    easy.reset(curl_easy_init());
    transfer.body.clear();
    transfer.easy = easy.get();
    detail[0] = '\0';
    if (!easy) {
      code = CURLE_FAILED_INIT;
      break;
    }
    CURL* e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, currentUrl.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // A request to this machine never goes through a proxy (http_proxy and
    // the like): it would carry the URL, key included, to the proxy's host.
    const auto parts = UrlParts::of(currentUrl);
    if (parts && isLoopbackHost(parts->host)) curl_easy_setopt(e, CURLOPT_PROXY, "");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!configuration_.certificateAuthoritiesFile.empty()) {
      curl_easy_setopt(e, CURLOPT_CAINFO, configuration_.certificateAuthoritiesFile.c_str());
    }
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    const double left = secondsLeft();
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                     milliseconds(std::min(std::max(configuration_.timeoutIntervalForRequest, 1.0), left)));
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, seconds(configuration_.timeoutIntervalForRequest));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, milliseconds(left));
    // A body announced as larger than the limit fails before it is sent.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(std::min<std::size_t>(transfer.limit, kLargestCurlSize)));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &appendBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, detail);
    if (headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
    if (!configuration_.userAgent.empty()) curl_easy_setopt(e, CURLOPT_USERAGENT, configuration_.userAgent.c_str());
    code = curl_easy_perform(e);
    if (code != CURLE_OK) break;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &statusCode);
    char* location = nullptr;
    curl_easy_getinfo(e, CURLINFO_REDIRECT_URL, &location);
    if (statusCode < 300 || statusCode > 399 || location == nullptr) break;
    if (hop + 1 > kMaximumRedirects) {
      code = CURLE_TOO_MANY_REDIRECTS;
      break;
    }
    refusal = redirectRefusal(currentUrl, location);
    if (refusal) {
      code = CURLE_UNSUPPORTED_PROTOCOL;
      break;
    }
    currentUrl = location;
  }

  if (code != CURLE_OK) {
    if (transfer.outOfMemory || code == CURLE_OUT_OF_MEMORY)
      sayWhy("its answer did not fit in memory", "out of memory");
    return {std::nullopt, std::nullopt,
            Error{kHttpErrorDomain,
                  static_cast<int>(code),
                  {{Error::kDescriptionKey, refusal ? *refusal : failureSentence(code, transfer)},
                   {"detail", detail[0] != '\0' ? std::string(detail) : std::string(curl_easy_strerror(code))},
                   {"url", request.url.text()}}}};
  }

  HttpResponse response;
  readResponseHeaders(easy.get(), response);
  response.statusCode = statusCode;
  response.url = currentUrl;
  char* contentType = nullptr;
  curl_easy_getinfo(easy.get(), CURLINFO_CONTENT_TYPE, &contentType);
  if (contentType != nullptr) response.contentType = contentType;
  return {std::move(transfer.body), std::move(response), std::nullopt};
}

}  // namespace platform

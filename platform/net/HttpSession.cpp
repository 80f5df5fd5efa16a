#include "platform/net/HttpSession.h"

#include <curl/curl.h>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string_view>
#include <utility>

#include "platform/core/RunLoop.h"
#include "platform/net/ResponseHeaders.h"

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

struct Transfer {
  std::string body;
  std::size_t limit = 0;
  bool overLimit = false;
};

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* userData) {
  auto* transfer = static_cast<Transfer*>(userData);
  const std::size_t bytes = size * count;
  if (transfer->body.size() + bytes > transfer->limit) {
    transfer->overLimit = true;
    return 0;  // makes curl stop with a write error
  }
  transfer->body.append(data, bytes);
  return bytes;
}

// The platform's sentence for a failure; curl's own detail goes beside it.
std::string failureSentence(CURLcode code, bool overLimit) {
  if (overLimit) return "The resource exceeds the maximum size.";
  switch (code) {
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

// The scheme's case does not matter: "HTTPS://" is https too.
bool isHttps(const Url& url) {
  constexpr std::string_view kScheme = "https:";
  const std::string& text = url.text();
  if (text.size() < kScheme.size()) return false;
  for (std::size_t i = 0; i < kScheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != kScheme[i]) return false;
  }
  return true;
}

long seconds(double value) {
  return value < 1.0 ? 1L : static_cast<long>(value);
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
  requestStarted();
  std::lock_guard lock(mutex_);
  pending_.push_back({url, std::move(completion)});
  if (workerRunning_) return;
  // A worker that ran out of requests has stopped, or is about to.
  if (worker_.joinable()) worker_.join();
  workerRunning_ = true;
  requestStarted();  // the thread counts until its very last step
  worker_ = std::thread(&HttpSession::runRequests, this, shared_from_this());
}

void HttpSession::complete(Request request, std::optional<std::string> body, std::optional<HttpResponse> response,
                           std::optional<Error> error) {
  Completion completion = std::move(request.completion);
  completion(std::move(body), std::move(response), std::move(error));
  // What the completion holds (a screen, say) must not die on this thread:
  // its last reference goes to the main loop, where views live.
  RunLoop::main().post([held = std::move(completion)] {});
  requestFinished();
}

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

    std::unique_ptr<CURL, EasyFree> easy(curl_easy_init());
    Transfer transfer;
    transfer.limit = configuration_.maximumBodyBytes;
    char detail[CURL_ERROR_SIZE] = {};
    CURLcode code = CURLE_FAILED_INIT;
    if (easy) {
      CURL* e = easy.get();
      curl_easy_setopt(e, CURLOPT_URL, request->url.text().c_str());
      curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
      curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
      // Once on https, a redirect may not take the request (and the key in
      // its URL) back into the clear.
      curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, isHttps(request->url) ? "https" : "http,https");
      curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
      curl_easy_setopt(e, CURLOPT_MAXREDIRS, 16L);
      curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
      curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
      if (!configuration_.certificateAuthoritiesFile.empty()) {
        curl_easy_setopt(e, CURLOPT_CAINFO, configuration_.certificateAuthoritiesFile.c_str());
      }
      curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
      curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, seconds(configuration_.timeoutIntervalForRequest));
      curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
      curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, seconds(configuration_.timeoutIntervalForRequest));
      curl_easy_setopt(e, CURLOPT_TIMEOUT, seconds(configuration_.timeoutIntervalForResource));
      curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &appendBody);
      curl_easy_setopt(e, CURLOPT_WRITEDATA, &transfer);
      curl_easy_setopt(e, CURLOPT_ERRORBUFFER, detail);
      if (!configuration_.userAgent.empty()) curl_easy_setopt(e, CURLOPT_USERAGENT, configuration_.userAgent.c_str());
      code = curl_easy_perform(e);
    }

    if (code != CURLE_OK) {
      Error error{kHttpErrorDomain,
                  static_cast<int>(code),
                  {{Error::kDescriptionKey, failureSentence(code, transfer.overLimit)},
                   {"detail", detail[0] != '\0' ? std::string(detail) : std::string(curl_easy_strerror(code))},
                   {"url", request->url.text()}}};
      complete(std::move(*request), std::nullopt, std::nullopt, std::move(error));
      request.reset();
      continue;
    }

    HttpResponse response;
    readResponseHeaders(easy.get(), response);
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &response.statusCode);
    char* effectiveUrl = nullptr;
    curl_easy_getinfo(easy.get(), CURLINFO_EFFECTIVE_URL, &effectiveUrl);
    response.url = effectiveUrl != nullptr ? effectiveUrl : request->url.text();
    char* contentType = nullptr;
    curl_easy_getinfo(easy.get(), CURLINFO_CONTENT_TYPE, &contentType);
    if (contentType != nullptr) response.contentType = contentType;
    easy.reset();
    complete(std::move(*request), std::move(transfer.body), std::move(response), std::nullopt);
    request.reset();
  }
  // Dropping the last reference here ends the session on this thread.
  self.reset();
  requestFinished();
}

}  // namespace platform

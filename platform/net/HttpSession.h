#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Error.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/HttpSessionConfiguration.h"
#include "platform/net/Url.h"

namespace platform {

// Error domain of transport failures reported by sessions.
inline constexpr const char* kHttpErrorDomain = "HTTP";

// An HTTP client session on libcurl. Requests run one after another on the
// session's own background thread; each reports exactly once, on that thread,
// through its completion, whose last reference then goes to the main run
// loop, so that nothing it holds is destroyed off the main thread. HTTPS peers
// are checked against the system's certificate authorities and the host name;
// redirects are followed within http and https, never from https to http and
// never over plain http to another origin (scheme, host and port), and the
// resource time-out is one deadline for the whole chain. Requests to this
// machine never go through a proxy.
//
// A session keeps itself alive while it has requests to run, so a caller may
// start a request and drop the session at once.
//
// A request that runs out of resources fails as that request, with one
// console line saying why: when its thread cannot be started, its completion
// runs on the main loop with an error instead; a body that memory cannot be
// found for fails as a transport error. Nothing of it is thrown.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  // On success the body (possibly empty) and the response are present and the
  // error absent; on a transport failure only the error is present. Its
  // user info holds the request's URL under "url".
  using Completion = std::function<void(std::optional<std::string> body, std::optional<HttpResponse> response,
                                        std::optional<Error> error)>;

  static std::shared_ptr<HttpSession> make(HttpSessionConfiguration configuration = {});
  ~HttpSession();
  HttpSession(const HttpSession&) = delete;
  HttpSession& operator=(const HttpSession&) = delete;

  // Header fields sent with a request, such as {"If-None-Match", etag}.
  using Headers = std::vector<std::pair<std::string, std::string>>;

  // Queues a GET of `url`; returns at once. Throws std::bad_alloc only when
  // there is no memory even to queue the request.
  void get(const Url& url, Completion completion);
  void get(const Url& url, Headers headers, Completion completion);

  const HttpSessionConfiguration& configuration() const { return configuration_; }

  // Waits until no request of any session is queued, running or completing
  // and every session thread has dropped its session; false when
  // `timeoutSeconds` passed first. For hosts that shut down and
  // for tests of requests that end without a visible trace. A request that
  // failed for want of its thread has ended once its failure is posted to
  // the main loop, as an answer has once its completion has run.
  static bool waitUntilIdle(double timeoutSeconds);

 private:
  struct Request {
    Url url;
    Headers headers;
    // Shared, so that handing it to the main loop once it has run needs
    // no memory beyond the task's.
    std::shared_ptr<Completion> completion;
  };

  // What a request ends with, as its completion receives it.
  struct Outcome {
    std::optional<std::string> body;
    std::optional<HttpResponse> response;
    std::optional<Error> error;
  };

  explicit HttpSession(HttpSessionConfiguration configuration) : configuration_(configuration) {}
  void runRequests(std::shared_ptr<HttpSession> self);
  Outcome perform(const Request& request) const;
  static void complete(Request request, Outcome outcome);
  static void failUnstarted(std::deque<Request> requests, std::string_view why);

  HttpSessionConfiguration configuration_;
  std::mutex mutex_;
  std::deque<Request> pending_;
  bool workerRunning_ = false;
  std::thread worker_;
};

}  // namespace platform

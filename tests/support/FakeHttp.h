#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Error.h"
#include "platform/net/HttpSession.h"
#include "platform/net/Url.h"

namespace testing_support {

// Stands in for HTTP sessions in tests of a client's logic: every GET is
// recorded with its completion and nothing is sent; the test answers each
// request when it likes, on its own thread, so no thread or wait is involved.
class FakeHttp {
 public:
  using Get = std::function<void(const platform::Url& url, platform::HttpSession::Completion completion)>;

  struct Request {
    std::string url;
    std::size_t session;  // index of the session that sent it
    platform::HttpSession::Completion completion;
  };

  // Makes new recording sessions; the fake must outlive what it made.
  std::function<Get()> sessionMaker();

  std::size_t sessionsMade() const { return sessionsMade_; }
  const std::vector<Request>& requests() const { return requests_; }
  std::vector<std::string> urls() const;

  // Completes request `index` once with a body and an HTTP status.
  void answer(std::size_t index, int status, std::string body);
  // Completes request `index` once with a transport error naming its URL.
  void fail(std::size_t index, platform::Error error);
  // Answers the latest request.
  void answerLast(int status, std::string body) { answer(requests_.size() - 1, status, std::move(body)); }

 private:
  platform::HttpSession::Completion take(std::size_t index);

  std::size_t sessionsMade_ = 0;
  std::vector<Request> requests_;
};

}  // namespace testing_support

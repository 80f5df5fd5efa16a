/*
 * Records each GET from the sessions it makes and lets the test complete it later by index. answer
 * and fail both go through take, so each request completes at most once and a bad index calls
 * nothing.
 */
#include "tests/support/FakeHttp.h"

#include <utility>

#include <gtest/gtest.h>

namespace testing_support {

std::function<FakeHttp::Get()> FakeHttp::sessionMaker() {
  return [this] {
    // Sessions are numbered when made, not at their first request: the third session made is 2.
    const std::size_t session = sessionsMade_++;
    return Get([this, session](const platform::Url& url, platform::HttpSession::Completion completion) {
      requests_.push_back({url.text(), session, std::move(completion)});
    });
  };
}

std::vector<std::string> FakeHttp::urls() const {
  std::vector<std::string> result;
  for (const auto& request : requests_) result.push_back(request.url);
  return result;
}

platform::HttpSession::Completion FakeHttp::take(std::size_t index) {
  EXPECT_LT(index, requests_.size()) << "no such request";
  if (index >= requests_.size()) return {};
  auto completion = std::move(requests_[index].completion);
  // A moved-from std::function is in an unspecified state, so it is cleared for the check below
  // and for any later take.
  requests_[index].completion = nullptr;
  EXPECT_TRUE(completion) << "request " << index << " was completed before";
  return completion;
}

void FakeHttp::answer(std::size_t index, int status, std::string body) {
  auto completion = take(index);
  if (!completion) return;
  platform::HttpResponse response;
  response.statusCode = status;
  response.url = requests_[index].url;
  completion(std::move(body), std::move(response), std::nullopt);
}

void FakeHttp::fail(std::size_t index, platform::Error error) {
  auto completion = take(index);
  if (!completion) return;
  error.userInfo["url"] = requests_[index].url;
  completion(std::nullopt, std::nullopt, std::move(error));
}

}  // namespace testing_support

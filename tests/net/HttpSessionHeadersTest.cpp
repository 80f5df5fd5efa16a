#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <httplib.h>

#include "platform/net/HttpSession.h"
#include "tests/support/Mailbox.h"

namespace {

// A peer that answers with the User-Agent it saw, after one redirect.
class EchoServer {
 public:
  EchoServer() {
    server_.Get("/start", [](const httplib::Request&, httplib::Response& response) {
      response.set_header("X-First", "dropped with the redirect");
      response.set_redirect("/echo");
    });
    server_.Get("/echo", [](const httplib::Request& request, httplib::Response& response) {
      response.set_header("Cache-Control", "max-age=60");
      response.set_content(request.get_header_value("User-Agent"), "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() must not race the accept loop's start.
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~EchoServer() {
    server_.stop();
    thread_.join();
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

struct Answer {
  std::optional<std::string> body;
  std::optional<platform::HttpResponse> response;
};

Answer get(const std::string& url, const platform::HttpSessionConfiguration& configuration) {
  testing_support::Mailbox<Answer> mailbox;
  platform::HttpSession::make(configuration)->get(*platform::Url::parse(url), [&](auto body, auto response, auto) {
    mailbox.put({std::move(body), std::move(response)});
  });
  return mailbox.take().value_or(Answer{});
}

TEST(HttpSessionHeaders, SendsTheConfiguredUserAgentAndReadsTheFinalResponsesHeaders) {
  EchoServer server;
  platform::HttpSessionConfiguration configuration;
  configuration.userAgent = "placefinder";
  const auto answer = get(server.url("/start"), configuration);
  ASSERT_TRUE(answer.body && answer.response);
  EXPECT_EQ(*answer.body, "placefinder");
  EXPECT_EQ(answer.response->header("cache-control"), "max-age=60");
  EXPECT_EQ(answer.response->header("x-first"), std::nullopt);

  // Without one, no User-Agent is sent at all.
  EXPECT_EQ(get(server.url("/echo"), {}).body, "");
}

}  // namespace

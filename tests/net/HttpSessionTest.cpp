#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include <gtest/gtest.h>

#include "platform/core/Console.h"
#include "platform/net/HttpSession.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/Mailbox.h"
#include "tests/support/ManualTime.h"

namespace {

using testing_support::LoopbackHttpServer;

struct Outcome {
  std::optional<std::string> body;
  std::optional<platform::HttpResponse> response;
  std::optional<platform::Error> error;
  std::thread::id thread;
};

// Starts one GET on a fresh session, drops the session, and waits for the one
// completion.
std::optional<Outcome> fetch(const std::string& url, platform::HttpSessionConfiguration configuration = {}) {
  auto parsed = platform::Url::parse(url);
  if (!parsed) return std::nullopt;
  testing_support::Mailbox<Outcome> mailbox;
  platform::HttpSession::make(configuration)->get(*parsed, [&mailbox](auto body, auto response, auto error) {
    mailbox.put({std::move(body), std::move(response), std::move(error), std::this_thread::get_id()});
  });
  auto outcome = mailbox.take();
  // Once every request has ended, a second completion for the same request
  // would already be in the mailbox.
  EXPECT_TRUE(platform::HttpSession::waitUntilIdle(10.0));
  EXPECT_FALSE(mailbox.take(0.0).has_value());
  return outcome;
}

TEST(HttpSession, AnswerArrivesOnceOffTheCallingThreadWithBodyAndStatus) {
  LoopbackHttpServer server;
  server.answerWith([](const std::string& target) {
    return LoopbackHttpServer::Reply{target == "/missing" ? 404 : 200, "{\"target\":\"" + target + "\"}"};
  });

  const auto ok = fetch(server.origin() + "/a?b=c%20d");
  ASSERT_TRUE(ok);
  EXPECT_FALSE(ok->error);
  ASSERT_TRUE(ok->response);
  EXPECT_EQ(ok->response->statusCode, 200);
  EXPECT_EQ(ok->body, "{\"target\":\"/a?b=c%20d\"}");
  EXPECT_NE(ok->thread, std::this_thread::get_id());

  const auto missing = fetch(server.origin() + "/missing");
  ASSERT_TRUE(missing && missing->response);
  EXPECT_EQ(missing->response->statusCode, 404);
  EXPECT_EQ(missing->body, "{\"target\":\"/missing\"}");
  EXPECT_EQ(server.targets(), (std::vector<std::string>{"/a?b=c%20d", "/missing"}));
}

TEST(HttpSession, EmptyBodyIsPresentAndEmpty) {
  LoopbackHttpServer server;
  server.answer({200, "", "text/plain"});
  const auto outcome = fetch(server.origin() + "/empty");
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->body, "");
  EXPECT_EQ(outcome->response->statusCode, 200);
}

TEST(HttpSession, RefusedConnectionIsATransportErrorNamingTheUrl) {
  const std::string url = "http://127.0.0.1:" + std::to_string(testing_support::closedLoopbackPort()) + "/x?key=k";
  const auto outcome = fetch(url);
  ASSERT_TRUE(outcome);
  EXPECT_FALSE(outcome->body);
  EXPECT_FALSE(outcome->response);
  ASSERT_TRUE(outcome->error);
  EXPECT_EQ(outcome->error->domain, platform::kHttpErrorDomain);
  EXPECT_EQ(outcome->error->description(), "Could not connect to the server.");
  EXPECT_EQ(outcome->error->userInfo.at("url"), url);
}

TEST(HttpSession, SelfSignedCertificateFailsAsATransportError) {
  const auto folder = testing_support::makeTestFolder("self-signed");
  std::filesystem::path certificate;
  std::filesystem::path key;
  ASSERT_TRUE(testing_support::writeSelfSignedCertificate(folder, certificate, key));
  LoopbackHttpServer server(certificate, key);
  server.answer({200, "{}"});

  const auto outcome = fetch(server.origin() + "/secure");
  ASSERT_TRUE(outcome);
  EXPECT_FALSE(outcome->response);
  ASSERT_TRUE(outcome->error);
  EXPECT_EQ(outcome->error->description(),
            "An SSL error has occurred and a secure connection to the server cannot be made.");
}

TEST(HttpSession, RedirectsFromHttpsMayNotLeadToHttp) {
  const auto folder = testing_support::makeTestFolder("redirects");
  std::filesystem::path certificate;
  std::filesystem::path key;
  ASSERT_TRUE(testing_support::writeSelfSignedCertificate(folder, certificate, key));
  LoopbackHttpServer secure(certificate, key);
  LoopbackHttpServer plain;
  secure.answerWith([&](const std::string& target) {
    if (target.starts_with("/to-plain"))
      return LoopbackHttpServer::Reply{302, "", "text/plain", plain.origin() + "/landed"};
    if (target == "/to-secure") return LoopbackHttpServer::Reply{302, "", "text/plain", secure.origin() + "/landed"};
    return LoopbackHttpServer::Reply{200, "secure " + target};
  });
  plain.answerWith([&](const std::string& target) {
    if (target == "/to-secure") return LoopbackHttpServer::Reply{302, "", "text/plain", secure.origin() + "/landed"};
    return LoopbackHttpServer::Reply{200, "plain " + target};
  });
  platform::HttpSessionConfiguration configuration;
  configuration.certificateAuthoritiesFile = certificate.string();

  const std::string upperCase = "HTTPS" + secure.origin().substr(5);
  for (const auto& origin : {secure.origin(), upperCase}) {
    const auto downgraded = fetch(origin + "/to-plain?key=k", configuration);
    ASSERT_TRUE(downgraded) << origin;
    EXPECT_FALSE(downgraded->response) << origin;
    ASSERT_TRUE(downgraded->error) << origin;
    EXPECT_EQ(downgraded->error->description(), "A redirect from https to plain http was refused.");
  }
  EXPECT_TRUE(plain.targets().empty());

  for (const auto& [from, body] : {std::pair{secure.origin(), "secure /landed"}, {plain.origin(), "secure /landed"}}) {
    const auto followed = fetch(from + "/to-secure", configuration);
    ASSERT_TRUE(followed && followed->response) << from;
    EXPECT_EQ(followed->body, body);
  }
  EXPECT_EQ(plain.targets(), std::vector<std::string>{"/to-secure"});
}

// From this machine's http origin a redirect may stay on the origin, or go
// to https; over plain http to another host or another port of the same
// host (the URL carries the key, and no peer may make the program knock at
// any local port) it stops, and so does a Location that is no URL.
TEST(HttpSession, RedirectsOverPlainHttpStayOnTheOrigin) {
  LoopbackHttpServer elsewhere;
  elsewhere.answer({200, "elsewhere"});
  LoopbackHttpServer origin;
  const std::string port = std::to_string(elsewhere.port());
  origin.answerWith([&](const std::string& target) {
    auto to = [](std::string location) {
      return LoopbackHttpServer::Reply{302, "", "text/plain", std::move(location)};
    };
    if (target.starts_with("/away")) return to("http://localhost:" + port + "/landed");
    if (target.starts_with("/port")) return to("http://127.0.0.1:" + port + "/landed");
    if (target.starts_with("/loop")) return to(origin.origin() + target);
    if (target.starts_with("/near")) return to("/landed");
    if (target.starts_with("/ftp")) return to("ftp://127.0.0.1/landed");
    if (target.starts_with("/control")) return to(origin.origin() + "/a\x01b");
    if (target.starts_with("/space")) return to(origin.origin() + "/a b");
    if (target.starts_with("/nohost")) return to("http://:80/landed");
    return LoopbackHttpServer::Reply{200, "origin " + target};
  });

  const std::string otherOrigin = "A redirect over plain http to another host or port was refused.";
  const std::string malformed =
      "A redirect led to a malformed URL (characters a URL may not hold, such as spaces or control characters, or no "
      "host).";
  const std::pair<const char*, std::string> refused[] = {
      {"/away?key=k", otherOrigin},
      {"/port?key=k", otherOrigin},
      {"/ftp", "A redirect led to a URL that is neither http nor https."},
      {"/control", malformed},
      {"/space", malformed},
      {"/nohost", malformed},
      {"/loop", "Too many HTTP redirects."},
  };
  for (const auto& [path, sentence] : refused) {
    const auto outcome = fetch(origin.origin() + path);
    ASSERT_TRUE(outcome && outcome->error) << path;
    EXPECT_EQ(outcome->error->description(), sentence) << path;
  }
  EXPECT_TRUE(elsewhere.targets().empty());

  const auto near = fetch(origin.origin() + "/near?key=k");
  ASSERT_TRUE(near && near->response);
  EXPECT_EQ(near->body, "origin /landed");
  EXPECT_EQ(near->response->url, origin.origin() + "/landed");
}

// The resource time-out covers the whole chain of redirects, not each hop:
// a peer that answers every hop slowly, but each within the time-out, is
// cut off once the request's own time is up.
TEST(HttpSession, RedirectsShareTheRequestsDeadline) {
  LoopbackHttpServer server;
  std::promise<void> never;
  std::shared_future<void> pace = never.get_future().share();
  server.answerWith([pace](const std::string& target) {
    pace.wait_for(std::chrono::milliseconds(150));  // the peer's own pace
    const int hop = std::stoi(target.substr(1));
    return LoopbackHttpServer::Reply{302, "", "text/plain", "/" + std::to_string(hop + 1)};
  });
  platform::HttpSessionConfiguration configuration;
  configuration.timeoutIntervalForResource = 0.5;
  const auto outcome = fetch(server.origin() + "/0", configuration);
  ASSERT_TRUE(outcome && outcome->error);
  EXPECT_EQ(outcome->error->description(), "The request timed out.");
  EXPECT_LE(server.targets().size(), 5u);
}

// A proxy in the environment never sees a request to this machine; it does
// see one to another host, so the recording proxy would notice.
TEST(HttpSession, RequestsToThisMachineBypassAnyProxy) {
  LoopbackHttpServer proxy;
  proxy.answer({502, "proxied", "text/plain"});
  LoopbackHttpServer server;
  server.answer({200, "direct"});
  const std::string proxyUrl = proxy.origin();
  ::setenv("http_proxy", proxyUrl.c_str(), 1);
  ::setenv("HTTP_PROXY", proxyUrl.c_str(), 1);
  ::unsetenv("no_proxy");
  ::unsetenv("NO_PROXY");
  const auto local = fetch(server.origin() + "/nearby?key=SECRET");
  const auto named = fetch("http://localhost:" + std::to_string(server.port()) + "/named?key=SECRET");
  const auto remote = fetch("http://tiles.example.invalid/remote");
  ::unsetenv("http_proxy");
  ::unsetenv("HTTP_PROXY");

  ASSERT_TRUE(local && local->response);
  EXPECT_EQ(local->body, "direct");
  ASSERT_TRUE(named && named->response);
  EXPECT_EQ(named->body, "direct");
  EXPECT_EQ(server.targets(), (std::vector<std::string>{"/nearby?key=SECRET", "/named?key=SECRET"}));
  ASSERT_TRUE(remote && remote->response);
  EXPECT_EQ(remote->body, "proxied");
  ASSERT_EQ(proxy.targets().size(), 1u);
  EXPECT_EQ(proxy.targets()[0].find("SECRET"), std::string::npos);
}

// Announced or not, a body over the limit fails, and one within it arrives
// whole, however its memory was set aside.
TEST(HttpSession, BodyOverTheLimitFailsInsteadOfFillingMemory) {
  std::string large(3u * 1024u * 1024u, 'x');
  for (std::size_t i = 0; i < large.size(); i += 4093) large[i] = static_cast<char>('a' + i % 26);
  LoopbackHttpServer server;
  server.answerWith([&large](const std::string& target) {
    LoopbackHttpServer::Reply reply{200, target.ends_with("small") ? std::string(1000, 's') : large, "text/plain"};
    reply.chunked = target.starts_with("/chunked");
    return reply;
  });
  for (const std::string way : {"/announced", "/chunked"}) {
    platform::HttpSessionConfiguration configuration;
    configuration.maximumBodyBytes = 2u * 1024u * 1024u;
    const auto over = fetch(server.origin() + way + "/large", configuration);
    ASSERT_TRUE(over && over->error) << way;
    EXPECT_EQ(over->error->description(), "The resource exceeds the maximum size.") << way;

    configuration.maximumBodyBytes = 4u * 1024u * 1024u;
    const auto within = fetch(server.origin() + way + "/large", configuration);
    ASSERT_TRUE(within && within->body) << way;
    EXPECT_TRUE(*within->body == large) << way;
    const auto small = fetch(server.origin() + way + "/small", configuration);
    ASSERT_TRUE(small && small->body) << way;
    EXPECT_EQ(*small->body, std::string(1000, 's')) << way;
  }
}

TEST(HttpSession, SilentServerTimesOutAfterTheRequestInterval) {
  LoopbackHttpServer server;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  server.answerWith([released](const std::string&) {
    released.wait();  // answers only once the test has seen the time-out
    return LoopbackHttpServer::Reply{200, "{}"};
  });
  platform::HttpSessionConfiguration configuration;
  configuration.timeoutIntervalForRequest = 1.0;
  const auto outcome = fetch(server.origin() + "/silent", configuration);
  release.set_value();
  ASSERT_TRUE(outcome && outcome->error);
  EXPECT_EQ(outcome->error->description(), "The request timed out.");
}

// Records the thread on which it is destroyed.
struct Witness {
  explicit Witness(testing_support::Mailbox<std::thread::id>& box) : destroyedOn(box) {}
  ~Witness() { destroyedOn.put(std::this_thread::get_id()); }
  Witness(const Witness&) = delete;
  Witness& operator=(const Witness&) = delete;
  testing_support::Mailbox<std::thread::id>& destroyedOn;
};

class HttpSessionOnTheMainLoop : public testing_support::ManualTimeTest {};

TEST_F(HttpSessionOnTheMainLoop, WhatACompletionHoldsIsReleasedOnTheMainLoop) {
  LoopbackHttpServer server;
  const std::string refused = "http://127.0.0.1:" + std::to_string(testing_support::closedLoopbackPort());
  for (const std::string& origin : {server.origin(), refused}) {
    testing_support::Mailbox<std::thread::id> destroyedOn;
    testing_support::Mailbox<bool> completed;
    platform::HttpSession::make()->get(
        *platform::Url::parse(origin + "/held"),
        [&completed, witness = std::make_shared<Witness>(destroyedOn)](auto...) { completed.put(true); });
    ASSERT_TRUE(completed.take());
    ASSERT_TRUE(platform::HttpSession::waitUntilIdle(10.0));
    EXPECT_EQ(destroyedOn.size(), 0u) << origin;
    loop().drain();
    EXPECT_EQ(destroyedOn.take(0.0), std::this_thread::get_id()) << origin;
  }
}

TEST(HttpSession, IdleMeansEverySessionThreadHasLetGoOfItsSession) {
  LoopbackHttpServer server;
  for (int i = 0; i < 20; ++i) {
    auto mailbox = std::make_unique<testing_support::Mailbox<bool>>();
    auto session = platform::HttpSession::make();
    const std::weak_ptr<platform::HttpSession> watched = session;
    session->get(*platform::Url::parse(server.origin() + "/x"), [box = mailbox.get()](auto...) { box->put(true); });
    session.reset();
    ASSERT_TRUE(mailbox->take());
    mailbox.reset();  // at once: the session thread may not touch it any more
    ASSERT_TRUE(platform::HttpSession::waitUntilIdle(10.0));
    EXPECT_TRUE(watched.expired()) << i;
  }
}

TEST(HttpSession, RequestsOfOneSessionRunInOrderOnOneThread) {
  LoopbackHttpServer server;
  server.answerWith([](const std::string& target) { return LoopbackHttpServer::Reply{200, target}; });
  testing_support::Mailbox<Outcome> mailbox;
  auto session = platform::HttpSession::make();
  for (const char* path : {"/1", "/2", "/3"}) {
    session->get(*platform::Url::parse(server.origin() + path), [&mailbox](auto body, auto response, auto error) {
      mailbox.put({std::move(body), std::move(response), std::move(error), std::this_thread::get_id()});
    });
  }
  session.reset();
  std::vector<std::string> bodies;
  std::optional<std::thread::id> thread;
  for (int i = 0; i < 3; ++i) {
    auto outcome = mailbox.take();
    ASSERT_TRUE(outcome && outcome->body);
    bodies.push_back(*outcome->body);
    if (thread) {
      EXPECT_EQ(*thread, outcome->thread);
    }
    thread = outcome->thread;
  }
  EXPECT_EQ(bodies, (std::vector<std::string>{"/1", "/2", "/3"}));
}

// A thread that cannot be had fails its requests, and only those: each
// completion gets an error on the main loop, the console says why once, the
// session takes requests again, and nothing was sent.
TEST_F(HttpSessionOnTheMainLoop, ARequestWhoseThreadCannotStartFailsAsThatRequest) {
  LoopbackHttpServer server;
  server.answer({200, "answered", "text/plain"});
  platform::ConsoleCapture console;
  std::atomic<int> refusals{1};
  platform::HttpSessionConfiguration configuration;
  configuration.threadStarter = [&refusals](std::function<void()> body) {
    if (refusals.fetch_sub(1) > 0) {
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
    return std::thread(std::move(body));
  };
  auto session = platform::HttpSession::make(configuration);
  testing_support::Mailbox<Outcome> mailbox;
  auto record = [&mailbox](auto body, auto response, auto error) {
    mailbox.put({std::move(body), std::move(response), std::move(error), std::this_thread::get_id()});
  };
  const std::string url = server.origin() + "/first?key=SECRET";
  session->get(*platform::Url::parse(url), record);
  EXPECT_EQ(mailbox.size(), 0u);  // never from inside the call
  // Ended, as far as waiting for the network goes: the main thread may wait
  // for idle before it runs the loop.
  EXPECT_TRUE(platform::HttpSession::waitUntilIdle(0.0));
  loop().drain();
  const auto failed = mailbox.take(0.0);
  ASSERT_TRUE(failed && failed->error);
  EXPECT_FALSE(failed->response);
  EXPECT_EQ(failed->thread, std::this_thread::get_id());
  EXPECT_EQ(failed->error->domain, platform::kHttpErrorDomain);
  EXPECT_EQ(failed->error->description(), "There are not enough resources to run the request.");
  EXPECT_EQ(failed->error->userInfo.at("url"), url);
  EXPECT_TRUE(platform::HttpSession::waitUntilIdle(0.0));
  ASSERT_EQ(console.lines().size(), 1u);
  EXPECT_NE(console.lines()[0].find("could not be started"), std::string::npos);
  EXPECT_EQ(console.lines()[0].find("SECRET"), std::string::npos);
  EXPECT_TRUE(server.targets().empty());

  session->get(*platform::Url::parse(server.origin() + "/second"), record);
  const auto answered = mailbox.take();
  ASSERT_TRUE(answered && answered->response);
  EXPECT_EQ(answered->body, "answered");
  EXPECT_EQ(server.targets(), std::vector<std::string>{"/second"});
}

}  // namespace

/*
 * Checks PlacesLoader. It builds nearby and details URLs, sends each on its own HTTP session, logs
 * what comes back with the API key taken out, and hands parsed JSON objects or JSON errors to a
 * handler. PlacesLoaderTest swaps in a FakeHttp session maker, a settable reachability answer and
 * a status recorder, so requests are captured and answered by hand on the test thread.
 * PlacesLoaderOverHttp uses a real loopback server and a Mailbox to check the handler's thread,
 * the answer size bound and TLS failure. Both fixtures fail any test whose console output contains
 * the key.
 */
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/places/Place.h"
#include "app/places/PlacesLoader.h"
#include "platform/core/Console.h"
#include "platform/json/JsonSerialization.h"
#include "platform/net/HttpSession.h"
#include "tests/app/TestSettings.h"
#include "tests/support/FakeHttp.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/Mailbox.h"
#include "tests/support/RealTimeLoop.h"

namespace {

using testing_support::LoopbackHttpServer;

struct HandlerCall {
  std::optional<app::JsonDictionary> answer;
  std::optional<platform::Error> error;
  // Only the over-HTTP recorder fills this; the fake sessions answer on the test thread, so a
  // default id suffices there.
  std::thread::id thread;
};

const std::string kKey = testing_support::kTestKey;
// The nearby URL as logged, ending in key= with its value left out.
const std::string kNearbyPathWithoutKey =
    "nearbysearch/json?location=51.5,-0.12&radius=9000&sensor=true&types=cafe&key=";

// The client's logic against recording sessions: nothing is sent, and each
// answer arrives on the test thread when the test gives it.
class PlacesLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    loader.apiURL = "https://places.test/maps/api/place/";
    // Collaborators in order: a session maker, a reachability answer, and a sink for shown status
    // texts.
    loader.collaborators = {http.sessionMaker(), [this] { return reachable; },
                            [this](const std::string& status) { shown.push_back(status); }};
  }

  void TearDown() override {
    // Every log line written during a test is checked for the key value.
    for (const auto& line : console.lines()) EXPECT_EQ(line.find(kKey), std::string::npos) << line;
  }

  app::PlacesLoader::Handler recorder() {
    return [this](auto answer, auto error) { calls.push_back({std::move(answer), std::move(error), {}}); };
  }

  void nearby(const std::string& types = "cafe") {
    loader.loadNearbyPlaces(platform::Location::make({51.5, -0.12}), 9000, types, recorder());
  }

  void details(const std::string& reference) {
    app::Place place;
    place.reference = reference;
    loader.loadPlaceDetails(place, recorder());
  }

  platform::ConsoleCapture console;
  testing_support::FakeHttp http;
  // nullopt stands for no reachability result, true for reachable, false for unreachable.
  std::optional<bool> reachable = true;
  std::vector<std::string> shown;
  app::PlacesLoader loader;
  std::vector<HandlerCall> calls;
};

TEST_F(PlacesLoaderTest, NearbyUrlCarriesLocationRadiusSensorTypesAndKeyInOrder) {
  nearby();
  EXPECT_EQ(http.urls(), std::vector<std::string>{loader.apiURL + kNearbyPathWithoutKey + kKey});
  http.answerLast(200, R"({"results":[],"status":"ZERO_RESULTS"})");
  // The nearby request logs its URL without the key value, then the body it received.
  EXPECT_EQ(console.lines(), (std::vector<std::string>{loader.apiURL + kNearbyPathWithoutKey,
                                                       R"({"results":[],"status":"ZERO_RESULTS"})"}));
  ASSERT_EQ(calls.size(), 1u);
  // The handler gets the parsed answer even for ZERO_RESULTS.
  EXPECT_EQ(calls[0].answer->at("status"), "ZERO_RESULTS");
}

TEST_F(PlacesLoaderTest, DefaultBaseUrlIsTheSettingsOrigin) {
  EXPECT_EQ(app::PlacesLoader().apiURL, "http://127.0.0.1:9/maps/api/place/");
}

TEST_F(PlacesLoaderTest, EachRequestGoesOutOnANewSession) {
  nearby();
  details("r");
  nearby();
  ASSERT_EQ(http.requests().size(), 3u);
  // Three requests produce three sessions; none is reused.
  EXPECT_EQ(http.sessionsMade(), 3u);
}

// One row per kind of answer, for both requests: what is logged and whether
// the handler hears of it.
TEST_F(PlacesLoaderTest, TransportErrorsStatusesAndBodiesDecideTheLogAndTheHandlerCall) {
  struct Row {
    const char* name;
    std::optional<int> status;  // absent: a transport error
    std::string body;
    bool handlerCalled;
    bool withAnswer;
    std::vector<std::string> nearbyLogAfterUrl;  // "<error>" stands for the one error line
    std::vector<std::string> detailsLog;
  };
  const std::string object = R"({"result":{"website":"https://w.example/"},"status":"OK"})";
  // An object 70 000 levels deep: well under the body limit, far over the nesting limit.
  const std::string deep = "{\"a\":" + std::string(70000, '[') + std::string(70000, ']') + "}";
  // Per row: a transport error logs one error line and calls no handler. A 404 logs nothing. A 200
  // that parses to a non-object is dropped. An empty or too-deep body calls the handler with an
  // error. Only an object gives an answer, and only nearby logs that body.
  const Row rows[] = {
      {"transport error", std::nullopt, "", false, false, {"<error>"}, {"<error>"}},
      {"404 with an object", 404, object, false, false, {}, {}},
      {"200 with an empty body", 200, "", true, false, {}, {"0 bytes"}},
      {"200 with an array", 200, "[1,2]", false, false, {}, {"5 bytes"}},
      {"200 with a string", 200, "\"x\"", false, false, {}, {"3 bytes"}},
      {"200 with an object", 200, object, true, true, {object}, {"57 bytes"}},
      {"200 nested too deeply", 200, deep, true, false, {}, {"140006 bytes"}},
  };
  const platform::Error refused{
      platform::kHttpErrorDomain, 7, {{platform::Error::kDescriptionKey, "Could not connect."}}};
  for (const auto& row : rows) {
    for (const bool isNearby : {true, false}) {
      SCOPED_TRACE(std::string(row.name) + (isNearby ? " (nearby)" : " (details)"));
      console.clear();
      calls.clear();
      isNearby ? nearby() : details("ref");
      // A missing status means the last recorded request fails with the refused error instead of
      // being answered.
      row.status ? http.answerLast(*row.status, row.body) : http.fail(http.requests().size() - 1, refused);

      ASSERT_EQ(calls.size(), row.handlerCalled ? 1u : 0u);
      if (!calls.empty()) {
        EXPECT_EQ(calls[0].answer.has_value(), row.withAnswer);
        // A handler call carries either an answer or an error, never both.
        EXPECT_EQ(calls[0].error.has_value(), !row.withAnswer);
        if (calls[0].error) {
          EXPECT_EQ(calls[0].error->domain, "JSON");
        }
        if (calls[0].answer) {
          EXPECT_EQ(calls[0].answer->at("status"), "OK");
        }
      }

      auto lines = console.lines();
      if (isNearby) {
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), loader.apiURL + kNearbyPathWithoutKey);
        // The nearby URL line is checked here and removed, so the rows list only what follows it.
        lines.erase(lines.begin());
      }
      const auto& expected = isNearby ? row.nearbyLogAfterUrl : row.detailsLog;
      ASSERT_EQ(lines.size(), expected.size());
      for (std::size_t i = 0; i < lines.size(); ++i) {
        if (expected[i] == "<error>") {
          // An error line starts with the error's domain, code and description, then the URL in
          // its user info.
          EXPECT_EQ(lines[i].rfind("Error Domain=HTTP Code=7 \"Could not connect.\" UserInfo={url=", 0), 0u)
              << lines[i];
          // The key is the URL's last parameter, so a line ending its value at the closing brace
          // shows the value was removed.
          EXPECT_NE(lines[i].find("&key=}"), std::string::npos) << lines[i];  // the URL, less the key's value
        } else {
          EXPECT_EQ(lines[i], expected[i]);
        }
      }
    }
  }
}

TEST_F(PlacesLoaderTest, UnreachableNetworkShowsTheStatusAndStillSends) {
  reachable = false;
  nearby();
  details("r");
  // One status per request, while both requests still go out.
  EXPECT_EQ(shown, (std::vector<std::string>{"No Internet Connection.", "No Internet Connection."}));
  EXPECT_EQ(http.requests().size(), 2u);
}

TEST_F(PlacesLoaderTest, NoTestOrAReachableNetworkShowsNothing) {
  // A missing reachability result counts like a reachable network: nothing is shown.
  for (const std::optional<bool> answer : {std::optional<bool>(), std::optional<bool>(true)}) {
    reachable = answer;
    nearby();
    details("r");
  }
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(http.requests().size(), 4u);
}

TEST_F(PlacesLoaderTest, NearbySearchWithoutALocationSendsShowsAndLogsNothing) {
  reachable = false;
  // Without a location nothing happens, not even the unreachable status, so the location check
  // comes first.
  loader.loadNearbyPlaces(nullptr, 9000, "cafe", recorder());
  EXPECT_TRUE(http.requests().empty());
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(console.lines().empty());
  EXPECT_TRUE(calls.empty());
}

TEST_F(PlacesLoaderTest, DetailsReferenceIsPercentEncodedAndTheKeyIsNot) {
  // Space, &, =, /, ?, # and + are all percent-encoded, while an empty reference still yields a
  // URL.
  details("Cm a&b=c/d?e#f+g");
  details("");
  EXPECT_EQ(http.urls(),
            (std::vector<std::string>{
                loader.apiURL + "details/json?reference=Cm%20a%26b%3Dc%2Fd%3Fe%23f%2Bg&sensor=true&key=" + kKey,
                loader.apiURL + "details/json?reference=&sensor=true&key=" + kKey}));
  // Answers are given by request index, in order.
  http.answer(0, 200, "{}");
  http.answer(1, 200, "{}");
  // The details request logs no URL: only the byte counts.
  EXPECT_EQ(console.lines(), (std::vector<std::string>{"2 bytes", "2 bytes"}));
}

TEST_F(PlacesLoaderTest, TextThatMakesNoUrlSendsNothing) {
  // The space in types makes the nearby URL invalid, so nothing is sent, logged or handled.
  nearby("gas station");  // a space: not a URL
  // A base with a space makes the details URL invalid as well.
  loader.apiURL = "not a base/";
  details("r");
  EXPECT_TRUE(http.requests().empty());
  EXPECT_TRUE(console.lines().empty());
  EXPECT_TRUE(calls.empty());
}

TEST_F(PlacesLoaderTest, LoggedAnswerIsTheAnswersJsonWithOnlyTheKeyTakenOut) {
  const std::string twice = kKey.substr(0, 5) + kKey + kKey.substr(5);
  // Copies of the key sit in a value, in a member name, nested inside each other as twice, and
  // after key= in a URL.
  const nlohmann::json answer = {
      {"results", {{{"icon", "https://h/i?x=1&key=" + kKey + "&b=\"q\""}, {"name", "say \"key=1\" and ," + twice}}}},
      {"note" + kKey, "key=\\\"}"},
      {"status", "OK"}};
  nearby();
  http.answerLast(200, answer.dump());
  ASSERT_EQ(calls.size(), 1u);
  const auto lines = console.lines();
  ASSERT_EQ(lines.size(), 2u);
  const auto logged = platform::parseJson(lines[1]);
  ASSERT_TRUE(logged.ok()) << lines[1];
  // The log still parses as JSON. Key copies vanish while the text around them stays, and key=1
  // survives because only the key itself is taken out.
  EXPECT_EQ(logged.value(),
            (nlohmann::json{{"results", {{{"icon", "https://h/i?x=1&key=&b=\"q\""}, {"name", "say \"key=1\" and ,"}}}},
                            {"note", "key=\\\"}"},
                            {"status", "OK"}}));
}

// The handler runs on the session's thread, where an exception would end the
// program: one that runs out of memory loses its answer, nothing more.
TEST_F(PlacesLoaderTest, AHandlerThatRunsOutOfMemoryLosesOnlyItsAnswer) {
  int handled = 0;
  loader.loadNearbyPlaces(platform::Location::make({51.5, -0.12}), 9000, "cafe", [&](auto, auto) {
    ++handled;
    throw std::bad_alloc();
  });
  // answerLast returns normally although the handler throws, so the loader contains the bad_alloc.
  EXPECT_NO_THROW(http.answerLast(200, R"({"results":[]})"));
  EXPECT_EQ(handled, 1);
}

// The client over real HTTP on loopback: where the answer arrives, and TLS.
class PlacesLoaderOverHttp : public testing_support::RealTimeLoopTest {
 protected:
  void TearDown() override {
    // Waits up to 10 seconds for sessions to finish, so late log lines are still checked for the
    // key.
    EXPECT_TRUE(platform::HttpSession::waitUntilIdle(10.0));
    for (const auto& line : console.lines()) EXPECT_EQ(line.find(kKey), std::string::npos) << line;
    RealTimeLoopTest::TearDown();
  }

  app::PlacesLoader::Handler recorder() {
    return [this](auto answer, auto error) {
      // Records the handler's thread and hands the call across threads through the mailbox.
      calls.put({std::move(answer), std::move(error), std::this_thread::get_id()});
    };
  }

  platform::ConsoleCapture console;
  app::PlacesLoader loader;
  testing_support::Mailbox<HandlerCall> calls;
};

TEST_F(PlacesLoaderOverHttp, AnswerArrivesOffTheMainThread) {
  LoopbackHttpServer server;
  server.answer({200, R"({"result":{},"status":"OK"})"});
  loader.collaborators.internetReachable = [] { return std::optional<bool>(true); };
  loader.apiURL = server.origin() + "/maps/api/place/";
  app::Place place;
  place.reference = "r";
  loader.loadPlaceDetails(place, recorder());
  const auto call = calls.take();
  ASSERT_TRUE(call && call->answer);
  // The handler ran on a thread other than the test's.
  EXPECT_NE(call->thread, std::this_thread::get_id());
  // The server received the details path with the key value included.
  EXPECT_EQ(server.targets(),
            std::vector<std::string>{"/maps/api/place/details/json?reference=r&sensor=true&key=" + kKey});
}

// An answer as large as the bound is read; one byte more fails as a
// transport error, logged, without the handler.
TEST_F(PlacesLoaderOverHttp, AnAnswerOverTheBodyBoundIsATransportError) {
  LoopbackHttpServer server;
  loader.collaborators.internetReachable = [] { return std::optional<bool>(true); };
  loader.apiURL = server.origin() + "/maps/api/place/";
  const auto answerOf = [](std::size_t bytes) {
    const std::string head = R"({"result":{},"padding":")";
    // Builds a body of exactly bytes bytes: the head, padding x's, then the two closing
    // characters. For 100 bytes with a 24-byte head that is 74 x's.
    return head + std::string(bytes - head.size() - 2, 'x') + "\"}";
  };
  app::Place place;
  place.reference = "r";

  server.answer({200, answerOf(app::PlacesLoader::kMaximumAnswerBytes)});
  loader.loadPlaceDetails(place, recorder());
  const auto read = calls.take();
  ASSERT_TRUE(read && read->answer);
  EXPECT_EQ(console.lines(),
            std::vector<std::string>{std::to_string(app::PlacesLoader::kMaximumAnswerBytes) + " bytes"});

  server.answer({200, answerOf(app::PlacesLoader::kMaximumAnswerBytes + 1)});
  loader.loadPlaceDetails(place, recorder());
  ASSERT_TRUE(platform::HttpSession::waitUntilIdle(10.0));
  // take(0.0) checks without waiting; the handler never ran for the oversized body.
  EXPECT_FALSE(calls.take(0.0));
  const auto lines = console.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1].find("&key="), std::string::npos) << lines[1];  // the transport error, with its URL
}

TEST_F(PlacesLoaderOverHttp, ServiceWithASelfSignedCertificateIsATransportError) {
  const auto folder = testing_support::makeTestFolder("loader-self-signed");
  std::filesystem::path certificate;
  std::filesystem::path key;
  // The certificate is written on the fly, so the client has nothing to trust it by.
  ASSERT_TRUE(testing_support::writeSelfSignedCertificate(folder, certificate, key));
  LoopbackHttpServer secure(certificate, key);
  secure.answer({200, R"({"results":[]})"});
  loader.collaborators.internetReachable = [] { return std::optional<bool>(true); };
  loader.apiURL = secure.origin() + "/maps/api/place/";
  loader.loadNearbyPlaces(platform::Location::make({51.5, -0.12}), 9000, "cafe", recorder());
  ASSERT_TRUE(platform::HttpSession::waitUntilIdle(10.0));
  EXPECT_FALSE(calls.take(0.0));
  // The server saw no request target, since the handshake failed first.
  EXPECT_TRUE(secure.targets().empty());  // no request got past the handshake
  const auto lines = console.lines();
  ASSERT_EQ(lines.size(), 2u);
  // The error line names the TLS failure and still carries the URL, less the key's value.
  EXPECT_NE(lines[1].find("An SSL error has occurred"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("&key="), std::string::npos) << lines[1];
}

}  // namespace

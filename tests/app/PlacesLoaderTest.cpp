#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/KeyRedaction.h"
#include "app/Place.h"
#include "app/PlacesLoader.h"
#include "platform/core/Console.h"
#include "platform/net/HttpSession.h"
#include "platform/net/JsonSerialization.h"
#include "platform/net/Reachability.h"
#include "platform/widgets/ProgressDisplay.h"
#include "tests/app/TestSettings.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/Mailbox.h"
#include "tests/support/RealTimeLoop.h"

namespace {

using testing_support::LoopbackHttpServer;

struct HandlerCall {
  std::optional<app::JsonDictionary> answer;
  std::optional<platform::Error> error;
  std::thread::id thread;
};

class PlacesLoaderTest : public testing_support::RealTimeLoopTest {
 protected:
  void SetUp() override {
    RealTimeLoopTest::SetUp();
    platform::Reachability::setProbe([] { return std::optional<bool>(true); });
    platform::ProgressDisplay::shared().dismiss();
    loader.apiURL = server.origin() + "/maps/api/place/";
  }

  void TearDown() override {
    for (const auto& line : console.lines()) EXPECT_EQ(line.find(testing_support::kTestKey), std::string::npos) << line;
    platform::Reachability::setProbe({});
    platform::ProgressDisplay::shared().dismiss();
    RealTimeLoopTest::TearDown();
  }

  app::PlacesLoader::Handler recorder() {
    return [this](auto answer, auto error) {
      calls.put({std::move(answer), std::move(error), std::this_thread::get_id()});
    };
  }

  void nearby(const std::string& types = "cafe") {
    loader.loadNearbyPlaces(platform::Location::make({51.5, -0.12}), 9000, types, recorder());
  }

  void details(const std::string& reference) {
    app::Place place;
    place.reference = reference;
    loader.loadPlaceDetails(place, recorder());
  }

  // Every request started so far has run its completion.
  void finish() { ASSERT_TRUE(platform::HttpSession::waitUntilIdle(10.0)); }

  std::string nearbyPathWithoutKey() const {
    return "/maps/api/place/nearbysearch/json?location=51.5,-0.12&radius=9000&sensor=true&types=cafe&key=";
  }

  platform::ConsoleCapture console;
  LoopbackHttpServer server;
  app::PlacesLoader loader;
  testing_support::Mailbox<HandlerCall> calls;
};

TEST_F(PlacesLoaderTest, NearbyUrlCarriesLocationRadiusSensorTypesAndKeyInOrder) {
  server.answer({200, R"({"results":[],"status":"ZERO_RESULTS"})"});
  nearby();
  finish();
  EXPECT_EQ(server.targets(), std::vector<std::string>{nearbyPathWithoutKey() + testing_support::kTestKey});
  const auto lines = console.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], server.origin() + nearbyPathWithoutKey());
  EXPECT_EQ(lines[1], R"({"results":[],"status":"ZERO_RESULTS"})");
}

TEST_F(PlacesLoaderTest, DefaultBaseUrlIsTheSettingsOrigin) {
  EXPECT_EQ(app::PlacesLoader().apiURL, "http://127.0.0.1:9/maps/api/place/");
}

// One row per condition of the failure table, for both requests.
TEST_F(PlacesLoaderTest, EachAnswerIsHandledAsTheFailureTableSays) {
  struct Row {
    const char* name;
    std::optional<LoopbackHttpServer::Reply> reply;  // absent: connection refused
    bool handlerCalled;
    bool withAnswer;
    std::vector<std::string> nearbyLogAfterUrl;  // "<error>" stands for the one error line
    std::vector<std::string> detailsLog;
  };
  const std::string object = R"({"result":{"website":"https://w.example/"},"status":"OK"})";
  // An object 70 000 levels deep: well under the body limit, far over the nesting limit.
  const std::string deep = "{\"a\":" + std::string(70000, '[') + std::string(70000, ']') + "}";
  const Row rows[] = {
      {"connection refused", std::nullopt, false, false, {"<error>"}, {"<error>"}},
      {"404 with an object", LoopbackHttpServer::Reply{404, object}, false, false, {}, {}},
      {"200 with an empty body", LoopbackHttpServer::Reply{200, ""}, true, false, {}, {"0 bytes"}},
      {"200 with an array", LoopbackHttpServer::Reply{200, "[1,2]"}, false, false, {}, {"5 bytes"}},
      {"200 with a string", LoopbackHttpServer::Reply{200, "\"x\""}, false, false, {}, {"3 bytes"}},
      {"200 with an object", LoopbackHttpServer::Reply{200, object}, true, true, {object}, {"57 bytes"}},
      {"200 nested too deeply", LoopbackHttpServer::Reply{200, deep}, true, false, {}, {"140006 bytes"}},
  };
  const std::string refusedOrigin = "http://127.0.0.1:" + std::to_string(testing_support::closedLoopbackPort());
  for (const auto& row : rows) {
    for (const bool isNearby : {true, false}) {
      SCOPED_TRACE(std::string(row.name) + (isNearby ? " (nearby)" : " (details)"));
      console.clear();
      loader.apiURL = (row.reply ? server.origin() : refusedOrigin) + "/maps/api/place/";
      if (row.reply) server.answer(*row.reply);
      isNearby ? nearby() : details("ref");
      finish();

      const auto call = calls.take(row.handlerCalled ? 10.0 : 0.0);
      EXPECT_EQ(call.has_value(), row.handlerCalled);
      EXPECT_EQ(calls.size(), 0u);
      if (call) {
        EXPECT_EQ(call->answer.has_value(), row.withAnswer);
        EXPECT_EQ(call->error.has_value(), !row.withAnswer);
        EXPECT_NE(call->thread, std::this_thread::get_id());
        if (call->error) {
          EXPECT_EQ(call->error->domain, "JSON");
        }
        if (call->answer) {
          EXPECT_EQ(call->answer->at("status"), "OK");
        }
      }

      auto lines = console.lines();
      if (isNearby) {
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), loader.apiURL + nearbyPathWithoutKey().substr(std::string("/maps/api/place/").size()));
        lines.erase(lines.begin());
      }
      const auto& expected = isNearby ? row.nearbyLogAfterUrl : row.detailsLog;
      ASSERT_EQ(lines.size(), expected.size());
      for (std::size_t i = 0; i < lines.size(); ++i) {
        if (expected[i] == "<error>") {
          EXPECT_NE(lines[i].find("Could not connect to the server."), std::string::npos) << lines[i];
          EXPECT_NE(lines[i].find("&key="), std::string::npos) << lines[i];  // the URL, less the key's value
        } else if (expected[i] == object) {
          EXPECT_EQ(lines[i], R"({"result":{"website":"https://w.example/"},"status":"OK"})");
        } else {
          EXPECT_EQ(lines[i], expected[i]);
        }
      }
    }
  }
}

TEST_F(PlacesLoaderTest, ServiceWithASelfSignedCertificateIsATransportError) {
  const auto folder = testing_support::makeTestFolder("loader-self-signed");
  std::filesystem::path certificate;
  std::filesystem::path key;
  ASSERT_TRUE(testing_support::writeSelfSignedCertificate(folder, certificate, key));
  LoopbackHttpServer secure(certificate, key);
  secure.answer({200, R"({"results":[]})"});
  loader.apiURL = secure.origin() + "/maps/api/place/";
  nearby();
  details("r");
  finish();
  EXPECT_FALSE(calls.take(0.0));
  EXPECT_TRUE(secure.targets().empty());  // no request got past the handshake
  int errorLines = 0;
  for (const auto& line : console.lines()) {
    if (line.find("An SSL error has occurred") != std::string::npos) ++errorLines;
  }
  EXPECT_EQ(errorLines, 2);
}

TEST_F(PlacesLoaderTest, UnreachableNetworkShowsTheStatusAndStillSends) {
  platform::Reachability::setProbe([] { return std::optional<bool>(false); });
  loader.apiURL = "http://127.0.0.1:" + std::to_string(testing_support::closedLoopbackPort()) + "/maps/api/place/";
  nearby();
  EXPECT_TRUE(platform::ProgressDisplay::shared().showsError());
  EXPECT_EQ(platform::ProgressDisplay::shared().status(), "No Internet Connection.");
  finish();
  EXPECT_FALSE(calls.take(0.0));
  ASSERT_EQ(console.lines().size(), 2u);  // the URL, then the one error line
  EXPECT_NE(console.lines()[1].find("Could not connect"), std::string::npos);

  platform::ProgressDisplay::shared().dismiss();
  loader.apiURL = server.origin() + "/maps/api/place/";
  details("r");
  EXPECT_EQ(platform::ProgressDisplay::shared().status(), "No Internet Connection.");
  finish();
  EXPECT_EQ(server.targets().size(), 1u);
}

TEST_F(PlacesLoaderTest, NoTestOrAReachableNetworkShowsNothing) {
  for (const std::optional<bool> answer : {std::optional<bool>(), std::optional<bool>(true)}) {
    platform::Reachability::setProbe([answer] { return answer; });
    nearby();
    EXPECT_FALSE(platform::ProgressDisplay::shared().isVisible());
  }
  finish();
  EXPECT_EQ(server.targets().size(), 2u);
}

TEST_F(PlacesLoaderTest, DetailsReferenceIsPercentEncodedAndTheKeyIsNot) {
  details("Cm a&b=c/d?e#f+g");
  finish();  // each request has its own session: one at a time keeps the order
  details("");
  finish();
  const std::string key = testing_support::kTestKey;
  EXPECT_EQ(server.targets(),
            (std::vector<std::string>{
                "/maps/api/place/details/json?reference=Cm%20a%26b%3Dc%2Fd%3Fe%23f%2Bg&sensor=true&key=" + key,
                "/maps/api/place/details/json?reference=&sensor=true&key=" + key}));
  // The details request logs no URL: only the byte counts.
  EXPECT_EQ(console.lines(), (std::vector<std::string>{"2 bytes", "2 bytes"}));
}

TEST_F(PlacesLoaderTest, TextThatMakesNoUrlSendsNothing) {
  nearby("gas station");  // a space: not a URL
  loader.apiURL = "not a base/";
  details("r");
  finish();
  EXPECT_TRUE(server.targets().empty());
  EXPECT_TRUE(console.lines().empty());
  EXPECT_FALSE(calls.take(0.0));
}

TEST(KeyRedaction, LeavesOutTheValueOfEveryKeyParameterAndTheKeyItself) {
  const std::string key = "k3y-value";
  EXPECT_EQ(app::withoutKeyValue("https://h/p?a=1&key=k3y-value", key), "https://h/p?a=1&key=");
  EXPECT_EQ(app::withoutKeyValue("https://h/p?key=k3y-value&b=2 and url=https://h/q?x=1&key=other}", key),
            "https://h/p?key=&b=2 and url=https://h/q?x=1&key=}");
  EXPECT_EQ(app::withoutKeyValue("monkey=3 hotkey=k3y-value", key), "monkey=3 hotkey=");
  EXPECT_EQ(app::withoutKeyValue("no key here", key), "no key here");
}

TEST(KeyRedaction, CopiesNestedInsideEachOtherLeaveNoKeyBehind) {
  const std::string key = testing_support::kTestKey;
  const std::string twice = key.substr(0, 10) + key + key.substr(10);
  const std::string thrice = key.substr(0, 20) + twice + key.substr(20);
  for (const std::string& text : {twice, thrice, "a" + twice + "&key=" + thrice + "b", key + key}) {
    EXPECT_EQ(app::withoutKey(text, key).find(key), std::string::npos) << text;
    EXPECT_EQ(app::withoutKeyValue(text, key).find(key), std::string::npos) << text;
  }
  EXPECT_EQ(app::withoutKey("a" + thrice + "b", key), "ab");
}

TEST_F(PlacesLoaderTest, LoggedAnswerIsTheAnswersJsonWithOnlyTheKeyTakenOut) {
  const std::string key = testing_support::kTestKey;
  const std::string twice = key.substr(0, 5) + key + key.substr(5);
  const nlohmann::json answer = {
      {"results", {{{"icon", "https://h/i?x=1&key=" + key + "&b=\"q\""}, {"name", "say \"key=1\" and ," + twice}}}},
      {"note" + key, "key=\\\"}"},
      {"status", "OK"}};
  server.answer({200, answer.dump()});
  nearby();
  finish();
  ASSERT_TRUE(calls.take());
  const auto lines = console.lines();
  ASSERT_EQ(lines.size(), 2u);
  const auto logged = platform::parseJson(lines[1]);
  ASSERT_TRUE(logged.ok()) << lines[1];
  EXPECT_EQ(logged.value(),
            (nlohmann::json{{"results", {{{"icon", "https://h/i?x=1&key=&b=\"q\""}, {"name", "say \"key=1\" and ,"}}}},
                            {"note", "key=\\\"}"},
                            {"status", "OK"}}));
}

}  // namespace

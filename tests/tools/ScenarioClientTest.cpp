// The app's own places client, run against the stand-in in each of its
// scenarios, with what the stand-in logged of every request.
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/places/NearbyResults.h"
#include "app/places/Place.h"
#include "app/places/PlacesLoader.h"
#include "platform/core/Console.h"
#include "platform/geo/Polyline.h"
#include "platform/net/HttpSession.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Image.h"
#include "tests/app/TestSettings.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/Mailbox.h"
#include "tools/places-standin/FixturePlaces.h"
#include "tools/places-standin/PlacesStandin.h"

namespace {

// The first cafe's reference, "cafe/0?q=a&b+c %41#ø", and the last of its
// photos' references, as a URL query value must carry them.
const std::string kCafeReference = "cafe%2F0%3Fq%3Da%26b%2Bc%20%2541%23%C3%B8";
const std::string kCafePhoto = "cafe%2F0%2Fphoto%201%3Fx%3D1%26y%3D2%2B%257E%23%C3%BC";
// Expected logged queries, with the key shown as ***: the app's loader must send its parameters in
// exactly this order.
const std::string kNearbyQuery = "location=51.50998,-0.1337&radius=9000&sensor=true&types=cafe&key=***";
const std::string kDetailsQuery = "reference=" + kCafeReference + "&sensor=true&key=***";

// One record per call of a loader handler, holding an answer, an error, or neither.
struct HandlerCall {
  std::optional<app::JsonDictionary> answer;
  std::optional<platform::Error> error;
};

// status stays 0 when no HTTP response arrived, as on a transport failure.
struct Fetched {
  long status = 0;
  std::string body;
};

class ScenarioClient : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every test sees the network as reachable, and TearDown sets the probe back to empty.
    platform::Reachability::setProbe([] { return std::optional<bool>(true); });
  }
  void TearDown() override {
    // Waits for requests still in flight so none outlives the test, then checks that the captured
    // console never printed the test key.
    EXPECT_TRUE(platform::HttpSession::waitUntilIdle(10.0));
    for (const auto& line : console.lines()) EXPECT_EQ(line.find(testing_support::kTestKey), std::string::npos) << line;
    platform::Reachability::setProbe({});
  }

  void startWith(const std::vector<std::string>& scenarios) {
    folder = testing_support::makeTestFolder("scenario-client");
    standin::StandinOptions options;
    options.apiKey = testing_support::kTestKey;
    options.logFile = folder / "requests.jsonl";
    for (const auto& name : scenarios) ASSERT_TRUE(options.scenarios.add(name).ok()) << name;
    service = std::make_unique<standin::PlacesStandin>(options);
    ASSERT_TRUE(service->start().ok());
    loader.apiURL = service->origin() + "/maps/api/place/";
  }

  app::PlacesLoader::Handler recorder() {
    // Each call of the returned handler puts one HandlerCall in the mailbox, so calls.size()
    // counts how often the loader answered.
    return [this](auto answer, auto error) { calls.put({std::move(answer), std::move(error)}); };
  }

  void searchCafes() {
    loader.loadNearbyPlaces(platform::Location::make(standin::kDemoLocation), 9000, "cafe", recorder());
  }
  void askDetailsOfFirstCafe() {
    app::Place place;
    // Only the raw, unescaped reference is set, and the logged query shows that the loader sent it
    // escaped as kCafeReference.
    place.reference = standin::fixturePlaces().front().reference;
    loader.loadPlaceDetails(place, recorder());
  }

  // A plain GET through the platform's HTTP client, redirects followed.
  Fetched fetch(const std::string& url) {
    testing_support::Mailbox<Fetched> fetched;
    const auto parsed = platform::Url::parse(url);
    EXPECT_TRUE(parsed) << url;
    if (!parsed) return {};
    // The mailbox carries the callback's result back to this thread, where take() waits for it;
    // without a response, the status is 0.
    platform::HttpSession::make()->get(*parsed, [&fetched](auto body, auto response, auto) {
      fetched.put({response ? response->statusCode : 0, body.value_or("")});
    });
    return fetched.take().value_or(Fetched{});
  }

  std::vector<nlohmann::json> logLines() const {
    std::ifstream in(folder / "requests.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line, nullptr, false));
    return lines;
  }

  static nlohmann::json logged(const std::string& path, const std::string& query, int status) {
    return {{"method", "GET"}, {"path", path}, {"query", query}, {"status", status}};
  }

  platform::ConsoleCapture console;
  std::filesystem::path folder;
  std::unique_ptr<standin::PlacesStandin> service;
  app::PlacesLoader loader;
  testing_support::Mailbox<HandlerCall> calls;
};

// answer means the handler got a dictionary, parseError means it got an error, and nothing means
// it was never called.
enum class Outcome { answer, parseError, nothing };

TEST_F(ScenarioClient, EachAnswerScenarioEndsAsTheClientPromises) {
  enum class Request { nearby, details };
  struct Case {
    std::vector<std::string> scenarios;
    Request request;
    Outcome outcome;
    int loggedStatus;
    std::size_t consoleLines;  // nearby: its URL line first; details: the byte count on status 200
  };
  // A 404, a JSON array or a connection closed mid-answer leave the handler uncalled. An empty or
  // non-JSON body reaches it as a parse error, and the slow scenario still ends in an answer.
  const Case cases[] = {
      {{}, Request::nearby, Outcome::answer, 200, 2},
      {{}, Request::details, Outcome::answer, 200, 1},
      {{"status-404"}, Request::nearby, Outcome::nothing, 404, 1},
      {{"status-404"}, Request::details, Outcome::nothing, 404, 0},
      {{"empty-200"}, Request::nearby, Outcome::parseError, 200, 1},
      {{"empty-200"}, Request::details, Outcome::parseError, 200, 1},
      {{"json-array"}, Request::nearby, Outcome::nothing, 200, 1},
      {{"json-array"}, Request::details, Outcome::nothing, 200, 1},
      {{"not-json"}, Request::nearby, Outcome::parseError, 200, 1},
      {{"not-json"}, Request::details, Outcome::parseError, 200, 1},
      {{"closed-mid-answer"}, Request::nearby, Outcome::nothing, 200, 2},  // the transport error
      {{"closed-mid-answer"}, Request::details, Outcome::nothing, 200, 1},
      {{"slow=0.2"}, Request::nearby, Outcome::answer, 200, 2},
      {{"slow=0.2", "not-json"}, Request::details, Outcome::parseError, 200, 1},
  };
  for (const auto& c : cases) {
    const std::string label =
        ::testing::PrintToString(c.scenarios) + (c.request == Request::nearby ? " nearby" : " details");
    startWith(c.scenarios);
    // Cleared after the start, so only lines printed while handling the request are counted.
    console.clear();
    if (c.request == Request::nearby) {
      searchCafes();
    } else {
      askDetailsOfFirstCafe();
    }
    ASSERT_TRUE(platform::HttpSession::waitUntilIdle(10.0)) << label;
    // Once the session is idle, the handler has been called either once or not at all.
    EXPECT_EQ(calls.size(), c.outcome == Outcome::nothing ? 0u : 1u) << label;
    if (c.outcome != Outcome::nothing) {
      const auto call = calls.take(0.0);
      ASSERT_TRUE(call) << label;
      EXPECT_EQ(call->answer.has_value(), c.outcome == Outcome::answer) << label;
      EXPECT_EQ(call->error.has_value(), c.outcome == Outcome::parseError) << label;
      if (c.outcome == Outcome::answer) {
        EXPECT_EQ(call->answer->at("status"), "OK") << label;
      }
    }
    EXPECT_EQ(console.lines().size(), c.consoleLines) << label << ::testing::PrintToString(console.lines());
    const auto lines = logLines();
    // Exactly one log line, whatever the scenario did to the answer: the loader made one request
    // and did not retry.
    ASSERT_EQ(lines.size(), 1u) << label;
    EXPECT_EQ(lines[0], c.request == Request::nearby
                            ? logged("/maps/api/place/nearbysearch/json", kNearbyQuery, c.loggedStatus)
                            : logged("/maps/api/place/details/json", kDetailsQuery, c.loggedStatus))
        << label;
    service.reset();
  }
}

TEST_F(ScenarioClient, AwkwardReferencesTravelExactlyAndFindTheirPlace) {
  // Details come first and nearby search second, so the log holds details, nearby, the photo
  // redirect and the picture in that order; lines[1] is not compared here.
  startWith({});
  askDetailsOfFirstCafe();
  const auto details = calls.take();
  ASSERT_TRUE(details && details->answer);
  EXPECT_EQ(details->answer->at("result").at("name"), standin::fixturePlaces().front().name);

  searchCafes();
  const auto nearby = calls.take();
  ASSERT_TRUE(nearby && nearby->answer);
  app::Settings settings = app::AppSettings::current();
  settings.placesServiceOrigin = service->origin();
  const auto places =
      app::placesFromNearbyAnswer(*nearby->answer, platform::Location::make(standin::kDemoLocation), settings);
  ASSERT_FALSE(places.empty());
  EXPECT_EQ(places.front()->placeName, standin::fixturePlaces().front().name);
  EXPECT_EQ(places.front()->reference, standin::fixturePlaces().front().reference);

  // fetch follows the 302 redirect, so the final status is the picture's 200 and both requests are
  // logged.
  const auto photo = fetch(places.front()->imageUrl);
  EXPECT_EQ(photo.status, 200);
  const auto lines = logLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], logged("/maps/api/place/details/json", kDetailsQuery, 200));
  EXPECT_EQ(lines[2], logged("/maps/api/place/photo",
                             "maxwidth=400&photoreference=" + kCafePhoto + "&sensor=false&key=***", 302));
  EXPECT_EQ(lines[3],
            logged("/pictures/" + standin::fixturePlaces().front().photos.back().pictureId + "/400.jpg", "", 200));
}

TEST_F(ScenarioClient, PhotoScenariosLeaveNothingAnImageViewCouldShow) {
  struct Case {
    const char* scenario;
    long status;
    bool picture;
  };
  // photo-404 makes the picture answer 404, and photo-not-picture answers 200 with bytes that are
  // no image; either way Image::fromBytes must give nothing.
  for (const auto& c :
       {Case{nullptr, 200, true}, Case{"photo-404", 404, false}, Case{"photo-not-picture", 200, false}}) {
    startWith(c.scenario ? std::vector<std::string>{c.scenario} : std::vector<std::string>{});
    const auto& cafe = standin::fixturePlaces().front();
    app::Settings settings = app::AppSettings::current();
    settings.placesServiceOrigin = service->origin();
    const auto fetched = fetch(settings.photoBaseURL() + kCafePhoto + "&sensor=false&key=" + testing_support::kTestKey);
    EXPECT_EQ(fetched.status, c.status) << c.scenario;
    const auto image = platform::Image::fromBytes(
        std::span(reinterpret_cast<const std::uint8_t*>(fetched.body.data()), fetched.body.size()));
    EXPECT_EQ(image != nullptr, c.picture) << c.scenario;
    if (image) {
      EXPECT_EQ(image->pixelWidth(), 400);
    }
    const auto lines = logLines();
    // Two lines: the photo redirect, then the picture with the scenario's status.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1],
              logged("/pictures/" + cafe.photos.back().pictureId + "/400.jpg", "", static_cast<int>(c.status)));
    service.reset();
  }
}

TEST_F(ScenarioClient, RouteScenariosAnswerOkNoRouteOrAnErrorStatus) {
  struct Case {
    const char* scenario;
    long status;
    const char* code;
    std::size_t routes;
  };
  // no-route answers 200 with code NoRoute and no routes, and route-error answers 500 with
  // InternalError.
  for (const auto& c : {Case{nullptr, 200, "Ok", 1}, Case{"no-route", 200, "NoRoute", 0},
                        Case{"route-error", 500, "InternalError", 0}}) {
    startWith(c.scenario ? std::vector<std::string>{c.scenario} : std::vector<std::string>{});
    const auto fetched = fetch(service->origin() +
                               "/route/v1/driving/-0.1337,51.50998;-0.1098,51.5212"
                               "?overview=full&geometries=polyline&alternatives=false");
    EXPECT_EQ(fetched.status, c.status);
    const auto answer = nlohmann::json::parse(fetched.body, nullptr, false);
    ASSERT_TRUE(answer.is_object()) << c.code;
    EXPECT_EQ(answer["code"], c.code);
    // value() gives an empty array when the answer has no routes field, so both error scenarios
    // expect a count of 0.
    const auto routes = answer.value("routes", nlohmann::json::array());
    ASSERT_EQ(routes.size(), c.routes);
    if (c.routes > 0) {
      const auto points = platform::polyline::decode(routes[0]["geometry"].get<std::string>());
      ASSERT_TRUE(points.ok());
      // The decoded path must end at the destination, which the target writes longitude first.
      EXPECT_NEAR(points.value().back().latitude, 51.5212, 1e-5);
    }
    service.reset();
  }
}

}  // namespace

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/places/NearbyResults.h"
#include "app/places/Place.h"
#include "app/places/PlacesLoader.h"
#include "app/screens/ViewController.h"
#include "platform/core/Console.h"
#include "platform/core/RunLoop.h"
#include "platform/geo/Location.h"
#include "platform/net/HttpSession.h"
#include "platform/net/Reachability.h"
#include "tests/app/TestSettings.h"
#include "tests/support/Mailbox.h"
#include "tests/support/RealTimeLoop.h"
#include "tools/places-standin/FixturePlaces.h"
#include "tools/places-standin/PlacesStandin.h"

namespace {

class EndToEnd : public testing_support::RealTimeLoopTest {
 protected:
  void SetUp() override {
    RealTimeLoopTest::SetUp();
    // A fixed probe makes the network count as reachable whatever the host's state.
    platform::Reachability::setProbe([] { return std::optional<bool>(true); });
    standin::StandinOptions options;
    options.apiKey = testing_support::kTestKey;
    service = std::make_unique<standin::PlacesStandin>(options);
    ASSERT_TRUE(service->start().ok());
    loader.apiURL = service->origin() + "/maps/api/place/";
  }
  void TearDown() override {
    EXPECT_TRUE(platform::HttpSession::waitUntilIdle(10.0));
    for (const auto& line : console.lines()) EXPECT_EQ(line.find(testing_support::kTestKey), std::string::npos);
    service.reset();
    // An empty probe is set back, so later tests do not inherit the forced answer.
    platform::Reachability::setProbe({});
    RealTimeLoopTest::TearDown();
  }

  platform::ConsoleCapture console;
  std::unique_ptr<standin::PlacesStandin> service;
  app::PlacesLoader loader;
};

TEST_F(EndToEnd, CafesAroundTheDemoLocationArriveInOrderThenDetailsFillContactData) {
  std::vector<const standin::FixturePlace*> expected;
  for (const auto& place : standin::fixturePlaces()) {
    // The expected list is built with the same filter the request uses: cafes within 9000 m of the
    // demo location, kept in fixture order.
    if (place.category == "cafe" && platform::geodesicDistance(standin::kDemoLocation, place.coordinate) <= 9000.0) {
      expected.push_back(&place);
    }
  }
  // At least 12 cafes, so the order check covers many places.
  ASSERT_GE(expected.size(), 12u);

  auto screen = platform::Object::make<app::ViewController>();
  screen->searchKey = "cafe";
  const auto fix = platform::Location::make(standin::kDemoLocation);
  std::atomic<bool> parsedOffMain{false};
  loader.loadNearbyPlaces(fix, 9000, screen->searchKey, [screen, fix, &parsedOffMain](auto answer, auto) {
    // Records that the answer is parsed off the main thread; the flag is atomic because it is
    // written there.
    parsedOffMain = !platform::RunLoop::main().isMainThread();
    screen->parseNearbyPlaces(answer, fix);
  });
  // Waits until the screen has as many places as expected, then checks each one in order. Each
  // marker must point at the same Place object as the place at its index.
  ASSERT_TRUE(runMainLoopUntil([&] { return screen->places.size() == expected.size(); }));
  EXPECT_TRUE(parsedOffMain);
  ASSERT_EQ(screen->markers().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(screen->places[i]->placeName, expected[i]->name);
    EXPECT_EQ(screen->places[i]->reference, expected[i]->reference);
    EXPECT_EQ(screen->markers()[i]->place, screen->places[i]);
    EXPECT_EQ(screen->places[i]->curLocation, fix);
  }
  // The logged request ends in "key=" with nothing after it, so the key does not reach the
  // console.
  EXPECT_EQ(console.lines().front(),
            loader.apiURL + "nearbysearch/json?location=51.50998,-0.1337&radius=9000&sensor=true&types=cafe&key=");

  // The details answer is read on the HTTP thread and stored on the main one.
  const auto place = screen->places.front();
  ASSERT_FALSE(expected.front()->website.empty());
  bool stored = false;
  loader.loadPlaceDetails(*place, [place, &stored](auto answer, auto) {
    // An answer without a "result" object is ignored, so stored stays false and the wait below
    // fails.
    if (!answer || !answer->contains("result") || !answer->at("result").is_object()) return;
    const auto result = answer->at("result");
    // The result is copied into a task on the main loop, so the place's fields change only on the
    // main thread.
    platform::RunLoop::main().post([place, result, &stored] {
      if (result.contains("formatted_phone_number")) place->phoneNumber = result["formatted_phone_number"];
      if (result.contains("website")) place->website = result["website"];
      stored = true;
    });
  });
  ASSERT_TRUE(runMainLoopUntil([&] { return stored; }));
  EXPECT_EQ(place->phoneNumber, expected.front()->phoneNumber);
  EXPECT_EQ(place->website, expected.front()->website);
}

TEST_F(EndToEnd, AServiceThatRefusesTheKeyGivesNoPlaces) {
  standin::StandinOptions options;
  options.apiKey = "a-key-other-than-the-one-the-app-sends0";
  standin::PlacesStandin refusing(options);
  ASSERT_TRUE(refusing.start().ok());
  loader.apiURL = refusing.origin() + "/maps/api/place/";

  auto screen = platform::Object::make<app::ViewController>();
  const auto fix = platform::Location::make(standin::kDemoLocation);
  std::atomic<bool> denied{false};
  loader.loadNearbyPlaces(fix, 9000, "cafe", [screen, fix, &denied](auto answer, auto) {
    denied = answer && answer->at("status") == "REQUEST_DENIED";
    screen->parseNearbyPlaces(answer, fix);
  });
  // Waiting for HTTP and then draining the main loop ensures the callback and any work it posted
  // have run before the checks.
  ASSERT_TRUE(platform::HttpSession::waitUntilIdle(10.0));
  platform::RunLoop::main().drain();
  EXPECT_TRUE(denied);
  EXPECT_TRUE(screen->places.empty());
}

TEST_F(EndToEnd, PhotoUrlOfAParsedPlaceFetchesItsPicture) {
  // The same answer read with settings that point at the stand-in.
  app::Settings settings = app::AppSettings::current();
  // A local copy is changed, so the shared current settings stay as they were.
  settings.placesServiceOrigin = service->origin();
  testing_support::Mailbox<std::vector<std::shared_ptr<app::Place>>> parsed;
  const auto fix = platform::Location::make(standin::kDemoLocation);
  loader.loadNearbyPlaces(fix, 9000, "bank", [&parsed, &settings, fix](auto answer, auto) {
    // A missing answer puts an empty list, so take() still returns and the test fails on the empty
    // check rather than waiting.
    parsed.put(answer ? app::placesFromNearbyAnswer(*answer, fix, settings)
                      : std::vector<std::shared_ptr<app::Place>>{});
  });
  const auto places = parsed.take();
  ASSERT_TRUE(places && !places->empty());
  const auto& place = *places->front();
  // rfind with start 0 returns 0 only when imageUrl begins with photoBaseURL.
  ASSERT_EQ(place.imageUrl.rfind(settings.photoBaseURL(), 0), 0u);

  struct Fetched {
    long status;
    std::string contentType;
    std::string start;
  };
  testing_support::Mailbox<Fetched> fetched;
  const auto url = platform::Url::parse(place.imageUrl);
  ASSERT_TRUE(url);
  platform::HttpSession::make()->get(*url, [&fetched](auto body, auto response, auto) {
    // A missing response gives status 0 and no type, and a missing body gives an empty start. A
    // failed fetch therefore shows up as a mismatch below.
    fetched.put(
        {response ? response->statusCode : 0, response ? response->contentType : "", body ? body->substr(0, 4) : ""});
  });
  const auto photo = fetched.take();
  ASSERT_TRUE(photo);
  EXPECT_EQ(photo->status, 200);
  EXPECT_EQ(photo->contentType, "image/jpeg");
  EXPECT_EQ(photo->start.substr(0, 3), "\xFF\xD8\xFF");
}

}  // namespace

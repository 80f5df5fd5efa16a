/*
 * Checks how a Places nearby answer becomes Place objects. placesFromNearbyAnswer reads each
 * result by the type of its values and skips results lacking required data without stopping. It
 * rejects the whole answer when results is missing, is not an array, or holds a non-object, and
 * stops at kMaximumNearbyPlaces. fullResult builds a complete result, answerOf wraps results into
 * an OK answer, and parse runs the parser with the current settings. The last two tests drive
 * ViewController::parseNearbyPlaces, whose places and markers only appear after the manual main
 * loop is drained.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/places/NearbyResults.h"
#include "app/places/Place.h"
#include "app/screens/ViewController.h"
#include "platform/json/JsonSerialization.h"
#include "tests/app/TestSettings.h"
#include "tests/support/ManualTime.h"

namespace {

// Expected photo URL prefix; the origin matches the settings origin that the loader tests expect
// as the default base.
const std::string kPhotoBase = "http://127.0.0.1:9/maps/api/place/photo?maxwidth=400&photoreference=";
// The expected URL ends with the sensor flag and the test key, after the photo reference.
const std::string kPhotoEnd = std::string("&sensor=false&key=") + testing_support::kTestKey;

// A result with every value the parser reads; `change` edits it.
nlohmann::json fullResult(const std::string& name = "Regent Cafe") {
  // The name is spliced into the JSON text unescaped, so callers pass names without quotes or
  // backslashes.
  return nlohmann::json::parse(R"({
    "geometry": {"location": {"lat": 51.51, "lng": -0.135}},
    "reference": "ref-1", "name": ")" +
                               name + R"(", "vicinity": "12 Regent Street, London",
    "rating": 4.5, "user_ratings_total": 120,
    "photos": [{"photo_reference": "photo-1"}],
    "opening_hours": {"open_now": false}})");
}

// Give it an array: a braced list of one result would be the result itself.
app::JsonDictionary answerOf(nlohmann::json results) {
  // Converts to the dictionary type the parser takes, adding status OK as a real answer has.
  return nlohmann::json{{"results", std::move(results)}, {"status", "OK"}}.get<app::JsonDictionary>();
}

std::vector<std::shared_ptr<app::Place>> parse(const app::JsonDictionary& answer,
                                               const platform::LocationRef& from = nullptr) {
  // from defaults to null, which the parser stores as the place's curLocation.
  return app::placesFromNearbyAnswer(answer, from, app::AppSettings::current());
}

TEST(NearbyResults, FullResultFillsEveryField) {
  const auto search = platform::Location::make({51.50998, -0.1337});
  const auto places = parse(answerOf(nlohmann::json::array({fullResult()})), search);
  ASSERT_EQ(places.size(), 1u);
  const auto& place = *places[0];
  EXPECT_EQ(place.desLocation->coordinate(), (platform::Coordinate{51.51, -0.135}));
  // location() returns the same shared location object as desLocation, not a copy.
  EXPECT_EQ(place.location(), place.desLocation);
  // The search location is attached to each place as where the user searched from.
  EXPECT_EQ(place.curLocation, search);
  EXPECT_EQ(place.reference, "ref-1");
  EXPECT_EQ(place.placeName, "Regent Cafe");
  EXPECT_EQ(place.address, "12 Regent Street, London");
  EXPECT_EQ(place.rating, 4.5);
  EXPECT_EQ(place.totalUserRating, 120);
  // open_now false is read through; a missing value would default to open.
  EXPECT_FALSE(place.openNow);
  EXPECT_EQ(place.imageUrl, kPhotoBase + "photo-1" + kPhotoEnd);
  // title() stays empty even though placeName is set.
  EXPECT_FALSE(place.title());
  // A nearby result carries no phone or website, so both stay empty until details load.
  EXPECT_EQ(place.phoneNumber, "");
  EXPECT_EQ(place.website, "");
}

// Each row edits one value of a full result and names what the place gets.
TEST(NearbyResults, EachValueIsReadAsItsKindAllows) {
  using Json = nlohmann::json;
  // A skipped row means the result yields no place; otherwise check inspects the place it yields.
  struct Row {
    const char* what;
    std::vector<std::string> path;  // member to change; an empty last step removes it
    std::optional<Json> value;      // absent: remove the member
    bool skipped;
    std::function<void(const app::Place&)> check;
  };
  // Rows show the reading rules. Location, geometry, reference and name are required with their
  // exact types. A rating of 4.3 yields 4.300000190734863, a single-precision value, and 1e300
  // overflows to infinity. The ratings total truncates 12.7 to 12 and saturates at the int64
  // maximum. Text where a number is expected falls back to the default.
  const Row rows[] = {
      {"no lat", {"geometry", "location", "lat"}, std::nullopt, true, nullptr},
      {"lng as text", {"geometry", "location", "lng"}, Json("-0.1"), true, nullptr},
      {"geometry not an object", {"geometry"}, Json::array({1}), true, nullptr},
      {"no reference", {"reference"}, std::nullopt, true, nullptr},
      {"reference a number", {"reference"}, Json(7), true, nullptr},
      {"no name", {"name"}, std::nullopt, true, nullptr},
      {"name null", {"name"}, Json(nullptr), true, nullptr},
      {"no vicinity", {"vicinity"}, std::nullopt, false, [](const app::Place& p) { EXPECT_EQ(p.address, ""); }},
      {"rating 4.3", {"rating"}, Json(4.3), false, [](const app::Place& p) { EXPECT_EQ(p.rating, 4.300000190734863); }},
      {"rating as text", {"rating"}, Json("4.3"), false, [](const app::Place& p) { EXPECT_EQ(p.rating, 0.0); }},
      {"no rating", {"rating"}, std::nullopt, false, [](const app::Place& p) { EXPECT_EQ(p.rating, 0.0); }},
      {"rating beyond float",
       {"rating"},
       Json(1e300),
       false,
       [](const app::Place& p) { EXPECT_TRUE(std::isinf(p.rating)); }},
      {"ratings total 12.7",
       {"user_ratings_total"},
       Json(12.7),
       false,
       [](const app::Place& p) { EXPECT_EQ(p.totalUserRating, 12); }},
      {"ratings total beyond 64 bits",
       {"user_ratings_total"},
       Json(1e30),
       false,
       [](const app::Place& p) { EXPECT_EQ(p.totalUserRating, std::numeric_limits<std::int64_t>::max()); }},
      {"no ratings total",
       {"user_ratings_total"},
       std::nullopt,
       false,
       [](const app::Place& p) { EXPECT_EQ(p.totalUserRating, 0); }},
      {"ratings total as text",
       {"user_ratings_total"},
       Json("12"),
       false,
       [](const app::Place& p) { EXPECT_EQ(p.totalUserRating, 0); }},
      {"no opening hours", {"opening_hours"}, std::nullopt, false, [](const app::Place& p) { EXPECT_TRUE(p.openNow); }},
      {"opening hours without open_now",
       {"opening_hours"},
       Json::object(),
       false,
       [](const app::Place& p) { EXPECT_TRUE(p.openNow); }},
      {"open_now as text",
       {"opening_hours", "open_now"},
       Json("false"),
       false,
       [](const app::Place& p) { EXPECT_TRUE(p.openNow); }},
      {"no photos",
       {"photos"},
       std::nullopt,
       false,
       [](const app::Place& p) { EXPECT_EQ(p.imageUrl, kPhotoBase + kPhotoEnd); }},
      {"photos A, none, C",
       {"photos"},
       Json::parse(R"([{"photo_reference":"A"},{"width":1},{"photo_reference":"C"}])"),
       false,
       [](const app::Place& p) { EXPECT_EQ(p.imageUrl, kPhotoBase + "C" + kPhotoEnd); }},
      {"photos A, none",
       {"photos"},
       Json::parse(R"([{"photo_reference":"A"},{"photo_reference":5}])"),
       false,
       [](const app::Place& p) { EXPECT_EQ(p.imageUrl, kPhotoBase + "A" + kPhotoEnd); }},
      {"photos with a non-object",
       {"photos"},
       Json::parse(R"([{"photo_reference":"A"},"B"])"),
       false,
       [](const app::Place& p) { EXPECT_EQ(p.imageUrl, kPhotoBase + kPhotoEnd); }},
      {"photo reference needing escapes",
       {"photos"},
       Json::parse(R"([{"photo_reference":"a b&key=x"}])"),
       false,
       [](const app::Place& p) { EXPECT_EQ(p.imageUrl, kPhotoBase + "a%20b%26key%3Dx" + kPhotoEnd); }},
  };
  // Each row edits a fresh copy of a full result, so earlier edits never leak into later rows.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    auto result = fullResult();
    nlohmann::json* parent = &result;
    // Walks to the parent of the last step; operator[] creates an intermediate member if it is
    // missing.
    for (std::size_t i = 0; i + 1 < row.path.size(); ++i) parent = &(*parent)[row.path[i]];
    if (row.value) {
      (*parent)[row.path.back()] = *row.value;
    } else {
      // With no value the last member is erased, for example removing lat from geometry.location.
      parent->erase(row.path.back());
    }
    // The edited result sits between two good ones: a skip must not stop the rest.
    const auto places = parse(answerOf({fullResult("Before"), result, fullResult("After")}));
    // A skipped result costs exactly one place, leaving the two neighbours with the right names at
    // both ends.
    ASSERT_EQ(places.size(), row.skipped ? 2u : 3u);
    EXPECT_EQ(places.front()->placeName, "Before");
    EXPECT_EQ(places.back()->placeName, "After");
    if (!row.skipped) row.check(*places[1]);
  }
}

TEST(NearbyResults, UnusableResultsGiveNoPlaceAtAll) {
  const auto good = fullResult();
  // An empty array gives no places. The next lines show that a missing results member, an object
  // instead of an array, or one non-object element such as 5 or null discards even the good
  // results.
  EXPECT_TRUE(parse(answerOf(nlohmann::json::array())).empty());
  EXPECT_TRUE(parse(nlohmann::json{{"status", "OK"}}.get<app::JsonDictionary>()).empty());
  EXPECT_TRUE(parse(answerOf(nlohmann::json::object())).empty());
  EXPECT_TRUE(parse(answerOf({good, 5, good})).empty());
  EXPECT_TRUE(parse(answerOf({good, nullptr})).empty());
}

// A runaway answer gives the first places in order, up to the bound; results
// that are skipped do not count towards it.
TEST(NearbyResults, AnAnswerOfThousandsGivesItsFirstPlacesUpToTheBound) {
  auto nameless = fullResult();
  nameless.erase("name");
  // Two skipped results come first to show skips do not count towards the bound.
  auto results = nlohmann::json::array({nameless, nameless});
  for (int i = 0; i < 5000; ++i) results.push_back(fullResult("Place " + std::to_string(i)));
  const auto places = parse(answerOf(results));
  ASSERT_EQ(places.size(), app::kMaximumNearbyPlaces);
  // The kept places are Place 0 onward in order, so the bound cuts from the end.
  for (std::size_t i = 0; i < places.size(); ++i) EXPECT_EQ(places[i]->placeName, "Place " + std::to_string(i));

  // Leaves the two nameless results plus exactly kMaximumNearbyPlaces named ones.
  results.erase(results.begin() + 2 + static_cast<std::ptrdiff_t>(app::kMaximumNearbyPlaces), results.end());
  EXPECT_EQ(parse(answerOf(results)).size(), app::kMaximumNearbyPlaces);  // exactly the bound: all kept
}

// ManualTimeTest supplies loop(), whose drain runs the main-queue work that parseNearbyPlaces
// schedules.
class MapScreenPlaces : public testing_support::ManualTimeTest {};

TEST_F(MapScreenPlaces, PlacesArriveOnTheMainQueueInAnswerOrderEachWithItsMarker) {
  auto screen = platform::Object::make<app::ViewController>();
  const auto search = platform::Location::make({51.50998, -0.1337});
  auto second = fullResult("Second");
  second["geometry"]["location"] = {{"lat", 51.52}, {"lng", -0.14}};
  screen->parseNearbyPlaces(answerOf({fullResult("First"), second, fullResult("Third")}), search);
  // Parsing happens now, but places reach the screen only through work queued on the main loop.
  EXPECT_TRUE(screen->places.empty());  // nothing touches the screen before the main queue runs

  loop().drain();
  ASSERT_EQ(screen->places.size(), 3u);
  // One marker per place, each pointing at its place in the same order.
  ASSERT_EQ(screen->markers().size(), 3u);
  const char* names[] = {"First", "Second", "Third"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(screen->places[i]->placeName, names[i]);
    EXPECT_EQ(screen->markers()[i]->place, screen->places[i]);
    EXPECT_EQ(screen->places[i]->curLocation, search);
  }
  // The second marker takes its position from its own result's coordinates, not from the search
  // location.
  EXPECT_EQ(screen->markers()[1]->position(), (platform::Coordinate{51.52, -0.14}));

  // A missing answer adds nothing and leaves the three existing places in place.
  screen->parseNearbyPlaces(std::nullopt, search);
  loop().drain();
  EXPECT_EQ(screen->places.size(), 3u);
}

TEST_F(MapScreenPlaces, APendingPlaceKeepsTheScreenAlive) {
  auto screen = platform::Object::make<app::ViewController>();
  std::weak_ptr<app::ViewController> watch = screen;
  screen->parseNearbyPlaces(answerOf(nlohmann::json::array({fullResult()})), nullptr);
  screen.reset();
  // The queued work holds the screen strongly, so releasing the test's pointer does not destroy it
  // yet.
  ASSERT_FALSE(watch.expired());
  loop().drain();
  // Once the queued work has run, its hold on the screen is released.
  EXPECT_TRUE(watch.expired());
}

}  // namespace

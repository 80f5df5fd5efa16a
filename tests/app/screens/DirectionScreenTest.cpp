/*
 * Tests the detail screen loaded from the "Main" storyboard, shown for a place with the service
 * answering contact details and a three-point route. The fixture sets default answers in SetUp; a
 * test may change `answers` and must do so before open(), which hands them to the shared service
 * and pushes the screen. Tests then settle or drain the main loop and read the map's markers and
 * polylines, the panel's labels, the place's fields, the requested targets and the console. They
 * cover the screen without a place, the panel's placement, the order and threading of answers,
 * route thinning and errors, and the screen's lifetime.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/places/Place.h"
#include "app/screens/DirectionViewController.h"
#include "app/screens/InfoView.h"
#include "app/screens/IsolatedText.h"
#include "app/screens/MyMarker.h"
#include "app/screens/PanelColor.h"
#include "app/screens/RouteDrawing.h"
#include "platform/maps/MapView.h"
#include "platform/maps/Polyline.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"
#include "tests/app/screens/Answers.h"
#include "tests/app/screens/ScreenFixture.h"

namespace {

using screens_test::ServiceAnswers;

// The route starts at the user's fix and ends at the cafe, so a drawn line of exactly these points
// shows the route request went from kUser to kCafe.
const platform::Coordinate kUser{51.50998, -0.1337};
const platform::Coordinate kCafe{51.5123, -0.1301};
const std::vector<platform::Coordinate> kRoute = {{51.50998, -0.1337}, {51.511, -0.132}, {51.5123, -0.1301}};

// The reference holds a space and a slash, so the details request must carry it percent-encoded as
// "ref%20corner%2Fcafe".
std::shared_ptr<app::Place> cafe(bool openNow = true, std::string imageUrl = "") {
  auto place = std::make_shared<app::Place>();
  place->placeName = "Corner Cafe";
  place->reference = "ref corner/cafe";
  place->address = "1 Corner Street";
  place->imageUrl = std::move(imageUrl);
  place->openNow = openNow;
  place->desLocation = platform::Location::make(kCafe);
  place->setLocation(place->desLocation);
  place->curLocation = platform::Location::make(kUser);
  return place;
}

// Gives "" both for a gone outlet and for a label with no text, so tests compare strings without
// null checks.
std::string textOf(const std::weak_ptr<platform::Label>& outlet) {
  const auto label = outlet.lock();
  return label ? label->text().value_or("") : "";
}

std::string detailsAnswer(const nlohmann::json& result) {
  return nlohmann::json{{"status", "OK"}, {"result", result}}.dump();
}

class DirectionScreenTest : public screens_test::ScreenTest {
 protected:
  // Every test starts with both answers set; a test that needs other ones changes `answers` before
  // calling open().
  void SetUp() override {
    ScreenTest::SetUp();
    answers.details = detailsAnswer({{"formatted_phone_number", "020 7946 0000"}, {"website", "https://cafe.test/"}});
    answers.route = screens_test::routeAnswer({kRoute});
  }

  // The detail screen from the main interface file, shown for `place`.
  std::shared_ptr<app::DirectionViewController> open(std::shared_ptr<app::Place> place) {
    // The answers go to the service before the push because the requests go out while open() runs:
    // a test can wait for the HTTP sessions right after open() without settling.
    screens_test::ScreenService::shared().answerWith(answers);
    auto storyboard = platform::Storyboard::load("Main");
    EXPECT_TRUE(storyboard.ok());
    auto made = storyboard.value()->instantiateViewController("detail");
    EXPECT_TRUE(made.ok());
    auto detail = std::dynamic_pointer_cast<app::DirectionViewController>(made.value());
    detail->place = std::move(place);
    detail->searchKey = "cafe";
    navigation->pushViewController(detail, false);
    // The map is kept by the fixture so a test can still read its lines after the screen itself is
    // let go.
    map = detail->placeMapView.lock();
    map->setTileSource(nullptr);
    map->setLocationDevice(device);
    return detail;
  }

  // The panel's expected centre is the marker's screen point 110 points higher, e.g. a marker at
  // (200, 400) gives (200, 290).
  platform::Point panelCentreOver(const platform::Marker& marker) const {
    auto point = map->projection().pointForCoordinate(marker.position());
    point.y -= 110.0;
    return point;
  }

  std::vector<std::string> targetsStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const auto& target : screens_test::ScreenService::shared().targets()) {
      if (target.rfind(prefix, 0) == 0) found.push_back(target);
    }
    return found;
  }

  ServiceAnswers answers;
  std::shared_ptr<platform::MapView> map;
};

// With a null place nothing is requested, no marker or line is added and the map has no delegate,
// yet the panel exists, off the map.
TEST_F(DirectionScreenTest, WithoutAPlaceOnlyTheTitleAndThePanelAreThere) {
  const auto detail = open(nullptr);
  settle();
  EXPECT_EQ(detail->title(), "Direction");
  EXPECT_NE(detail->customInfoWindow, nullptr);
  EXPECT_EQ(detail->customInfoWindow->superview(), nullptr);
  EXPECT_TRUE(screens_test::ScreenService::shared().targets().empty());
  EXPECT_EQ(map->delegate(), nullptr);
  EXPECT_TRUE(map->markers().empty());
  EXPECT_TRUE(map->polylines().empty());
  EXPECT_EQ(detail->tappedMarker, nullptr);
}

// The marker carries no place of its own but becomes tappedMarker, and the panel is placed over it
// at once, before any answer.
TEST_F(DirectionScreenTest, TheMapIsSetOnThePlaceWithOneMarkerAndThePanel110PointsAboveIt) {
  const auto place = cafe();
  const auto detail = open(place);
  EXPECT_EQ(detail->title(), "Direction");
  EXPECT_EQ(map->camera(), platform::MapCamera::make(kCafe.latitude, kCafe.longitude, 15.0F));
  EXPECT_EQ(map->delegate(), detail);
  EXPECT_TRUE(map->isMyLocationEnabled());
  EXPECT_TRUE(map->settings().myLocationButton);
  EXPECT_TRUE(map->settings().compassButton);
  EXPECT_TRUE(map->settings().zoomGestures);

  ASSERT_EQ(map->markers().size(), 1u);
  const auto marker = std::dynamic_pointer_cast<app::MyMarker>(map->markers().front());
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->place, nullptr);
  EXPECT_EQ(marker->position(), kCafe);
  EXPECT_NE(marker->icon(), nullptr);
  EXPECT_EQ(detail->tappedMarker, marker);

  const auto& panel = *detail->customInfoWindow;
  EXPECT_EQ(panel.superview(), map);
  EXPECT_EQ(panel.center(), panelCentreOver(*marker));
  EXPECT_EQ(panel.layer()->backgroundColor(), app::panelColor());
  EXPECT_EQ(panel.layer()->cornerRadius(), 4.0);
  EXPECT_EQ(panel.imagePlace.lock()->layer()->cornerRadius(), 4.0);
  EXPECT_EQ(textOf(panel.lblTitle), app::isolated("Corner Cafe"));
  EXPECT_EQ(textOf(panel.lblAddress), "Address: " + app::isolated("1 Corner Street"));
  EXPECT_EQ(textOf(panel.lblOpen), "Open");
}

// Exactly one request to each path, two in all; the route target puts longitude before latitude
// with six decimals, e.g. -0.133700,51.509980 for kUser.
TEST_F(DirectionScreenTest, TheDetailsAskedForFirstFillPhoneAndWebsiteThenTheRouteIsDrawnFromTheSearchFix) {
  const auto place = cafe();
  const auto detail = open(place);
  settle();
  // Two sessions run the two requests, so the peer may see them in either order.
  EXPECT_EQ(targetsStartingWith("/maps/api/place/details/json?reference=ref%20corner%2Fcafe&sensor=true&key=").size(),
            1u);
  EXPECT_EQ(targetsStartingWith("/route/v1/driving/-0.133700,51.509980;-0.130100,51.512300"
                                "?overview=full&geometries=polyline&alternatives=false"),
            std::vector<std::string>{"/route/v1/driving/-0.133700,51.509980;-0.130100,51.512300"
                                     "?overview=full&geometries=polyline&alternatives=false"});
  EXPECT_EQ(screens_test::ScreenService::shared().targets().size(), 2u);

  EXPECT_EQ(place->phoneNumber, "020 7946 0000");
  EXPECT_EQ(place->website, "https://cafe.test/");
  EXPECT_EQ(textOf(detail->customInfoWindow->lblPhoneNumber), "Phone Num: " + app::isolated("020 7946 0000"));
  EXPECT_EQ(textOf(detail->customInfoWindow->lblWebsite), "Website: " + app::isolated("https://cafe.test/"));

  ASSERT_EQ(map->polylines().size(), 1u);
  const auto& line = *map->polylines().front();
  EXPECT_EQ(line.strokeWidth(), 4.0);
  EXPECT_EQ(line.strokeColor(), platform::Color::fromBytes(239, 91, 48));
  EXPECT_EQ(line.path()->coordinates(), kRoute);
}

// waitUntilIdle makes sure both answers have arrived, so unchanged fields until drain() show the
// handlers post their writes to the main loop.
TEST_F(DirectionScreenTest, TheDetailsAnswerIsReadOnTheHttpThreadButWrittenOnTheMainLoop) {
  const auto place = cafe();
  const auto detail = open(place);
  const std::string phoneLine = textOf(detail->customInfoWindow->lblPhoneNumber);
  const std::string websiteLine = textOf(detail->customInfoWindow->lblWebsite);
  // Both answers are in; the place and the panel change only when the main loop runs.
  ASSERT_TRUE(platform::HttpSession::waitUntilIdle(10.0));
  EXPECT_EQ(place->phoneNumber, "");
  EXPECT_EQ(place->website, "");
  EXPECT_EQ(textOf(detail->customInfoWindow->lblPhoneNumber), phoneLine);
  EXPECT_EQ(textOf(detail->customInfoWindow->lblWebsite), websiteLine);
  loop().drain();
  EXPECT_EQ(place->phoneNumber, "020 7946 0000");
  EXPECT_EQ(textOf(detail->customInfoWindow->lblWebsite), "Website: " + app::isolated("https://cafe.test/"));
}

// Only text values are taken: a number as phone keeps the old phone while a text website in the
// same answer still replaces the old site.
TEST_F(DirectionScreenTest, TheDetailsAnswerChangesOnlyWhatItHoldsAsText) {
  struct Case {
    const char* name;
    std::optional<app::JsonDictionary> details;
    const char* phone;
    const char* website;
  };
  const auto result = [](nlohmann::json value) {
    return std::optional<app::JsonDictionary>(app::JsonDictionary{{"result", std::move(value)}});
  };
  const std::vector<Case> cases = {
      {"no answer", std::nullopt, "old phone", "old site"},
      {"no result", app::JsonDictionary{{"status", "NOT_FOUND"}}, "old phone", "old site"},
      {"result not an object", result("text"), "old phone", "old site"},
      {"phone only", result({{"formatted_phone_number", "123"}}), "123", "old site"},
      {"phone not text", result({{"formatted_phone_number", 123}, {"website", "w"}}), "old phone", "w"},
      {"both", result({{"formatted_phone_number", "9"}, {"website", "x"}}), "9", "x"},
  };
  // With both bodies cleared the screen's own requests get 404, so only the cases' values reach
  // the place and labels.
  answers.details.clear();
  answers.route.clear();
  const auto detail = open(cafe());
  settle();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    detail->place->phoneNumber = "old phone";
    detail->place->website = "old site";
    // The labels are set from the old values first, so each case sees only what the handler
    // changes.
    detail->updateContactLabels(*detail->place);
    detail->handlePlaceDetails(c.details, std::nullopt);
    loop().drain();
    EXPECT_EQ(detail->place->phoneNumber, c.phone);
    EXPECT_EQ(detail->place->website, c.website);
    EXPECT_EQ(textOf(detail->customInfoWindow->lblPhoneNumber), "Phone Num: " + app::isolated(c.phone));
    EXPECT_EQ(textOf(detail->customInfoWindow->lblWebsite), "Website: " + app::isolated(c.website));
  }
}

TEST_F(DirectionScreenTest, APanelOffTheMapIsUpdatedMovedWithTheCameraAndShownAgainByTheMarker) {
  // The photo URL points at the test service's photo path with reference "p", which ServiceAnswers
  // answers with a picture.
  const auto detail = open(cafe(
      false, screens_test::ScreenService::shared().origin() + "/maps/api/place/photo?maxwidth=400&photoreference=p"));
  const auto marker = detail->tappedMarker;
  // A tap on the map itself takes the panel off the map.
  detail->mapViewDidTapAt(*map, {0.0, 0.0});
  EXPECT_EQ(detail->customInfoWindow->superview(), nullptr);
  settle();  // the details arrive while the panel is off the map
  EXPECT_EQ(textOf(detail->customInfoWindow->lblPhoneNumber), "Phone Num: " + app::isolated("020 7946 0000"));

  // Calling the change handler directly after moving the camera recentres the panel over the
  // marker even while it stays off the map.
  map->setCamera(platform::MapCamera::make(51.52, -0.12, 14.0F));
  detail->mapViewDidChange(*map, map->camera());
  EXPECT_EQ(detail->customInfoWindow->center(), panelCentreOver(*marker));
  EXPECT_EQ(detail->customInfoWindow->superview(), nullptr);

  // Turning my-location off first shows that the marker tap turns it back on; the tap returns
  // false and puts the panel back as the map's topmost subview.
  map->setMyLocationEnabled(false);
  EXPECT_FALSE(detail->mapViewDidTap(*map, marker));
  EXPECT_TRUE(map->isMyLocationEnabled());
  EXPECT_EQ(detail->customInfoWindow->superview(), map);
  EXPECT_EQ(map->subviews().back(), detail->customInfoWindow);
  EXPECT_EQ(detail->customInfoWindow->center(), panelCentreOver(*marker));
  EXPECT_EQ(textOf(detail->customInfoWindow->lblOpen), "Close");
  EXPECT_EQ(textOf(detail->customInfoWindow->lblPhoneNumber), "Phone Num: " + app::isolated("020 7946 0000"));
  EXPECT_EQ(detail->tappedMarker, marker);
  // Settling lets the photo load; 120 is the width ServiceAnswers passes for every photo.
  settle();
  const auto photoView = detail->customInfoWindow->imagePlace.lock();
  ASSERT_NE(photoView, nullptr);
  ASSERT_NE(photoView->image(), nullptr);
  EXPECT_EQ(photoView->image()->pixelWidth(), 120);
}

TEST_F(DirectionScreenTest, ARouteErrorIsOneConsoleLineAndNoLine) {
  answers.route.clear();
  answers.routeStatus = 503;
  const auto detail = open(cafe());
  settle();
  EXPECT_EQ(linesStartingWith("The route service"),
            std::vector<std::string>{"The route service answered with HTTP status 503."});
  EXPECT_TRUE(map->polylines().empty());
}

// Points at five decimals, as the route's text carries them.
bool samePoint(const platform::Coordinate& a, const platform::Coordinate& b) {
  return std::abs(a.latitude - b.latitude) < 1e-9 && std::abs(a.longitude - b.longitude) < 1e-9;
}

TEST_F(DirectionScreenTest, ARouteOfMorePointsThanTheBoundIsDrawnThinnedEvenlyFromItsFirstPointToItsLast) {
  // Along a street grid eastward, a point every 0.00001 degrees.
  std::vector<platform::Coordinate> route;
  // The route has three times the bound plus 7 points; longitude grows each step so all points
  // differ, while latitude climbs and resets every 100 points.
  for (int i = 0; i < 3 * static_cast<int>(app::kMaximumRoutePoints) + 7; ++i) {
    route.push_back({51.5 + (i % 100) * 1e-5, -0.2 + i * 1e-5});
  }
  answers.route = screens_test::routeAnswer({route});
  open(cafe());
  settle();
  ASSERT_EQ(map->polylines().size(), 1u);
  const auto& drawn = map->polylines().front()->path()->coordinates();
  ASSERT_EQ(drawn.size(), app::kMaximumRoutePoints);
  EXPECT_TRUE(samePoint(drawn.front(), route.front()));
  EXPECT_TRUE(samePoint(drawn.back(), route.back()));
  // Each drawn point is one of the route's, in order, none more than four
  // points of the route after the one before.
  std::size_t at = 0;  // where the drawn point before stands in the route
  for (std::size_t i = 1; i < drawn.size(); ++i) {
    // The search looks at most three route points past the previous match (next < at + 4), so a
    // drawn point further on fails the assert below.
    std::size_t next = at + 1;
    while (next < route.size() && next < at + 4 && !samePoint(route[next], drawn[i])) ++next;
    ASSERT_TRUE(next < route.size() && samePoint(route[next], drawn[i])) << "point " << i;
    at = next;
  }

  // At the bound, every point is drawn.
  route.resize(app::kMaximumRoutePoints);
  answers.route = screens_test::routeAnswer({route});
  open(cafe());
  settle();
  ASSERT_EQ(map->polylines().size(), 1u);
  const auto& whole = map->polylines().front()->path()->coordinates();
  ASSERT_EQ(whole.size(), route.size());
  for (std::size_t i = 0; i < route.size(); ++i) ASSERT_TRUE(samePoint(whole[i], route[i])) << "point " << i;
}

TEST_F(DirectionScreenTest, ARouteAnswerOverTheBodyBoundIsARouteErrorLine) {
  answers.route = screens_test::routeAnswer({kRoute});
  // Spaces after valid JSON leave the route text readable but push the body past
  // kMaximumAnswerBytes.
  answers.route += std::string(platform::RouteService::kMaximumAnswerBytes, ' ');
  open(cafe());
  settle();
  // The details answer's size, then the session's sentence for the route.
  const auto lines = console.lines();
  ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
  EXPECT_EQ(linesStartingWith(std::to_string(answers.details.size()) + " bytes").size(), 1u);
  EXPECT_TRUE(map->polylines().empty());
}

TEST_F(DirectionScreenTest, ARouteAnswerWithoutARouteDrawsAndLogsNothing) {
  // Both an "Ok" answer with no routes and a "NoRoute" answer must draw nothing and log nothing.
  for (const std::string& answer : {screens_test::routeAnswer({}), std::string(R"({"code":"NoRoute","routes":[]})")}) {
    SCOPED_TRACE(answer);
    answers.route = answer;
    open(cafe());
    settle();
    EXPECT_TRUE(map->polylines().empty());
    // The details answer's size is the only line.
    ASSERT_EQ(console.lines().size(), 1u) << ::testing::PrintToString(console.lines());
    EXPECT_EQ(console.lines()[0], std::to_string(answers.details.size()) + " bytes");
    // Cleared so the next answer's lines are counted afresh; open() pushes a second screen with
    // its own map.
    console.clear();
  }
}

// After the pop and reset only the pending requests hold the screen; once both answers are applied
// to its map and place, it is released.
TEST_F(DirectionScreenTest, AnswersThatComeAfterTheUserLeftStillReachThatScreensMap) {
  const auto place = cafe();
  auto detail = open(place);
  const std::weak_ptr<app::DirectionViewController> watch = detail;
  navigation->popViewController(false);
  detail.reset();
  EXPECT_FALSE(watch.expired());  // the pending answers hold it
  settle();
  EXPECT_EQ(map->polylines().size(), 1u);
  EXPECT_EQ(place->phoneNumber, "020 7946 0000");
  EXPECT_TRUE(watch.expired());
}

// Records the thread it is destroyed on.
class WatchedDirection : public app::DirectionViewController {
 public:
  // The caller owns the id; the destructor writes into it, so it must outlive the screen.
  explicit WatchedDirection(std::thread::id* where) : destroyedOn(where) {}
  ~WatchedDirection() override { *destroyedOn = std::this_thread::get_id(); }
  std::thread::id* destroyedOn;
};

// Only the details request is answered (the route gets 404); the screen built here holds no
// storyboard or navigation reference past its scope.
TEST_F(DirectionScreenTest, TheDetailsHandlerLetsGoOfTheScreenOnTheMainThread) {
  answers.route.clear();
  screens_test::ScreenService::shared().answerWith(answers);
  std::thread::id destroyedOn;
  {
    auto detail = platform::Object::make<WatchedDirection>(&destroyedOn);
    detail->place = cafe();
    detail->setView(platform::View::make<platform::View>(screens_test::kPhoneScreen));
    detail->viewDidLoad();
  }
  ASSERT_TRUE(platform::HttpSession::waitUntilIdle(10.0));
  // The sessions are idle yet the screen lives on until drain(), so its last reference is dropped
  // on the main loop, not the HTTP thread.
  EXPECT_EQ(destroyedOn, std::thread::id());
  loop().drain();
  EXPECT_EQ(destroyedOn, std::this_thread::get_id());
}

}  // namespace

/*
 * Tests a map screen built by hand rather than from the interface file. makeScreen gives it a root
 * view, a map without tiles that follows the test device, and an AR button, then wires the outlets
 * and calls viewDidLoad. Location fixes are passed straight to the delegate method, or sent
 * through a ScriptedDevice. The loopback ScreenService supplies the nearby, photo and route
 * answers and records each request target, which searches() counts. settle() waits until the HTTP
 * session is idle and then drains the main loop, so checks made after it see the places and
 * markers that have arrived.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/places/Place.h"
#include "app/screens/AnnotationView.h"
#include "app/screens/DirectionViewController.h"
#include "app/screens/IsolatedText.h"
#include "app/screens/MarkerCustomInfo.h"
#include "app/screens/MyMarker.h"
#include "app/screens/PanelStyle.h"
#include "app/screens/ViewController.h"
#include "ar/ARTrackingManager.h"
#include "ar/ARViewController.h"
#include "platform/maps/MapView.h"
#include "platform/maps/Marker.h"
#include "platform/maps/Polyline.h"
#include "platform/sensors/LocationManager.h"
#include "platform/sensors/ScriptedDevice.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/widgets/StarRatingView.h"
#include "tests/app/screens/Answers.h"
#include "tests/app/screens/ScreenFixture.h"
#include "tests/support/PicturesCompare.h"

namespace {

using screens_test::ResultSpec;
using screens_test::ServiceAnswers;

// The same coordinate the screen centres its camera on at load, as the set-up test checks, and the
// default position of every fix.
const platform::Coordinate kHere{51.50998, -0.1337};

// Only the horizontal accuracy and the position vary between fixes; each fix is stamped with the
// main loop's current manual time.
platform::LocationRef fixWithAccuracy(double accuracy, platform::Coordinate at = kHere) {
  return platform::Location::make(at, 0.0, accuracy, 5.0, platform::RunLoop::main().now());
}

// The text of a label outlet; empty when the label is gone or has none.
std::string textOf(const std::weak_ptr<platform::Label>& outlet) {
  // The outlet is weak; a label that has gone and a label with no text both give "".
  const auto label = outlet.lock();
  return label ? label->text().value_or("") : "";
}

// Whether `image` shows the same picture as the image resource `name`.
bool isImageNamed(const platform::ImageRef& image, const char* name) {
  // Compared by pixels, so matching content counts whichever image object holds it; a missing
  // image on either side gives false.
  const auto named = platform::Image::named(name);
  return image && named && testing_support::samePixels(*image, *named);
}

class MapScreenTest : public screens_test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    screen = makeScreen();
  }

  // Each call overwrites the map and button members, so they always belong to the screen made
  // last, including the fresh screens made in the accuracy cases.
  std::shared_ptr<app::ViewController> makeScreen() {
    auto made = platform::Object::make<app::ViewController>();
    made->searchKey = "cafe";
    made->searchName = "Cafe";
    made->locationManager = std::make_shared<platform::LocationManager>(device);
    auto root = platform::View::make<platform::View>(screens_test::kPhoneScreen);
    map = platform::View::make<platform::MapView>(screens_test::kPhoneScreen);
    map->setTileSource(nullptr);
    map->setLocationDevice(device);
    button = platform::View::make<platform::Button>(platform::ButtonType::system, platform::Rect{300, 600, 60, 40});
    root->addSubview(map);
    root->addSubview(button);
    made->setView(root);
    // Outlets are set before viewDidLoad, which styles the button and makes the screen the map's
    // delegate.
    made->placeMapView = map;
    made->btnArview = button;
    made->viewDidLoad();
    return made;
  }

  // Shows the screen on the navigation stack, as the home screen's segue does.
  void push() { navigation->pushViewController(screen, false); }

  // Answers the search with `results` and lets the places arrive.
  void searchFinds(const std::vector<ResultSpec>& results) {
    ServiceAnswers answers;
    answers.nearby = screens_test::nearbyAnswer(results);
    screens_test::ScreenService::shared().answerWith(answers);
    screen->locationManagerDidUpdateLocations(*screen->locationManager, {fixWithAccuracy(10.0)});
    settle();
  }

  // Targets build up until ScreenService is reset, so the count covers every nearby search since
  // the last reset.
  int searches() const {
    int count = 0;
    for (const auto& target : screens_test::ScreenService::shared().targets()) {
      if (target.find("/nearbysearch/") != std::string::npos) ++count;
    }
    return count;
  }

  // Screen y grows downward, so a marker projected at (180, 400) should have the window centred at
  // (180, 300).
  platform::Point expectedWindowCentre(const platform::Marker& marker) const {
    auto point = map->projection().pointForCoordinate(marker.position());
    point.y -= 100.0;
    return point;
  }

  std::shared_ptr<app::ViewController> screen;
  std::shared_ptr<platform::MapView> map;
  std::shared_ptr<platform::Button> button;
};

// After load the screen is updating location at a desired accuracy of 10, its camera is at kHere
// with zoom 15, and the info window exists but is not attached; no search has started.
TEST_F(MapScreenTest, SetUpTitlesTheScreenStartsLocationAndPreparesTheMap) {
  EXPECT_EQ(screen->title(), "Nearby Cafe");
  EXPECT_EQ(button->layer()->cornerRadius(), 10.0);
  EXPECT_EQ(screen->locationManager->delegate(), screen);
  EXPECT_EQ(screen->locationManager->desiredAccuracy(), 10.0);
  EXPECT_TRUE(screen->locationManager->updatingLocation());
  EXPECT_EQ(map->camera(), platform::MapCamera::make(51.50998, -0.1337, 15.0F));
  EXPECT_EQ(map->delegate(), screen);
  EXPECT_TRUE(map->isMyLocationEnabled());
  EXPECT_TRUE(map->settings().myLocationButton);
  EXPECT_TRUE(map->settings().compassButton);
  EXPECT_TRUE(map->settings().zoomGestures);
  ASSERT_NE(screen->customInfoWindow, nullptr);
  EXPECT_EQ(screen->customInfoWindow->superview(), nullptr);
  EXPECT_FALSE(screen->startedLoadingPOIs);
}

// The limit is strict: 100.0 logs but does not search, while 99.99 and -1.0, which is below 100,
// do. The logged value keeps at least one decimal, so 100 prints as "100.0" and 99.99 stays as it
// is.
TEST_F(MapScreenTest, OnlyAFixBetterThan100MetresStartsTheOneSearch) {
  struct Case {
    double accuracy;
    const char* line;
    bool searches;
  };
  const std::vector<Case> cases = {
      {100.0, "Accuracy: 100.0", false},
      {150.5, "Accuracy: 150.5", false},
      {99.99, "Accuracy: 99.99", true},
      {-1.0, "Accuracy: -1.0", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.accuracy);
    // The service and the console are cleared, and a fresh screen is made, for each case, because
    // startedLoadingPOIs stays set once a search has started.
    screens_test::ScreenService::shared().reset();
    console.clear();
    auto fresh = makeScreen();
    fresh->locationManagerDidUpdateLocations(*fresh->locationManager, {fixWithAccuracy(c.accuracy)});
    EXPECT_EQ(linesStartingWith("Accuracy: "), std::vector<std::string>{c.line});
    EXPECT_EQ(fresh->startedLoadingPOIs, c.searches);
    // Updates stop only when a search starts.
    EXPECT_EQ(fresh->locationManager->updatingLocation(), !c.searches);
    settle();
    EXPECT_EQ(searches(), c.searches ? 1 : 0);
  }
}

TEST_F(MapScreenTest, ABatchIsJudgedByItsLastFixAndAnEmptyBatchByNothing) {
  // An empty batch logs nothing. For a batch, only the last fix is logged and judged, so 300
  // blocks the search even though 10 came first.
  screen->locationManagerDidUpdateLocations(*screen->locationManager, {});
  EXPECT_TRUE(linesStartingWith("Accuracy: ").empty());
  screen->locationManagerDidUpdateLocations(*screen->locationManager, {fixWithAccuracy(10.0), fixWithAccuracy(300.0)});
  EXPECT_EQ(linesStartingWith("Accuracy: "), std::vector<std::string>{"Accuracy: 300.0"});
  EXPECT_FALSE(screen->startedLoadingPOIs);
}

TEST_F(MapScreenTest, AFixFromTheScriptedDeviceMovesTheCameraAndSearchesAroundIt) {
  const platform::Coordinate there{51.52, -0.12};
  // The script delivers the fix at one second, so advancing two seconds passes it through the
  // manager to the screen.
  platform::ScriptedDevice script(device);
  script.fix(1.0, {there, 0.0, 20.0});
  advance(2.0);
  EXPECT_TRUE(screen->startedLoadingPOIs);
  EXPECT_EQ(map->camera(), platform::MapCamera::make(there.latitude, there.longitude, 15.0F));
  settle();
  ASSERT_EQ(searches(), 1);
  // The search is made around the fix's position, not kHere, with latitude then longitude, radius
  // 9000, and the searchKey as the type.
  EXPECT_NE(screens_test::ScreenService::shared().targets().front().find(
                "nearbysearch/json?location=51.52,-0.12&radius=9000&sensor=true&types=cafe&key="),
            std::string::npos);
}

TEST_F(MapScreenTest, ALaterGoodFixStopsUpdatesAgainAndDoesNothingElse) {
  screen->locationManagerDidUpdateLocations(*screen->locationManager, {fixWithAccuracy(10.0)});
  settle();
  map->setCamera(platform::MapCamera::make(10.0, 10.0, 12.0F));
  screen->locationManager->startUpdatingLocation();
  // A second good fix stops the updates again, but startedLoadingPOIs is already set, so the
  // camera keeps its manual position and no second search starts.
  screen->locationManagerDidUpdateLocations(*screen->locationManager, {fixWithAccuracy(5.0, {51.6, -0.2})});
  settle();
  EXPECT_FALSE(screen->locationManager->updatingLocation());
  EXPECT_EQ(map->camera(), platform::MapCamera::make(10.0, 10.0, 12.0F));
  EXPECT_EQ(searches(), 1);
}

TEST_F(MapScreenTest, FoundPlacesArriveInOrderEachWithAMarkerCarryingTheCategoryIcon) {
  searchFinds({{"First", {51.511, -0.134}}, {"Second", {51.512, -0.135}}, {"Third", {51.513, -0.136}}});
  ASSERT_EQ(screen->places.size(), 3u);
  const auto onMap = map->markers();
  ASSERT_EQ(onMap.size(), 3u);
  const std::vector<std::string> names = {"First", "Second", "Third"};
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(screen->places[i]->placeName, names[i]);
    auto marker = std::dynamic_pointer_cast<app::MyMarker>(onMap[i]);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->place, screen->places[i]);
    EXPECT_EQ(marker->position(), screen->places[i]->desLocation->coordinate());
    ASSERT_NE(marker->icon(), nullptr);
    // The icon is half the pixel width of the image named after the searchKey, cafe.
    EXPECT_EQ(marker->icon()->pixelWidth() * 2, platform::Image::named("cafe")->pixelWidth());
  }
}

TEST_F(MapScreenTest, TheAnswerIsReadOnTheHttpThreadButPlacesAndMarkersComeOnTheMainLoop) {
  ServiceAnswers answers;
  answers.nearby = screens_test::nearbyAnswer({{"First", {51.511, -0.134}}, {"Second", {51.512, -0.135}}});
  screens_test::ScreenService::shared().answerWith(answers);
  screen->locationManagerDidUpdateLocations(*screen->locationManager, {fixWithAccuracy(10.0)});
  // The answer has been read on the session's thread; nothing of it is on the screen yet.
  ASSERT_TRUE(platform::HttpSession::waitUntilIdle(10.0));
  EXPECT_TRUE(screen->places.empty());
  EXPECT_TRUE(map->markers().empty());
  loop().drain();
  EXPECT_EQ(screen->places.size(), 2u);
  EXPECT_EQ(map->markers().size(), 2u);
}

TEST_F(MapScreenTest, TheSearchAnswerLetsGoOfTheScreenOnTheMainLoop) {
  const std::weak_ptr<app::ViewController> watch = screen;
  searchFinds({{"Only", {51.511, -0.134}}});
  // After settle no pending block holds the screen, so dropping the test's pointer frees it at
  // once.
  screen.reset();
  EXPECT_TRUE(watch.expired());
}

// Records the thread it is destroyed on.
class WatchedMapScreen : public app::ViewController {
 public:
  // Points at a local variable of the test; the destructor writes the destroying thread through
  // it, so the variable must outlive the screen.
  explicit WatchedMapScreen(std::thread::id* where) : destroyedOn(where) {}
  ~WatchedMapScreen() override { *destroyedOn = std::this_thread::get_id(); }
  std::thread::id* destroyedOn;
};

TEST_F(MapScreenTest, ASearchThatEndsWithoutAnAnswerLetsGoOfTheScreenOnTheMainThread) {
  std::thread::id destroyedOn;
  {
    // Only a root view is given, with no map or button outlets, and the block ends, so only the
    // pending request keeps the screen alive.
    auto watched = platform::Object::make<WatchedMapScreen>(&destroyedOn);
    watched->locationManager = std::make_shared<platform::LocationManager>(device);
    watched->setView(platform::View::make<platform::View>(screens_test::kPhoneScreen));
    watched->viewDidLoad();
    // The peer answers 404: the handler is dropped on the HTTP thread uncalled.
    watched->locationManagerDidUpdateLocations(*watched->locationManager, {fixWithAccuracy(10.0)});
  }
  ASSERT_TRUE(platform::HttpSession::waitUntilIdle(10.0));
  // A default id means the screen still lives once the HTTP thread is done; after the drain it has
  // died on the test's own thread.
  EXPECT_EQ(destroyedOn, std::thread::id());
  loop().drain();
  EXPECT_EQ(destroyedOn, std::this_thread::get_id());
}

TEST_F(MapScreenTest, AMarkerTapFillsTheWindowAndPutsIt100PointsAboveTheMarker) {
  // The first place has rating 4.5, 321 ratings, a photo reference and an open flag; the second
  // has rating 2.0, no ratings, an empty photo reference and a closed flag.
  searchFinds({{"Open cafe", {51.511, -0.134}, 4.5, 321, "photo-a", true},
               {"Closed cafe", {51.509, -0.132}, 2.0, 0, "", false}});
  ASSERT_EQ(screen->places.size(), 2u);
  struct Case {
    std::size_t index;
    const char* openState;
    const char* count;
  };
  for (const Case& c : {Case{0, "Open", "Total User Rating: 321"}, Case{1, "Close", "Total User Rating: 0"}}) {
    const auto marker = map->markers()[c.index];
    const auto& shown = screen->places[c.index];
    // The tap returns false both times.
    EXPECT_FALSE(screen->mapViewDidTap(*map, marker));
    auto& info = *screen->customInfoWindow;
    EXPECT_EQ(screen->tappedMarker, marker);
    EXPECT_EQ(screen->place, shown);
    EXPECT_EQ(info.superview(), map);
    // The window is the map's top subview, so it is drawn above the markers.
    EXPECT_EQ(map->subviews().back(), screen->customInfoWindow);
    EXPECT_EQ(info.center(), expectedWindowCentre(*marker));
    EXPECT_EQ(info.delegate.lock(), screen);
    EXPECT_EQ(info.position, marker->position());
    EXPECT_EQ(info.layer()->backgroundColor(), app::panelColor());
    EXPECT_EQ(info.layer()->cornerRadius(), 4.0);
    EXPECT_EQ(info.imagePlace.lock()->layer()->cornerRadius(), 4.0);
    // The title is shown through app::isolated, not as the raw place name.
    EXPECT_EQ(textOf(info.lblTitle), app::isolated(shown->placeName));
    EXPECT_EQ(textOf(info.lblClose), c.openState);
    EXPECT_EQ(textOf(info.lblDistance), c.count);
    EXPECT_EQ(info.ratingView.lock()->rating(), shown->rating);
    EXPECT_EQ(info.ratingView.lock()->displayMode(), 2);
    EXPECT_TRUE(map->isMyLocationEnabled());
  }
  // The second place has no photo: its photo address carries an empty
  // reference, which the loader asks for and the service refuses, so once
  // every request has ended the placeholder is still there.
  settle();
  int emptyReferences = 0;
  for (const auto& target : screens_test::ScreenService::shared().targets()) {
    // rfind(…, 0) matches only at the start, so this counts photo requests whose reference
    // parameter is empty.
    emptyReferences += target.rfind("/maps/api/place/photo?maxwidth=400&photoreference=&", 0) == 0 ? 1 : 0;
  }
  EXPECT_EQ(emptyReferences, 1);
  EXPECT_TRUE(isImageNamed(screen->customInfoWindow->imagePlace.lock()->image(), "Placeholder"));
}

TEST_F(MapScreenTest, TheMarkerTapShowsThePlacePhotoOnceItArrives) {
  searchFinds({{"Pictured", {51.511, -0.134}, 4.0, 3, "photo-b"}});
  screen->mapViewDidTap(*map, map->markers().front());
  const auto photo = screen->customInfoWindow->imagePlace.lock();
  // The placeholder stays until the photo answer is handled on the main loop; after settle it is
  // replaced by an image 120 pixels wide.
  EXPECT_TRUE(isImageNamed(photo->image(), "Placeholder"));
  settle();
  ASSERT_NE(photo->image(), nullptr);
  EXPECT_EQ(photo->image()->pixelWidth(), 120);
}

TEST_F(MapScreenTest, AMapTapTakesTheWindowOffTheCameraMovesItAndTheNextTapBringsItBack) {
  searchFinds({{"A", {51.511, -0.134}}, {"B", {51.505, -0.140}}});
  const auto first = map->markers()[0];
  const auto second = map->markers()[1];
  screen->mapViewDidTap(*map, first);
  // A tap on open map takes the window off, but tappedMarker stays as it was.
  screen->mapViewDidTapAt(*map, {51.0, 0.0});
  EXPECT_EQ(screen->customInfoWindow->superview(), nullptr);
  EXPECT_EQ(screen->tappedMarker, first);

  map->setCamera(platform::MapCamera::make(51.52, -0.12, 15.0F));
  screen->mapViewDidChange(*map, map->camera());
  // A camera change re-centres the window over the remembered marker even though it is detached,
  // so it is in place when it is next shown.
  EXPECT_EQ(screen->customInfoWindow->center(), expectedWindowCentre(*first));
  EXPECT_EQ(screen->customInfoWindow->superview(), nullptr);

  // A tap on another marker attaches the window again with that marker's content and position.
  screen->mapViewDidTap(*map, second);
  EXPECT_EQ(screen->customInfoWindow->superview(), map);
  EXPECT_EQ(textOf(screen->customInfoWindow->lblTitle), app::isolated("B"));
  EXPECT_EQ(screen->customInfoWindow->center(), expectedWindowCentre(*second));
}

TEST_F(MapScreenTest, AMarkerWithoutAPlaceIsRememberedButChangesNeitherPlaceNorWindow) {
  searchFinds({{"A", {51.511, -0.134}}});
  screen->mapViewDidTap(*map, map->markers().front());
  auto stranger = std::make_shared<platform::Marker>();
  stranger->setPosition({51.0, 0.0});
  // A plain Marker is not a MyMarker: it becomes the tapped marker, but the place and the window's
  // content stay from the last MyMarker.
  EXPECT_FALSE(screen->mapViewDidTap(*map, stranger));
  EXPECT_EQ(screen->tappedMarker, stranger);
  EXPECT_EQ(screen->place, screen->places.front());
  EXPECT_EQ(textOf(screen->customInfoWindow->lblTitle), app::isolated("A"));
}

TEST_F(MapScreenTest, WithoutItsInfoWindowAMarkerTapStillChoosesThePlace) {
  searchFinds({{"A", {51.511, -0.134}}});
  screen->customInfoWindow.reset();
  const auto marker = map->markers().front();
  EXPECT_FALSE(screen->mapViewDidTap(*map, marker));
  EXPECT_EQ(screen->tappedMarker, marker);
  EXPECT_EQ(screen->place, screen->places.front());
  // With no info window, the camera change and the map tap must still run without failing;
  // reaching the end of the test is the check.
  screen->mapViewDidChange(*map, map->camera());
  screen->mapViewDidTapAt(*map, {0.0, 0.0});
}

TEST_F(MapScreenTest, TheComponentGetsAnEmptyWindowOfItsOwn) {
  auto marker = std::make_shared<platform::Marker>();
  // A new view with a zero frame on each call, so the map component has nothing of its own to
  // draw.
  const auto first = screen->mapViewMarkerInfoWindow(*map, marker);
  const auto second = screen->mapViewMarkerInfoWindow(*map, marker);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->frame(), platform::Rect{});
}

TEST_F(MapScreenTest, IdleMovesAndTheLocationButtonTurnTheDotOnAndClearTheSelectionAfterGestures) {
  auto marker = std::make_shared<platform::Marker>();
  marker->setMap(map);
  struct Case {
    const char* name;
    std::function<void()> event;
    bool clearsSelection;
  };
  const std::vector<Case> cases = {
      {"idle", [&] { screen->mapViewIdleAt(*map, map->camera()); }, false},
      {"move by code", [&] { screen->mapViewWillMove(*map, false); }, false},
      {"move by gesture", [&] { screen->mapViewWillMove(*map, true); }, true},
      {"location button", [&] { EXPECT_FALSE(screen->didTapMyLocationButtonFor(*map)); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with the dot off and the marker selected. Every event turns the dot back
    // on, but only a gesture move or the location button clears the selection.
    map->setMyLocationEnabled(false);
    map->setSelectedMarker(marker);
    c.event();
    EXPECT_TRUE(map->isMyLocationEnabled());
    EXPECT_EQ(map->selectedMarker() == nullptr, c.clearsSelection);
  }
}

TEST_F(MapScreenTest, OnlyTheFirstTestRouteIsDrawnRedFourPointsWide) {
  const std::vector<platform::Coordinate> points = {{62.62690, 29.69553}, {62.615, 29.72}, {62.60593, 29.74943}};
  const std::vector<platform::Coordinate> other = {{62.62690, 29.69553}, {62.60593, 29.74943}};
  ServiceAnswers answers;
  answers.route = screens_test::routeAnswer({points, other});
  screens_test::ScreenService::shared().answerWith(answers);
  // showDirection ignores its argument here. The request goes to a fixed pair of coordinates
  // written longitude first, and only the first of the answer's two routes is drawn.
  screen->showDirection(nullptr);
  settle();
  EXPECT_EQ(screens_test::ScreenService::shared().targets(),
            std::vector<std::string>{"/route/v1/driving/29.695528,62.626898;29.749431,62.605931"
                                     "?overview=full&geometries=polyline&alternatives=false"});
  ASSERT_EQ(map->polylines().size(), 1u);
  const auto& line = *map->polylines().front();
  EXPECT_EQ(line.strokeWidth(), 4.0);
  EXPECT_EQ(line.strokeColor(), platform::Color::redColor());
  // The points have five decimals, which the polyline encoding keeps, so the decoded path compares
  // exactly.
  EXPECT_EQ(line.path()->coordinates(), points);
}

TEST_F(MapScreenTest, ARouteErrorIsOneConsoleLineAndNoLine) {
  ServiceAnswers answers;
  answers.routeStatus = 500;
  screens_test::ScreenService::shared().answerWith(answers);
  screen->showDirection(nullptr);
  settle();
  // A 500 answer leaves exactly one line starting with "The route service" on the console.
  EXPECT_EQ(linesStartingWith("The route service"),
            std::vector<std::string>{"The route service answered with HTTP status 500."});
  EXPECT_TRUE(map->polylines().empty());
}

}  // namespace

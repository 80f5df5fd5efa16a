// The whole flow, headless, against the local stand-in of the places web
// service: home grid, the cafes around a scripted fix, a marker's info
// window, the detail screen with its contact data and route, back, the AR
// view over the synthetic camera, and a label's detail screen. Every screen
// is written as a snapshot at scale 2 to the test's output folder.
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/program/AppDelegate.h"
#include "app/screens/AnnotationView.h"
#include "app/screens/DirectionViewController.h"
#include "app/screens/HomeViewController.h"
#include "app/screens/InfoView.h"
#include "app/screens/IsolatedText.h"
#include "app/screens/MarkerCustomInfo.h"
#include "app/screens/ViewController.h"
#include "ar/ARViewController.h"
#include "ar/OverlayView.h"
#include "platform/core/Console.h"
#include "platform/maps/MapView.h"
#include "platform/net/HttpSession.h"
#include "platform/render/HeadlessHost.h"
#include "platform/render/Snapshot.h"
#include "platform/sensors/Device.h"
#include "platform/sensors/ScriptedDevice.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/app/flow/FlowServices.h"
#include "tests/support/LoopbackHttpServer.h"  // makeTestFolder
#include "tools/places-standin/FixturePlaces.h"

namespace {

using flow_test::kKey;
using flow_test::services;

// Bearing from `from` to `to` in degrees, as the AR view reckons it near the demo location.
double bearing(platform::Coordinate from, platform::Coordinate to) {
  const double degrees =
      std::atan2(to.longitude - from.longitude, (to.latitude - from.latitude) * 1.33975031663) * 180.0 / M_PI;
  return std::fmod(degrees + 360.0, 360.0);
}

platform::Point centreInWindow(const platform::View& view) {
  const auto frame = view.convertRectTo(view.bounds(), nullptr);
  return {frame.midX(), frame.midY()};
}

// Whether `view` or a view inside it is a label reading `text`.
bool showsText(const platform::View& view, const std::string& text) {
  const auto* label = dynamic_cast<const platform::Label*>(&view);
  if (label && label->text() == text) return true;
  for (const auto& subview : view.subviews()) {
    if (showsText(*subview, text)) return true;
  }
  return false;
}

class Flow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(services().started);
    flow_test::prepareDevice();
    folder = testing_support::makeTestFolder("flow-snapshots");
  }
  void TearDown() override {
    EXPECT_TRUE(platform::HttpSession::waitUntilIdle(10.0));
    for (const auto& line : console.lines()) EXPECT_EQ(line.find(kKey), std::string::npos) << line;
    flow_test::releaseDevice();
  }

  // Lets the requests in flight finish, then runs what they handed over.
  void settle() {
    for (int round = 0; round < 4; ++round) {
      ASSERT_TRUE(platform::HttpSession::waitUntilIdle(10.0));
      host.advance(0.1);
    }
  }
  void snapshot(const std::string& name) { EXPECT_FALSE(host.writeSnapshot(folder / (name + ".png"))); }
  std::shared_ptr<platform::NavigationController> navigation() {
    return std::dynamic_pointer_cast<platform::NavigationController>(
        host.application().keyWindow()->rootViewController());
  }

  platform::ConsoleCapture console;
  platform::HeadlessHost host;
  std::filesystem::path folder;
};

TEST_F(Flow, FromTheHomeGridThroughMarkersAndARLabelsToTheDetailScreens) {
  // Launch: the home grid.
  platform::Application::Configuration configuration;
  configuration.mainInterfaceFile = "Main";
  ASSERT_FALSE(host.launch(std::make_shared<app::AppDelegate>(), configuration));
  host.advance(0.5);
  snapshot("01-home");
  const auto home = std::dynamic_pointer_cast<app::HomeViewController>(navigation()->topViewController());
  ASSERT_NE(home, nullptr);

  // Tap "Cafe".
  std::shared_ptr<platform::View> cafeCell;
  for (const auto& cell : home->collectionView.lock()->visibleCells()) {
    if (showsText(*cell, "Cafe")) cafeCell = cell;
  }
  ASSERT_NE(cafeCell, nullptr);
  host.tap(centreInWindow(*cafeCell));
  host.advance(1.0);
  const auto mapScreen = std::dynamic_pointer_cast<app::ViewController>(navigation()->topViewController());
  ASSERT_NE(mapScreen, nullptr);
  EXPECT_EQ(mapScreen->title(), "Nearby Cafe");

  // A fix at 50 m starts the search; the cafes within 9 km arrive as markers.
  std::vector<const standin::FixturePlace*> expected;
  for (const auto& place : standin::fixturePlaces()) {
    if (place.category == "cafe" && platform::geodesicDistance(standin::kDemoLocation, place.coordinate) <= 9000.0) {
      expected.push_back(&place);
    }
  }
  platform::ScriptedDevice script(platform::Device::main());
  script.fix(0.1, platform::ScriptedFix{standin::kDemoLocation, 0.0, 50.0, 10.0, 0.0});
  host.advance(0.5);
  settle();
  host.advance(1.0);
  const auto map = mapScreen->placeMapView.lock();
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(mapScreen->places.size(), expected.size());
  EXPECT_EQ(map->markers().size(), expected.size());
  // The first map already shows the nearest cafes.
  int shown = 0;
  for (const auto& marker : map->markers()) {
    shown += map->bounds().contains(map->projection().pointForCoordinate(marker->position())) ? 1 : 0;
  }
  EXPECT_GE(shown, 3);
  snapshot("02-map-at-the-fix");
  // The user pinches out to see the cafes farther away, then back in.
  const platform::Point centre{map->bounds().midX(), map->bounds().midY()};
  map->zoomGesture(-3.0, centre);
  host.advance(0.5);
  snapshot("03-map-markers");
  map->zoomGesture(3.0, centre);
  host.advance(0.5);

  // Tap the nearest cafe's marker: its info window.
  std::size_t nearest = 0;
  for (std::size_t i = 1; i < mapScreen->places.size(); ++i) {
    if (platform::geodesicDistance(standin::kDemoLocation, mapScreen->places[i]->desLocation->coordinate()) <
        platform::geodesicDistance(standin::kDemoLocation, mapScreen->places[nearest]->desLocation->coordinate())) {
      nearest = i;
    }
  }
  const auto tappedPlace = mapScreen->places[nearest];
  auto markerPoint = map->projection().pointForCoordinate(tappedPlace->desLocation->coordinate());
  markerPoint.y -= 8.0;  // the marker's picture stands above its position
  host.tap(map->convertPointTo(markerPoint, nullptr));
  host.advance(1.0);
  settle();
  const auto window = mapScreen->customInfoWindow;
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->superview(), map);
  EXPECT_EQ(window->lblTitle.lock()->text(), app::isolated(tappedPlace->placeName));
  EXPECT_EQ(window->lblDistance.lock()->text(), "Total User Rating: " + std::to_string(tappedPlace->totalUserRating));
  snapshot("04-info-window");

  // The direction button: the detail screen with phone, website and route.
  std::shared_ptr<platform::Button> direction;
  for (const auto& subview : window->subviews()) {
    if (auto button = std::dynamic_pointer_cast<platform::Button>(subview)) direction = button;
  }
  ASSERT_NE(direction, nullptr);
  host.tap(centreInWindow(*direction));
  host.advance(1.0);
  settle();
  auto detail = std::dynamic_pointer_cast<app::DirectionViewController>(navigation()->topViewController());
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->place, tappedPlace);
  const standin::FixturePlace* fixture = nullptr;
  for (const auto* place : expected) {
    if (place->reference == tappedPlace->reference) fixture = place;
  }
  ASSERT_NE(fixture, nullptr);
  EXPECT_EQ(detail->customInfoWindow->lblPhoneNumber.lock()->text(), "Phone Num: " + app::isolated(fixture->phoneNumber));
  EXPECT_EQ(detail->customInfoWindow->lblWebsite.lock()->text(), "Website: " + app::isolated(fixture->website));
  const auto detailMap = detail->placeMapView.lock();
  ASSERT_NE(detailMap, nullptr);
  EXPECT_EQ(detailMap->polylines().size(), 1u);
  snapshot("05-detail-from-marker");

  // Back, then the AR button: labels over the synthetic camera, the device
  // turned towards the tapped cafe.
  host.tap(centreInWindow(*navigation()->backButton()));
  host.advance(1.0);
  ASSERT_EQ(navigation()->topViewController(), mapScreen);
  script.heading(0.0, bearing(standin::kDemoLocation, tappedPlace->desLocation->coordinate()));
  host.tap(centreInWindow(*mapScreen->btnArview.lock()));
  host.advance(1.0);
  script.fix(0.1, platform::ScriptedFix{standin::kDemoLocation, 0.0, 5.0, 5.0, 0.0});
  host.advance(3.0);
  settle();
  const auto ar = mapScreen->arViewController;
  ASSERT_NE(ar, nullptr);
  ASSERT_FALSE(ar->annotationViews().empty());
  snapshot("06-ar-labels");

  // Touch the tapped cafe's label: its detail screen.
  std::shared_ptr<platform::View> label;
  for (const auto& view : ar->overlayView()->subviews()) {
    const auto annotationView = std::dynamic_pointer_cast<app::AnnotationView>(view);
    if (annotationView && annotationView->annotation() == tappedPlace && !view->isHidden()) label = view;
  }
  ASSERT_NE(label, nullptr);
  host.tap(centreInWindow(*label));
  host.advance(1.0);
  settle();
  detail = std::dynamic_pointer_cast<app::DirectionViewController>(navigation()->topViewController());
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->place, tappedPlace);
  EXPECT_EQ(ar->presentingViewController(), nullptr);
  snapshot("07-detail-from-label");
}

}  // namespace

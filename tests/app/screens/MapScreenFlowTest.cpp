/*
 * Tests the map screen as the main interface file builds it, starting from the fixture's pushed
 * screen with its quiet map. Most tests first call searchFinds, which answers the nearby search
 * and settles, so places exist before the AR button is pressed. From there the tests follow the AR
 * button, the AR view's data source, label touches, the info window's direction button, segue
 * preparation and the release of the screen. Many steps call advance(1.0) so that a presentation,
 * dismissal or push has finished before the stack is read.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/places/Place.h"
#include "app/screens/ARDebugOption.h"
#include "app/screens/AnnotationView.h"
#include "app/screens/DirectionViewController.h"
#include "app/screens/MarkerCustomInfo.h"
#include "app/screens/MyMarker.h"
#include "app/screens/ViewController.h"
#include "ar/ARTrackingManager.h"
#include "ar/ARViewController.h"
#include "platform/ui/Button.h"
#include "tests/app/screens/MainFileFixture.h"

namespace {

using screens_test::ResultSpec;

class MapScreenFlow : public screens_test::MainFileTest {
 protected:
  // Sends touchUpInside through the button, which is the same path a real tap takes; the outlet is
  // weak, so it is locked and checked first.
  void pressARButton() {
    auto button = screen->btnArview.lock();
    ASSERT_NE(button, nullptr);
    button->sendActions(platform::ControlEvent::touchUpInside);
  }

  // The screen on top of the navigation stack, once transitions have ended.
  std::shared_ptr<platform::ViewController> topScreen() {
    // One second of manual time lets a pending push or pop finish; without it the top could still
    // be the map screen.
    advance(1.0);
    return navigation->topViewController();
  }

  // Near is listed first and arrives first, so places[0] is Near and places[1] is Far.
  const std::vector<ResultSpec> twoCafes = {{"Near", {51.511, -0.134}}, {"Far", {51.52, -0.12}}};
};

TEST_F(MapScreenFlow, TheMainFileConnectsTheMapAndTheARButton) {
  EXPECT_EQ(screen->title(), "Nearby Cafe");
  EXPECT_EQ(map->delegate(), screen);
  auto button = screen->btnArview.lock();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->layer()->cornerRadius(), 10.0);
}

TEST_F(MapScreenFlow, TheARButtonHandsTheCurrentPlacesToANewARViewWithTheAppsSettings) {
  searchFinds(twoCafes);
  pressARButton();
  const auto ar = screen->arViewController;
  ASSERT_NE(ar, nullptr);
  EXPECT_EQ(ar->presentingViewController(), navigation);
  EXPECT_EQ(ar->dataSource(), screen);
  EXPECT_EQ(ar->maxDistance(), 0.0);
  EXPECT_EQ(ar->maxVisibleAnnotations(), 30);
  EXPECT_EQ(ar->maxVerticalLevel(), 5);
  EXPECT_EQ(ar->headingSmoothingFactor(), 0.05);
  EXPECT_EQ(ar->trackingManager()->userDistanceFilter(), 25.0);
  EXPECT_EQ(ar->trackingManager()->reloadDistanceFilter(), 75.0);
  // The first option is false here because the debug switch is off; the next test shows it turning
  // true when the switch is on.
  EXPECT_EQ(ar->uiOptions(), (ar::UiOptions{false, true}));
  ASSERT_EQ(ar->getAnnotations().size(), 2u);
  // Annotations are compared by pointer: the AR view holds the screen's own place objects, in
  // their order.
  EXPECT_EQ(ar->getAnnotations()[0], screen->places[0]);
  EXPECT_EQ(ar->getAnnotations()[1], screen->places[1]);
}

TEST_F(MapScreenFlow, TheARViewShowsItsDebugDisplayOnlyWhenTheRunAsksForIt) {
  // The switch is global, so it is turned off right after the press; the view still shows debug
  // afterwards, which shows the option is read when the AR view is made.
  app::ARDebugOption::setEnabled(true);
  pressARButton();
  app::ARDebugOption::setEnabled(false);
  ASSERT_NE(screen->arViewController, nullptr);
  EXPECT_EQ(screen->arViewController->uiOptions(), (ar::UiOptions{true, true}));
}

TEST_F(MapScreenFlow, PlacesThatArriveLaterReachOnlyTheNextARView) {
  pressARButton();
  advance(1.0);
  const auto first = screen->arViewController;
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->getAnnotations().empty());

  searchFinds(twoCafes);
  EXPECT_EQ(screen->places.size(), 2u);
  // Places that arrive after the AR view opened are not pushed into it; it keeps what it was given
  // when it was made.
  EXPECT_TRUE(first->getAnnotations().empty());

  // Close and let the dismissal end, or the next press could not present a new view over the
  // navigation stack.
  first->closeButtonTap();
  advance(1.0);
  pressARButton();
  ASSERT_NE(screen->arViewController, first);
  EXPECT_EQ(screen->arViewController->getAnnotations().size(), 2u);
}

TEST_F(MapScreenFlow, EachLabelAskedForIsNewAndTellsTheScreenOfTouches) {
  searchFinds(twoCafes);
  pressARButton();
  auto& ar = *screen->arViewController;
  const auto first = screen->arViewForAnnotation(ar, screen->places[0]);
  const auto second = screen->arViewForAnnotation(ar, screen->places[0]);
  ASSERT_NE(first, nullptr);
  // Each request builds a new label, and the screen keeps only the latest one in annotationView.
  EXPECT_NE(first, second);
  EXPECT_EQ(screen->annotationView, second);
  const auto label = std::dynamic_pointer_cast<app::AnnotationView>(second);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->delegate.lock(), screen);
  EXPECT_EQ(label->annotation(), screen->places[0]);
}

TEST_F(MapScreenFlow, ALabelTouchClosesTheARViewAtOnceThenOpensThatPlacesDetails) {
  searchFinds(twoCafes);
  pressARButton();
  advance(1.0);
  auto& ar = *screen->arViewController;
  const auto label = std::dynamic_pointer_cast<app::AnnotationView>(screen->arViewForAnnotation(ar, screen->places[1]));
  ASSERT_NE(label, nullptr);
  // The touch records the label's place, dismisses the AR view, and then pushes the detail screen,
  // which topScreen waits for.
  screen->didTouch(*label);
  EXPECT_EQ(screen->place, screen->places[1]);
  EXPECT_EQ(ar.presentingViewController(), nullptr);  // gone without animation
  const auto detail = std::dynamic_pointer_cast<app::DirectionViewController>(topScreen());
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->place, screen->places[1]);
  EXPECT_EQ(detail->searchKey, "cafe");
}

TEST_F(MapScreenFlow, ATouchedLabelWithoutAPlaceStillOpensTheDetailsOfTheLastChosenPlace) {
  searchFinds(twoCafes);
  screen->mapViewDidTap(*map, map->markers()[0]);
  pressARButton();
  advance(1.0);
  auto& ar = *screen->arViewController;
  const auto label = std::dynamic_pointer_cast<app::AnnotationView>(
      screen->arViewForAnnotation(ar, std::make_shared<ar::ARAnnotation>()));
  ASSERT_NE(label, nullptr);
  screen->didTouch(*label);
  const auto detail = std::dynamic_pointer_cast<app::DirectionViewController>(topScreen());
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->place, screen->places[0]);
}

TEST_F(MapScreenFlow, TheInfoWindowsDirectionButtonOpensTheTappedPlacesDetails) {
  searchFinds(twoCafes);
  screen->mapViewDidTap(*map, map->markers()[1]);
  // A null sender is passed; the button uses only the tapped marker's place that the screen
  // recorded.
  screen->customInfoWindow->pressDirection(nullptr);
  const auto detail = std::dynamic_pointer_cast<app::DirectionViewController>(topScreen());
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->place, screen->places[1]);
  EXPECT_EQ(detail->searchKey, "cafe");
}

TEST_F(MapScreenFlow, OnlyTheDetailScreenIsPreparedWhateverTheSegue) {
  searchFinds(twoCafes);
  screen->place = screen->places[0];
  auto detail = platform::Object::make<app::DirectionViewController>();
  auto other = platform::Object::make<app::ViewController>();
  // The destination's type decides what is prepared, not the identifier: "anything" to a detail
  // screen is filled, while "direction" to a plain map screen is left alone.
  platform::StoryboardSegue toDetail{"anything", screen, detail};
  platform::StoryboardSegue toOther{"direction", screen, other};
  screen->prepareForSegue(toDetail, nullptr);
  screen->prepareForSegue(toOther, nullptr);
  EXPECT_EQ(detail->place, screen->places[0]);
  EXPECT_EQ(detail->searchKey, "cafe");
  EXPECT_EQ(other->searchKey, "");
  EXPECT_TRUE(other->places.empty());
}

TEST_F(MapScreenFlow, AMapScreenPoppedFromTheStackIsDestroyed) {
  searchFinds(twoCafes);
  screen->mapViewDidTap(*map, map->markers()[0]);
  pressARButton();
  advance(1.0);
  // The AR view and a label are made before closing, so their references to the screen are also
  // covered by the expiry checks.
  screen->arViewForAnnotation(*screen->arViewController, screen->places[0]);
  screen->arViewController->closeButtonTap();
  advance(1.0);

  const std::weak_ptr<app::ViewController> watchScreen = screen;
  const std::weak_ptr<app::MarkerCustomInfo> watchWindow = screen->customInfoWindow;
  const std::weak_ptr<platform::LocationManager> watchManager = screen->locationManager;
  navigation->popViewController(false);
  screen.reset();
  map.reset();
  // After every strong pointer the test holds is dropped, settle runs any posted blocks so they
  // release theirs; expiry then shows that no cycle keeps the screen, its info window or its
  // location manager alive.
  settle();
  EXPECT_TRUE(watchScreen.expired());
  EXPECT_TRUE(watchWindow.expired());
  EXPECT_TRUE(watchManager.expired());
}

}  // namespace

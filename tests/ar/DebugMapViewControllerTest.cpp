// The debug map: the AR view's debug interface, pins for the annotations, the
// map turning with the compass, and a long press that pins the AR view's user
// location.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ar/DebugLocationNotification.h"
#include "ar/DebugMapViewController.h"
#include "ar/InterfaceClasses.h"
#include "platform/maps/AnnotationMapView.h"
#include "platform/maps/MapServices.h"
#include "platform/maps/PointAnnotation.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Decoder.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "tests/support/ARViewFixture.h"
#include "tests/maps/MapPictures.h"
#include "tests/support/FakeTileSource.h"
#include "tests/support/PicturesCompare.h"

namespace {

using ar::DebugMapViewController;
using arview_test::ARViewTest;
using arview_test::ProbeController;
using platform::Point;
using platform::Rect;

// The point the three annotations are placed around, and the user fix in the snapshot test.
const platform::Coordinate kUser{51.5, -0.12};

// Every tile at hand at once: a picture of a town.
class TownTileSource : public testing_support::FakeTileSource {
 public:
  // Returns a cached tile when there is one. Otherwise it draws a town tile for the key, stores it
  // with put and returns it from the cache, so every key yields a tile on first request.
  platform::ImageRef tile(const platform::TileKey& key) override {
    if (auto tile = FakeTileSource::tile(key)) return tile;
    // The picture only varies with the key; small numbers keep its arithmetic in range at street zooms.
    put(key, maps_test::townTile({key.z, key.x & 0xFFF, key.y & 0xFFF}));
    return FakeTileSource::tile(key);
  }
};

// The application's key window: it receives the synthetic touches and is rendered in the snapshot
// test.
std::shared_ptr<platform::Window> window() {
  return platform::Application::shared().keyWindow();
}

// Pin titles in the map's annotation order, so whole sets compare at once.
std::vector<std::string> pinTitles(const platform::AnnotationMapView& map) {
  std::vector<std::string> titles;
  for (const auto& pin : map.annotations()) titles.push_back(pin->title());
  return titles;
}

// The close button of the view file: the debug map's only button.
std::shared_ptr<platform::Button> closeButton(DebugMapViewController& debugMap) {
  // Returns the first subview that is a Button, or null when there is none.
  for (const auto& view : debugMap.view()->subviews()) {
    if (auto button = std::dynamic_pointer_cast<platform::Button>(view)) return button;
  }
  return nullptr;
}

// The AR view with debug on and three untitled annotations around kUser,
// presented on the root screen.
class DebugMapTest : public ARViewTest {
 protected:
  // Debug mode and the annotations are set before present(), so the AR view appears with its map
  // button and three annotations to hand over.
  void SetUp() override {
    ARViewTest::SetUp();
    ar::registerInterfaceClasses();
    controller->setDebugEnabled(true);
    controller->setAnnotations({annotationAt(towards(0.0, 0.004, kUser)), annotationAt(towards(120.0, 0.006, kUser)),
                                annotationAt(towards(240.0, 0.003, kUser))});
    present();
  }
  // listen() registers an observer keyed on this fixture, with a closure that captures it, so the
  // observer is removed before the fixture goes. Clearing the tile source keeps a TownTileSource
  // from carrying into later tests.
  void TearDown() override {
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    platform::MapServices::setTileSource(nullptr);
    ARViewTest::TearDown();
  }

  // Presses the AR view's "map" button.
  std::shared_ptr<DebugMapViewController> openDebugMap() {
    // Sends touchUpInside straight to the button without hit testing. The result is null if what
    // gets presented is not a DebugMapViewController.
    controller->debugMapButton()->sendActions(platform::ControlEvent::touchUpInside);
    return std::dynamic_pointer_cast<DebugMapViewController>(controller->presentedViewController());
  }
  // A debug map presented straight from the root screen.
  std::shared_ptr<DebugMapViewController> debugMapOnRoot() {
    // Dismisses the AR view first, so the debug map is presented from root without animation.
    dismiss();
    auto debugMap = platform::Object::make<DebugMapViewController>();
    root->present(debugMap, false);
    return debugMap;
  }
  // Calls the delegate method directly with the debug map's own location manager, as if the
  // compass had reported.
  void headingReport(DebugMapViewController& debugMap, double trueHeading) {
    debugMap.locationManagerDidUpdateHeading(*debugMap.locationManager(), platform::Heading{trueHeading});
  }
  // Touches carry the fixture's current time, so advance() between them sets how long a press
  // lasts.
  void touch(platform::TouchPhase phase, Point at) { window()->sendTouch(phase, at, now()); }
  // Every "kNotificationLocationSet" from now on.
  std::vector<platform::Notification>& listen() {
    // Appends each notification to posted and returns that same vector, so callers see later posts
    // through the reference.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, ar::kNotificationLocationSet,
        [this](const platform::Notification& notification) { posted.push_back(notification); });
    return posted;
  }

  std::vector<platform::Notification> posted;
};

// --- Layout of the debug interface and the view file ---

struct LayoutCase {
  platform::Size screen;
  Rect debugLabel;
  Rect closeButton;
};

// screenSize is assigned before ARViewTest::SetUp, so the fixture builds its screen at the
// parameter's size.
class DebugLayoutTest : public ARViewTest, public testing::WithParamInterface<LayoutCase> {
 protected:
  void SetUp() override {
    screenSize = GetParam().screen;
    ARViewTest::SetUp();
    ar::registerInterfaceClasses();
  }
};

TEST_P(DebugLayoutTest, LabelButtonsAndMapFitTheScreen) {
  const LayoutCase& layout = GetParam();
  controller->setDebugEnabled(true);
  present();
  // The label frame follows the screen: x 5, y = height − 50, width = width − 10, height 45. For
  // 320×568 that gives 5, 518, 310, 45.
  EXPECT_EQ(controller->debugLabel()->frame(), layout.debugLabel);
  EXPECT_EQ(controller->debugMapButton()->frame(), (Rect{5.0, 5.0, 40.0, 40.0}));

  controller->debugMapButton()->sendActions(platform::ControlEvent::touchUpInside);
  auto debugMap = std::dynamic_pointer_cast<DebugMapViewController>(controller->presentedViewController());
  ASSERT_NE(debugMap, nullptr);
  const Rect screen{0.0, 0.0, layout.screen.width, layout.screen.height};
  EXPECT_EQ(debugMap->mapView()->frame(), screen);
  // The close button sits 5 from the top and right edges: x = width − 45, which is 275 on a
  // 320-point screen.
  EXPECT_EQ(closeButton(*debugMap)->frame(), layout.closeButton);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, DebugLayoutTest,
    testing::Values(LayoutCase{{320.0, 568.0}, {5.0, 518.0, 310.0, 45.0}, {275.0, 5.0, 40.0, 40.0}},
                    LayoutCase{{375.0, 667.0}, {5.0, 617.0, 365.0, 45.0}, {330.0, 5.0, 40.0, 40.0}}));

TEST_F(DebugMapTest, TheViewFileConnectsTheMapTheLongPressAndTheCloseButton) {
  auto debugMap = openDebugMap();
  ASSERT_NE(debugMap, nullptr);
  const auto map = debugMap->mapView();
  ASSERT_NE(map, nullptr);
  // The view file is expected to make the controller the map's delegate, turn rotation off and
  // attach exactly one long-press recognizer.
  EXPECT_EQ(map->delegate(), debugMap);
  EXPECT_FALSE(map->isRotateEnabled());
  ASSERT_EQ(map->gestureRecognizers().size(), 1u);
  EXPECT_NE(std::dynamic_pointer_cast<platform::LongPressGestureRecognizer>(map->gestureRecognizers()[0]), nullptr);

  // The presentation transition must finish before a touch can hit the close button; the second
  // advance lets the dismissal finish.
  advance(platform::ViewController::kTransitionDuration);
  const Rect close = closeButton(*debugMap)->frame();
  touch(platform::TouchPhase::began, {close.midX(), close.midY()});
  touch(platform::TouchPhase::ended, {close.midX(), close.midY()});
  advance(platform::ViewController::kTransitionDuration);
  EXPECT_EQ(controller->presentedViewController(), nullptr);
  EXPECT_EQ(root->presentedViewController(), controller) << "back on the AR view";
}

// --- Pins ---

TEST(DebugMapPinTitle, ReadsTitleAzimuthLevelAndDistance) {
  // The expected text is the title or nothing, then the azimuth and distance rounded to whole
  // numbers, then the level in full. So 359.6 gives 360, 1500.7 gives 1501, and a level of three
  // billion prints intact.
  const struct {
    std::optional<std::string> title;
    double azimuth;
    std::int64_t level;
    double distance;
    std::string expected;
  } cases[] = {
      {std::nullopt, 45.3, 2, 734.4, ", AZ: 45, VL: 2, 734m"},
      {std::nullopt, 0.0, 0, 0.0, ", AZ: 0, VL: 0, 0m"},
      {"North cafe", 359.6, 10, 1500.7, "North cafe, AZ: 360, VL: 10, 1501m"},
      // A title is text, never a format.
      {"100% %s %@", 90.0, 1, 12.0, "100% %s %@, AZ: 90, VL: 1, 12m"},
      {"", 180.0, 3'000'000'000LL, 5.0, ", AZ: 180, VL: 3000000000, 5m"},
  };
  for (const auto& c : cases) {
    ar::ARAnnotation annotation;
    annotation.setTitle(c.title);
    annotation.setAzimuth(c.azimuth);
    annotation.setVerticalLevel(c.level);
    annotation.setDistanceFromUser(c.distance);
    EXPECT_EQ(DebugMapViewController::pinTitle(annotation), c.expected);
  }
}

TEST_F(DebugMapTest, TheMapButtonShowsEveryAnnotationOnceAndASecondHandOverAddsASecondSet) {
  auto debugMap = openDebugMap();
  ASSERT_NE(debugMap, nullptr);
  const auto map = debugMap->mapView();
  // No user location yet: nothing has been measured.
  const std::vector<std::string> once(3, ", AZ: 0, VL: 0, 0m");
  // Every annotation reads azimuth 0, level 0 and 0 m, so three identical titles are expected,
  // both before and after the transition.
  EXPECT_EQ(pinTitles(*map), once);
  advance(platform::ViewController::kTransitionDuration);
  EXPECT_EQ(pinTitles(*map), once);
  // Every pin is in view.
  for (const auto& pin : map->annotations()) {
    EXPECT_TRUE(map->bounds().contains(map->projection().pointForCoordinate(pin->coordinate())));
  }

  // Handing over the same list again adds three more pins instead of replacing them.
  debugMap->addAnnotations(controller->getAnnotations());
  EXPECT_EQ(map->annotations().size(), 6u);
}

// Of the five entries, the one without a location and the null one get no pin. The map therefore
// shows 3 pins while annotations() still holds all 5.
TEST_F(DebugMapTest, PinsHandedOverBeforeTheViewLoadsAppearWhenItLoads) {
  auto debugMap = platform::Object::make<DebugMapViewController>();
  auto list = controller->getAnnotations();
  list.push_back(std::make_shared<ar::ARAnnotation>());  // no location: no pin
  list.push_back(nullptr);
  debugMap->addAnnotations(list);
  EXPECT_FALSE(debugMap->isViewLoaded());
  // addAnnotations before the view loads only stores the list; the pins appear when
  // loadViewIfNeeded builds the map.
  debugMap->loadViewIfNeeded();
  EXPECT_EQ(debugMap->mapView()->annotations().size(), 3u);
  EXPECT_EQ(debugMap->annotations()->size(), 5u) << "the list is kept whole";
}

// --- Long press and the debug location ---

TEST_F(DebugMapTest, ALongPressPostsOnceWhenItBegins) {
  auto debugMap = debugMapOnRoot();
  auto& notifications = listen();
  const Point at{120.0, 300.0};
  // The press fires between 0.49 and 0.51 seconds after the touch begins, and moving or lifting
  // afterwards posts nothing more.
  touch(platform::TouchPhase::began, at);
  advance(0.49);
  EXPECT_TRUE(notifications.empty());
  advance(0.02);
  ASSERT_EQ(notifications.size(), 1u);
  touch(platform::TouchPhase::moved, {126.0, 304.0});
  touch(platform::TouchPhase::ended, {126.0, 304.0});
  EXPECT_EQ(notifications.size(), 1u);

  EXPECT_EQ(notifications[0].object, nullptr);
  ASSERT_EQ(notifications[0].userInfo.size(), 1u);
  const auto* location = std::any_cast<platform::LocationRef>(&notifications[0].userInfo.at("location"));
  ASSERT_NE(location, nullptr);
  const auto map = debugMap->mapView();
  // The posted location is the map coordinate of the point where the press began, not where it
  // ended, with altitude 0.
  EXPECT_EQ((*location)->coordinate(), map->convertPointToCoordinate(at, map.get()));
  EXPECT_EQ((*location)->altitude(), 0.0);
}

TEST_F(DebugMapTest, ALongPressOnAPinMakesItTheUserLocationAndClosesTheDebugMap) {
  auto debugMap = openDebugMap();
  advance(platform::ViewController::kTransitionDuration);
  // Clearing reloads keeps earlier reloads out, so the one expected call comes from the press.
  controller->reloads.clear();
  auto& notifications = listen();
  const auto map = debugMap->mapView();
  const auto pressed = controller->getAnnotations()[1];
  const Point pin = map->projection().pointForCoordinate(pressed->location()->coordinate());
  touch(platform::TouchPhase::began, pin);
  advance(0.5);
  ASSERT_EQ(notifications.size(), 1u);

  const auto picked = std::any_cast<platform::LocationRef>(notifications[0].userInfo.at("location"));
  EXPECT_EQ(tracker->debugLocation(), picked);
  EXPECT_EQ(tracker->userLocation(), picked);
  // After the location is set, exactly one reload is expected, with all three flags true.
  EXPECT_EQ(controller->reloads, (std::vector<ProbeController::ReloadCall>{{true, true, true}}));
  // Each annotation's distance is remeasured from the picked location.
  for (const auto& annotation : controller->getAnnotations()) {
    EXPECT_NEAR(annotation->distanceFromUser(), annotation->location()->distanceFrom(*picked), 1e-6);
  }
  EXPECT_NEAR(pressed->distanceFromUser(), 0.0, 0.01) << "measured from the pin pressed";

  touch(platform::TouchPhase::ended, pin);
  advance(platform::ViewController::kTransitionDuration);
  EXPECT_EQ(controller->presentedViewController(), nullptr) << "the debug map is closed";
  EXPECT_EQ(root->presentedViewController(), controller);
  EXPECT_EQ(tracker->debugLocation(), picked) << "kept when the AR view comes back";
}

// --- Compass ---

TEST_F(DebugMapTest, HeadingUpdatesRunWhileTheDebugMapIsOnScreen) {
  auto debugMap = openDebugMap();
  EXPECT_EQ(debugMap->locationManager()->delegate(), debugMap);
  // Heading updates start only once the presentation transition ends, and stop after the dismissal
  // transition.
  EXPECT_FALSE(debugMap->locationManager()->updatingHeading());
  advance(platform::ViewController::kTransitionDuration);
  EXPECT_TRUE(debugMap->locationManager()->updatingHeading());
  controller->dismiss(true);
  advance(platform::ViewController::kTransitionDuration);
  EXPECT_FALSE(debugMap->locationManager()->updatingHeading());
}

TEST_F(DebugMapTest, EveryTrueHeadingIsStoredAndSetAsReported) {
  auto debugMap = debugMapOnRoot();
  // Values outside 0 to 360, such as −1 and 725.5, are stored and applied to the camera unchanged.
  for (double heading : {90.0, -1.0, 725.5, 0.0}) {
    headingReport(*debugMap, heading);
    EXPECT_EQ(debugMap->heading(), heading);
    EXPECT_EQ(debugMap->mapView()->camera().heading, heading);
    EXPECT_FALSE(debugMap->interactionInProgress()) << "the turn is a move of its own, over at once";
  }
}

// While the phone turns, each heading report is a frame drawn fast; once the
// heading rests, the map is drawn at rest, as a map that never turned.
TEST_F(DebugMapTest, WhileTheCompassTurnsTheMapIsDrawnFastThenAtRestOnceItRests) {
  platform::MapServices::setTileSource(std::make_shared<TownTileSource>());
  auto debugMap = debugMapOnRoot();
  const auto map = debugMap->mapView();
  ASSERT_NE(map, nullptr);
  auto picture = [&] { return platform::Snapshot::render(*map, 2.0); };
  // The first report sets the heading without entering the turning state, which gives the still
  // picture at 30 degrees.
  headingReport(*debugMap, 30.0);
  EXPECT_FALSE(map->isTurning());
  const auto still = picture();

  // Reports 0.05 seconds apart keep the map turning. Ending back on 30 makes the rested picture
  // comparable with the still one.
  for (const double heading : {40.0, 35.0, 30.0}) {
    advance(0.05);
    headingReport(*debugMap, heading);
    EXPECT_TRUE(map->isTurning()) << heading;
    EXPECT_FALSE(debugMap->interactionInProgress());
  }
  const auto turning = picture();
  ASSERT_TRUE(still && turning);
  EXPECT_FALSE(testing_support::samePixels(*still, *turning)) << "drawn as a frame of a move";

  // Once kTurnRestInterval passes with no report, turning ends and the map redraws to match the
  // still picture pixel for pixel.
  advance(platform::MapEngineView::kTurnRestInterval);
  EXPECT_FALSE(map->isTurning());
  const auto rested = picture();
  ASSERT_TRUE(rested);
  EXPECT_TRUE(testing_support::samePixels(*still, *rested));
}

TEST_F(DebugMapTest, TheMapDoesNotTurnWhileTheUserDragsIt) {
  auto debugMap = debugMapOnRoot();
  const auto map = debugMap->mapView();
  touch(platform::TouchPhase::began, {100.0, 300.0});
  touch(platform::TouchPhase::moved, {160.0, 360.0});
  ASSERT_TRUE(debugMap->interactionInProgress());
  // While a drag is in progress the heading is still stored, but the camera keeps the dragged
  // state.
  const platform::MapCamera dragged = map->camera();
  headingReport(*debugMap, 90.0);
  EXPECT_EQ(debugMap->heading(), 90.0);
  EXPECT_EQ(map->camera(), dragged);

  touch(platform::TouchPhase::ended, {160.0, 360.0});
  EXPECT_FALSE(debugMap->interactionInProgress());
  // After the touch ends, the next report turns the camera again.
  headingReport(*debugMap, 120.0);
  EXPECT_EQ(map->camera().heading, 120.0);
}

// --- Without a map, and from an interface file ---

TEST_F(DebugMapTest, AViewWithoutAMapOnlyKeepsTheListAndTheHeading) {
  dismiss();
  // An empty view file name gives a view with no map, so mapView() is null while the list and
  // heading handling still run.
  auto debugMap = platform::Object::make<DebugMapViewController>("");
  debugMap->addAnnotations(controller->getAnnotations());
  root->present(debugMap, false);
  EXPECT_EQ(debugMap->mapView(), nullptr);
  debugMap->addAnnotations(controller->getAnnotations());
  headingReport(*debugMap, 45.0);
  EXPECT_EQ(debugMap->heading(), 45.0);
  // With no map, null senders are expected to be harmless, and closing takes effect only when the
  // transition ends.
  debugMap->longTap(nullptr);
  debugMap->closeButtonTap(nullptr);
  EXPECT_EQ(root->presentedViewController(), debugMap) << "closed only by animation's end";
  advance(platform::ViewController::kTransitionDuration);
  EXPECT_EQ(root->presentedViewController(), nullptr);
  debugMap->closeButtonTap(nullptr);  // nobody presents it now: nothing
}

TEST(DebugMapClasses, InterfaceFilesCanNameTheDebugMap) {
  ar::registerInterfaceClasses();
  // Looks up the factory by class name, as an interface file would, and builds the controller from
  // a decoder over an item holding only a title.
  const auto make = platform::ClassRegistry::shared().find("DebugMapViewController");
  ASSERT_TRUE(make);
  const nlohmann::json item{{"title", "Pins"}};
  platform::Decoder decoder(item, "Main", "debugMap");
  const auto debugMap = std::dynamic_pointer_cast<DebugMapViewController>(make(decoder));
  ASSERT_NE(debugMap, nullptr);
  EXPECT_EQ(debugMap->title(), "Pins");
  // Decoding also creates the location manager.
  EXPECT_NE(debugMap->locationManager(), nullptr);
}

// --- Picture ---

TEST_F(DebugMapTest, SnapshotOfTheDebugMapWithPins) {
  platform::MapServices::setTileSource(std::make_shared<TownTileSource>());
  // A user fix at 0.5 seconds, then a full second, gives the tracker a location, so the pins carry
  // measured azimuths and distances.
  userFixAt(0.5, kUser);
  advance(1.0);
  ASSERT_NE(tracker->userLocation(), nullptr);
  auto debugMap = openDebugMap();
  advance(platform::ViewController::kTransitionDuration);
  const auto map = debugMap->mapView();
  ASSERT_EQ(map->annotations().size(), 3u);
  // A tap on the first pin opens its title.
  const Point pin = map->projection().pointForCoordinate(map->annotations()[0]->coordinate());
  // The tap lands 20 points above the pin's coordinate, and the test expects it to select the
  // first marker once the animation ends.
  touch(platform::TouchPhase::began, {pin.x, pin.y - 20.0});
  touch(platform::TouchPhase::ended, {pin.x, pin.y - 20.0});
  advance(platform::MapEngineView::kAnimationDuration + 0.1);
  ASSERT_EQ(map->selectedMarker(), map->annotations()[0]);
  headingReport(*debugMap, 20.0);

  const auto image = platform::Snapshot::render(*window(), 2.0);
  ASSERT_NE(image, nullptr);
  const auto title = std::dynamic_pointer_cast<platform::Label>(map->infoWindow());
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), map->annotations()[0]->title());
  // The file goes to PF_TEST_TMPDIR when set, otherwise /tmp, and the assertion expects writePng
  // to return false.
  const char* dir = std::getenv("PF_TEST_TMPDIR");
  const auto path = std::filesystem::path(dir ? dir : "/tmp") / "debug-map-pins.png";
  std::filesystem::create_directories(path.parent_path());
  ASSERT_FALSE(platform::Snapshot::writePng(*image, path));
  // 750 × 1334 is the 375 × 667 window at scale 2.
  EXPECT_EQ(image->size(), (platform::Size{750.0, 1334.0}));
}

}  // namespace

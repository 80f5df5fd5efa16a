/*
 * Tests the map view that shows annotations, inside a 320×568 window under manual time. It covers
 * fitting pins into view at any heading and across the antimeridian. It covers the will/did region
 * reports around plain, animated and touch-driven moves, and copied cameras keeping their heading.
 * It covers turning view and window points into coordinates and scroll rotation that can be
 * switched off. It covers an interface file that builds both map kinds and connects their
 * delegates and the owner's outlets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/ResourceBundle.h"
#include "platform/maps/AnnotationMapView.h"
#include "platform/maps/InterfaceClasses.h"
#include "platform/maps/MapView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/OutletTable.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/ManualTime.h"

namespace {

using platform::AnnotationMapView;
using platform::Coordinate;
using platform::MapCamera;
using platform::Point;
using platform::PointAnnotation;
using platform::Rect;

// Each report is kept as a string, with "(animated)" added when the flag is set, so a test
// compares the whole sequence at once.
struct RegionRecorder : platform::AnnotationMapViewDelegate {
  void mapViewRegionWillChangeAnimated(AnnotationMapView& /*map*/, bool animated) override {
    events.push_back(animated ? "will (animated)" : "will");
  }
  void mapViewRegionDidChangeAnimated(AnnotationMapView& /*map*/, bool animated) override {
    events.push_back(animated ? "did (animated)" : "did");
  }
  std::vector<std::string> events;
};

class AnnotationMapViewTest : public testing_support::ManualTimeTest {
 protected:
  void SetUp() override {
    ManualTimeTest::SetUp();
    window = platform::Object::make<platform::Window>(Rect{0.0, 0.0, 320.0, 568.0});
    // The map's frame starts 20 points down the window, so a window point has a y 20 greater than
    // the same map point. The conversion test below relies on this offset.
    map = platform::Object::make<AnnotationMapView>(Rect{0.0, 20.0, 320.0, 548.0});
    window->addSubview(map);
    map->setCamera(MapCamera::make(62.6, 29.7, 10.0f));
    recorder = std::make_shared<RegionRecorder>();
    // The delegate is attached after the first camera is set, so each test starts with no recorded
    // reports, as NothingToShowLeavesTheCamera expects.
    map->setDelegate(recorder);
  }
  std::shared_ptr<platform::Window> window;
  std::shared_ptr<AnnotationMapView> map;
  std::shared_ptr<RegionRecorder> recorder;
};

TEST_F(AnnotationMapViewTest, ShowingAnnotationsFitsThemAllInViewAtOnce) {
  struct Case {
    const char* name;
    double heading;
    std::vector<Coordinate> points;
  };
  const Case cases[] = {
      {"spread north up", 0.0, {{62.626898, 29.695528}, {62.605931, 29.749431}, {62.64, 29.60}}},
      {"spread turned", 75.0, {{62.626898, 29.695528}, {62.605931, 29.749431}, {62.64, 29.60}}},
      {"across the antimeridian", 0.0, {{-16.0, 179.9}, {-16.2, -179.8}}},
      {"one", 0.0, {{51.5, -0.13}}},
  };
  for (const Case& c : cases) {
    // Each case starts from a far, zoomed-out camera at its own heading, so the fit must move and
    // zoom, and the heading must survive it.
    map->setCamera(MapCamera::make(0.0, 0.0, 3.0f, c.heading));
    std::vector<std::shared_ptr<PointAnnotation>> list;
    for (const Coordinate& point : c.points) list.push_back(std::make_shared<PointAnnotation>(point, "pin"));
    map->addAnnotations(list);
    // Cleared after adding, so only the reports of showAnnotations are compared.
    recorder->events.clear();
    map->showAnnotations(list, false);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"will", "did"})) << c.name;
    EXPECT_DOUBLE_EQ(map->camera().heading, c.heading) << c.name;
    const Rect view = map->bounds();
    double widest = 0.0;
    for (const Coordinate& point : c.points) {
      const Point p = map->projection().pointForCoordinate(point);
      // Both the pin's point and the point one pin height above it must be in bounds, so the whole
      // pin shows, not just its tip.
      EXPECT_TRUE(view.contains(p) && view.contains({p.x, p.y - PointAnnotation::pinSize().height}))
          << c.name << ": " << p.x << ", " << p.y;
      // widest is the largest distance of any pin from the view centre along either axis.
      widest = std::max({widest, std::abs(p.x - view.midX()), std::abs(p.y - view.midY())});
    }
    // Fitted, not merely inside: the farthest pin is near the padding (or one pin at the closest zoom).
    if (c.points.size() > 1) {
      // More than 100 points from the centre of a 320×548 view means the zoom rose until the pins
      // spread out. They were not left bunched near the middle at zoom 3.
      EXPECT_GT(widest, 100.0) << c.name;
    } else {
      // One pin has no extent to fit, so the test expects the camera at zoom 17.
      EXPECT_FLOAT_EQ(map->camera().zoom, 17.0f);
    }
    // Removing the pins keeps each case free of those of the case before.
    for (const auto& annotation : list) map->removeAnnotation(annotation);
  }
}

TEST_F(AnnotationMapViewTest, NothingToShowLeavesTheCamera) {
  const MapCamera before = map->camera();
  // An empty list must change nothing: the camera compares equal and no report is sent.
  map->showAnnotations({}, false);
  EXPECT_EQ(map->camera(), before);
  EXPECT_TRUE(recorder->events.empty());
}

TEST_F(AnnotationMapViewTest, RegionReportsSurroundEveryMoveWithItsAnimatedFlag) {
  map->setCenterCoordinate({62.61, 29.72}, false);
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"will", "did"}));

  recorder->events.clear();
  map->setCamera(MapCamera::make(62.62, 29.70, 12.0f), true);
  // An animated move reports "will" at once. "did" comes only after advance(1.0) moves the manual
  // clock on.
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"will (animated)"}));
  advance(1.0);
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"will (animated)", "did (animated)"}));

  recorder->events.clear();
  window->sendTouch(platform::TouchPhase::began, {100.0, 200.0}, 10.0);
  window->sendTouch(platform::TouchPhase::moved, {140.0, 260.0}, 10.1);
  // A drag reports "will" when the touch first moves and "did" only when it ends.
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"will"}));
  window->sendTouch(platform::TouchPhase::ended, {140.0, 260.0}, 10.2);
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"will", "did"}));
}

TEST_F(AnnotationMapViewTest, ACopiedCameraSetBackWithAHeadingTurnsTheMapAsGiven) {
  // A negative heading and one past 360 must come back exactly as given, while the centre stays at
  // the setup's 62.6.
  for (double heading : {135.0, -1.0, 400.0}) {
    MapCamera camera = map->camera();
    camera.heading = heading;
    map->setCamera(camera, false);
    EXPECT_EQ(map->camera().heading, heading);
    EXPECT_EQ(map->centerCoordinate().latitude, 62.6);
  }
}

TEST_F(AnnotationMapViewTest, ConvertsViewPointsToCoordinates) {
  map->setCamera(MapCamera::make(62.6, 29.7, 10.0f, 30.0), false);
  const Point own{50.0, 70.0};
  const Coordinate expected = map->projection().coordinateForPoint(own);
  const Coordinate fromOwn = map->convertPointToCoordinate(own, map.get());
  // With nullptr the point is read in window coordinates: (50, 90) in the window is (50, 70) in
  // the map, given its 20-point offset.
  const Coordinate fromWindow = map->convertPointToCoordinate({50.0, 90.0}, nullptr);
  EXPECT_NEAR(fromOwn.latitude, expected.latitude, 1e-12);
  EXPECT_NEAR(fromWindow.latitude, expected.latitude, 1e-12);
  EXPECT_NEAR(fromWindow.longitude, expected.longitude, 1e-12);
  // (160, 274) is the centre of the 320×548 bounds, which must give the camera's centre even at
  // heading 30.
  const Coordinate middle = map->convertPointToCoordinate({160.0, 274.0}, map.get());
  EXPECT_NEAR(middle.latitude, 62.6, 1e-9);
  EXPECT_NEAR(middle.longitude, 29.7, 1e-9);
}

TEST_F(AnnotationMapViewTest, RotationByGestureCanBeTurnedOff) {
  map->setRotateEnabled(false);
  window->sendScrollWheel({100.0, 100.0}, 2.0, 0.0);
  EXPECT_DOUBLE_EQ(map->camera().heading, 0.0);
  map->setRotateEnabled(true);
  window->sendScrollWheel({100.0, 100.0}, 2.0, 0.0);
  // With rotation on, the same scroll turns the heading to 10 degrees; with it off, the heading
  // stays at 0.
  EXPECT_DOUBLE_EQ(map->camera().heading, 10.0);
}

// A screen that listens to both kinds of map, as view files connect them.
class MapScreen : public platform::ViewController,
                  public platform::MapViewDelegate,
                  public platform::AnnotationMapViewDelegate {
 public:
  using ViewController::ViewController;
  // The two names match the file's "ownerOutlets" keys; the base class adds its own outlets first.
  void outlets(platform::OutletTable& table) override {
    ViewController::outlets(table);
    table.add("placeMapView", placeMapView);
    table.add("mapView", mapView);
  }
  std::weak_ptr<platform::MapView> placeMapView;
  std::weak_ptr<AnnotationMapView> mapView;
};

TEST_F(AnnotationMapViewTest, ViewFilesPlaceBothMapsAndConnectTheirDelegates) {
  const auto savedRoot = platform::ResourceBundle::main().root();
  const char* dir = std::getenv("PF_TEST_TMPDIR");
  const auto root = std::filesystem::path(dir ? dir : "/tmp") / "maps-interface";
  std::filesystem::create_directories(root);
  std::ofstream(root / "Maps.json") << R"({"objects": [{"class": "View", "frame": [0, 0, 320, 568], "subviews": [
      {"class": "MapView", "id": "places", "frame": [0, 0, 320, 300], "latitude": 51.5, "longitude": -0.13,
       "zoom": 15, "myLocationButton": true, "compassButton": true, "outlets": {"delegate": "owner"}},
      {"class": "AnnotationMapView", "id": "debug", "frame": [0, 300, 320, 268], "rotateEnabled": false,
       "outlets": {"delegate": "owner"}}]}],
    "ownerOutlets": {"placeMapView": "places", "mapView": "debug"}})";
  // The bundle root points at the scratch folder only for the load. It is set back before the
  // first assertion, which could leave the test early.
  platform::ResourceBundle::main().setRoot(root);
  // Registered before the load, since the file names both map classes.
  platform::maps::registerInterfaceClasses();
  auto owner = platform::Object::make<MapScreen>();
  auto objects = platform::InterfaceFile::load("Maps", owner);
  platform::ResourceBundle::main().setRoot(savedRoot);
  ASSERT_TRUE(objects) << objects.error().description();

  // Each lock succeeds only while something besides the owner's weak fields still holds that map.
  auto places = owner->placeMapView.lock();
  auto debug = owner->mapView.lock();
  ASSERT_TRUE(places && debug);
  EXPECT_EQ(places->camera(), MapCamera::make(51.5, -0.13, 15.0f));
  EXPECT_TRUE(places->settings().myLocationButton && places->settings().compassButton);
  // Each delegate is compared with the owner cast to that map's delegate base; MapScreen's two
  // delegate bases sit at different addresses within it.
  EXPECT_EQ(places->delegate().get(), static_cast<platform::MapViewDelegate*>(owner.get()));
  EXPECT_FALSE(debug->isRotateEnabled());
  EXPECT_EQ(debug->delegate().get(), static_cast<platform::AnnotationMapViewDelegate*>(owner.get()));
}

}  // namespace

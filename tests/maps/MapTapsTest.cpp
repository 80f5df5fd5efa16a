/*
 * Tests where taps on a map view go: to a marker's icon, to the map as a coordinate, to the
 * my-location and compass buttons, and not through views laid over the map. Taps go through the
 * fixture's window a second apart, so none make a double tap. The recording delegate's answers
 * decide whether the map then selects the marker, moves the camera or shows an info window.
 * advance(1.0) lets any animated move finish before the camera is read.
 */
#include <gtest/gtest.h>

#include "platform/geo/Location.h"
#include "platform/ui/Label.h"
#include "tests/maps/MapFixture.h"

namespace {

using platform::Coordinate;
using platform::Image;
using platform::MapCamera;
using platform::Point;
using platform::Rect;

class MapTapsTest : public maps_test::MapTest {
 protected:
  // The coordinate at the view's centre under the start camera.
  const Coordinate centre{51.50998, -0.1337};
};

// The icon (20 x 30) stands with its bottom centre on the marker's point,
// the view's centre (187.5, 333.5).
TEST_F(MapTapsTest, ATapOnTheIconHitsTheMarkerATapBesideItHitsTheMap) {
  // The 20 × 30 icon spans x 177.5 to 197.5 and y 303.5 to 333.5, so each case below falls just
  // inside or outside those edges.
  auto marker = addMarker(centre, Image::filled(20, 30, platform::Color::redColor()));
  struct Case {
    Point point;
    bool onMarker;
  };
  const Case cases[] = {
      {{187.5, 320.0}, true},   // middle of the icon
      {{178.0, 304.0}, true},   // near its top left corner
      {{196.5, 333.0}, true},   // near its bottom right corner
      {{200.0, 320.0}, false},  // right of it
      {{187.5, 300.0}, false},  // above it
      {{187.5, 340.0}, false},  // below the point
  };
  for (const Case& c : cases) {
    delegate->events.clear();
    // Answering true keeps the map from selecting or moving, so each tap gives exactly one event.
    delegate->answerTap = true;
    tap(c.point);
    // A hit on the marker must give only "tap marker", never also "tap at".
    ASSERT_EQ(delegate->events.size(), 1u) << c.point.x << ", " << c.point.y;
    EXPECT_EQ(delegate->events[0], c.onMarker ? "tap marker" : "tap at") << c.point.x << ", " << c.point.y;
    if (c.onMarker) {
      EXPECT_EQ(delegate->tapped, marker);
    }
  }
}

TEST_F(MapTapsTest, ATapAwayFromMarkersGivesItsCoordinate) {
  addMarker(centre);
  const Point point{60.0, 580.0};
  const Coordinate expected = map->projection().coordinateForPoint(point);
  tap(point);
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"tap at"}));
  EXPECT_NEAR(delegate->tappedAt.latitude, expected.latitude, 1e-12);
  EXPECT_NEAR(delegate->tappedAt.longitude, expected.longitude, 1e-12);
}

TEST_F(MapTapsTest, AnsweringFalseLetsTheMapSelectMoveToAndShowTheWindow) {
  // The marker has no icon of its own; a tap 10 points above its point, at (100, 190), must land
  // on the default pin.
  const Coordinate position = map->projection().coordinateForPoint({100.0, 200.0});
  auto marker = addMarker(position);
  delegate->infoWindow = platform::Object::make<platform::View>(Rect{0.0, 0.0, 120.0, 50.0});
  auto panel = platform::Object::make<platform::View>(Rect{10.0, 10.0, 50.0, 50.0});
  map->addSubview(panel);

  tap({100.0, 190.0});
  ASSERT_GE(delegate->events.size(), 3u);
  EXPECT_EQ(delegate->events[0], "tap marker");
  EXPECT_EQ(delegate->events[1], "info window");
  // The order is fixed: the tap is reported, the info window is asked for, then an animated move
  // to centre the marker starts.
  EXPECT_EQ(delegate->events[2], "will move");
  EXPECT_EQ(map->selectedMarker(), marker);
  EXPECT_EQ(map->infoWindow(), delegate->infoWindow);
  advance(1.0);

  EXPECT_NEAR(map->camera().latitude, position.latitude, 1e-9);
  EXPECT_NEAR(map->camera().longitude, position.longitude, 1e-9);
  // The window stands over the pin, centred, beneath the app's panel.
  const Rect frame = delegate->infoWindow->frame();
  EXPECT_NEAR(frame.midX(), 187.5, 1e-6);
  // Once the marker is centred, the window's bottom stands 4 points above the top of the pin,
  // which rests on the view's centre y 333.5.
  EXPECT_NEAR(frame.maxY(), 333.5 - platform::Marker::pinSize().height - 4.0, 1e-6);
  // The info window goes in beneath the panel that was added earlier, so the panel stays the last
  // subview.
  EXPECT_EQ(map->subviews().back(), panel);

  // The window follows its marker when the marker moves.
  marker->setPosition(map->projection().coordinateForPoint({250.0, 500.0}));
  // Only the marker moved, not the camera, and the window's centre followed it to x 250.
  EXPECT_NEAR(delegate->infoWindow->frame().midX(), 250.0, 1e-6);

  // A tap on the map clears the selection and takes the window away.
  tap({300.0, 600.0});
  // The tap at (300, 600) misses the marker, so the selection is cleared and the window is taken
  // out of the view tree.
  EXPECT_EQ(map->selectedMarker(), nullptr);
  EXPECT_EQ(delegate->infoWindow->superview(), nullptr);
}

TEST_F(MapTapsTest, TouchesOnAPanelOverTheMapAreNotTheMaps) {
  // A panel with a label in it, standing over a marker, as the app's info window does.
  auto marker = addMarker(centre, Image::filled(20, 30, platform::Color::redColor()));
  // The panel spans x 137.5 to 237.5 and y 290 to 350, over the whole icon and both test points.
  auto panel = platform::Object::make<platform::View>(Rect{137.5, 290.0, 100.0, 60.0});
  auto title = platform::Object::make<platform::Label>(Rect{0.0, 0.0, 100.0, 20.0});
  panel->addSubview(title);
  map->addSubview(panel);
  const MapCamera before = map->camera();
  // A tap, a double tap and a drag at each point; none may reach the map or move its camera.
  for (const Point& point : {Point{187.5, 320.0}, Point{187.5, 295.0}}) {  // on the marker; on the label
    tap(point);
    doubleTap(point);
    drag(point, {point.x + 80.0, point.y + 120.0});
  }
  advance(1.0);
  EXPECT_EQ(delegate->events, std::vector<std::string>{});
  EXPECT_EQ(map->selectedMarker(), nullptr);
  EXPECT_EQ(map->camera(), before);
  EXPECT_EQ(panel->superview(), map);
  // Beside the panel the map still takes the tap.
  tap({187.5, 360.0});
  // (187.5, 360) lies below the panel's bottom at 350, so the map gets it.
  EXPECT_EQ(delegate->events, std::vector<std::string>{"tap at"});
  panel->removeFromSuperview();
  // With the panel gone, the same point hits the icon under it.
  tap({187.5, 320.0});
  EXPECT_EQ(delegate->tapped, marker);
}

TEST_F(MapTapsTest, AnsweringTrueLeavesTheTapToTheDelegate) {
  addMarker(map->projection().coordinateForPoint({100.0, 200.0}));
  delegate->answerTap = true;
  tap({100.0, 190.0});
  advance(1.0);
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"tap marker"}));
  EXPECT_EQ(map->selectedMarker(), nullptr);
}

TEST_F(MapTapsTest, TheMyLocationButtonMovesTheCameraToTheDeviceUnlessTheDelegateHandlesIt) {
  // A place other than the start camera, so a move to it shows in the latitude; answering true
  // leaves the latitude at 51.50998.
  const Coordinate here{51.5033, -0.1196};
  device->updateLocations({platform::Location::make(here)});
  map->setMyLocationEnabled(true);
  map->settings().myLocationButton = true;
  ASSERT_TRUE(map->myLocationButtonFrame());
  const Point button = map->myLocationButtonFrame()->center();

  delegate->answerMyLocation = true;
  tap(button);
  advance(1.0);
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"my location button"}));
  EXPECT_NEAR(map->camera().latitude, 51.50998, 1e-9);

  delegate->events.clear();
  delegate->answerMyLocation = false;
  tap(button);
  advance(1.0);
  ASSERT_GE(delegate->events.size(), 2u);
  EXPECT_EQ(delegate->events[0], "my location button");
  EXPECT_EQ(delegate->events[1], "will move");
  EXPECT_NEAR(map->camera().latitude, here.latitude, 1e-9);
  EXPECT_NEAR(map->camera().longitude, here.longitude, 1e-9);
  // The move to the device keeps the zoom at 15.
  EXPECT_FLOAT_EQ(map->camera().zoom, 15.0f);
}

TEST_F(MapTapsTest, WithoutTheSettingThereIsNoButtonToTap) {
  map->setMyLocationEnabled(true);
  // Turning on my location alone gives no button; the compass has none either while the heading is
  // 0.
  EXPECT_FALSE(map->myLocationButtonFrame());
  EXPECT_FALSE(map->compassButtonFrame());
}

TEST_F(MapTapsTest, TheCompassTurnsTheMapBackToNorth) {
  map->settings().compassButton = true;
  // The compass button has a frame only once the map is turned; back at north it has none again.
  map->setCamera(MapCamera::make(51.50998, -0.1337, 15.0f, 30.0));
  ASSERT_TRUE(map->compassButtonFrame());
  tap(map->compassButtonFrame()->center());
  advance(1.0);
  EXPECT_DOUBLE_EQ(map->camera().heading, 0.0);
  EXPECT_FALSE(map->compassButtonFrame());
}

TEST_F(MapTapsTest, AMarkerMovedToAnotherMapLeavesTheFirst) {
  auto marker = addMarker(centre);
  auto other = platform::Object::make<platform::MapView>(Rect{0.0, 0.0, 100.0, 100.0});
  // Giving the marker another map takes it out of the first map's markers; setting no map then
  // takes it out of that one's.
  marker->setMap(other);
  EXPECT_TRUE(map->markers().empty());
  ASSERT_EQ(other->markers().size(), 1u);
  EXPECT_EQ(marker->map(), other);
  marker->setMap(nullptr);
  EXPECT_TRUE(other->markers().empty());
}

}  // namespace

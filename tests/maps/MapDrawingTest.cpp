/*
 * Checks that a map view draws what its state describes: polylines along their path, a plain
 * ground with a graticule when there are no tiles, ancestor tiles in place of missing ones,
 * tile-source sharing, app subviews, redraws of an idle map, and the my-location dot. Each test
 * starts from the MapTest fixture's map, device and clock, changes that state, renders a snapshot
 * at kScale and samples pixels with colourAt, which turns view points into pixel positions. Two
 * tests also write their snapshot as a PNG when PF_TEST_TMPDIR is set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/geo/Location.h"
#include "platform/geo/Polyline.h"
#include "platform/maps/MapRenderer.h"
#include "platform/maps/Path.h"
#include "platform/maps/Polyline.h"
#include "platform/maps/TileGrid.h"
#include "platform/render/Snapshot.h"
#include "tests/maps/MapFixture.h"
#include "tests/maps/MapPictures.h"
#include "tests/support/FakeTileSource.h"

namespace {

using platform::Color;
using platform::Coordinate;
using platform::Image;
using platform::ImageRef;
using platform::MapRenderer;
using platform::Point;
using platform::Rect;
using platform::TileKey;
using testing_support::FakeTileSource;

// Pixels per view point for every snapshot, so the point (187.5, 333.5) is sampled at pixel (375,
// 667).
constexpr double kScale = 2.0;

// Compares red, green and blue only, ignoring alpha, each within the tolerance on the 0 to 1
// scale; a byte value of 239 (about 0.937) still matches 0.95.
bool near(const Color& a, const Color& b, double tolerance = 0.04) {
  return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
         std::abs(a.blue - b.blue) <= tolerance;
}

::testing::AssertionResult colourAt(const Image& image, Point point, const Color& expected) {
  // The casts truncate, so a point at a fractional pixel is sampled at the pixel to its upper
  // left.
  const Color c = image.pixelAt(static_cast<int>(point.x * kScale), static_cast<int>(point.y * kScale));
  if (near(c, expected)) return ::testing::AssertionSuccess();
  // The failure message gives the view point, not the pixel, so it can be matched against the
  // test's own coordinates.
  return ::testing::AssertionFailure() << "at (" << point.x << ", " << point.y << ") found (" << c.red << ", "
                                       << c.green << ", " << c.blue << ")";
}

class MapDrawingTest : public maps_test::MapTest {
 protected:
  // Each call renders a fresh image of the whole map, so tests take a new snapshot after every
  // change they check.
  ImageRef snapshot() { return platform::Snapshot::render(*map, kScale); }
  // The tile under the view's centre at the camera's zoom.
  TileKey centreTile() const {
    // grid.center is in tile units at grid.zoom, so flooring it gives the covering tile; a centre
    // x of 10.3 gives tile column 10.
    const platform::TileGrid grid = platform::TileGrid::covering(map->projection());
    return {grid.zoom, static_cast<int>(std::floor(grid.center.x)), static_cast<int>(std::floor(grid.center.y))};
  }
  const Point centre{187.5, 333.5};
};

// The line runs level at y 333.5 from x 40 to 335 and passes through an encode and decode, so the
// decoded path is tested as well.
TEST_F(MapDrawingTest, APolylineIsDrawnWhereItsPathRuns) {
  const auto projection = map->projection();
  std::vector<Coordinate> points;
  for (double x : {40.0, 120.0, 250.0, 335.0}) points.push_back(projection.coordinateForPoint({x, 333.5}));
  auto path = platform::Path::fromEncodedPath(platform::polyline::encode(points));
  ASSERT_TRUE(path);
  auto line = std::make_shared<platform::Polyline>(path);
  line->setStrokeWidth(4.0);
  line->setStrokeColor(Color::fromBytes(239, 91, 48));
  line->setMap(map);

  auto image = snapshot();
  const Color stroke = Color::fromBytes(239, 91, 48);
  for (double x : {60.0, 187.5, 300.0}) EXPECT_TRUE(colourAt(*image, {x, 333.5}, stroke));
  // Points 6.5 above or below are beyond half the 4-point stroke, and x 20 and 355 lie past the
  // line's ends.
  for (Point off : {Point{187.5, 340.0}, Point{187.5, 327.0}, Point{20.0, 333.5}, Point{355.0, 333.5}}) {
    EXPECT_FALSE(colourAt(*image, off, stroke));
  }
}

TEST_F(MapDrawingTest, WithoutATileSourceTheMapIsANeutralGroundWithAGraticule) {
  const platform::TileGrid grid = platform::TileGrid::covering(map->projection());
  // The western edge of the centre tile is a meridian of the graticule.
  double edge = centre.x + (std::floor(grid.center.x) - grid.center.x) * grid.tileSize;
  // An edge this close to the view's left border is swapped for the next meridian east, keeping
  // the samples inside the image.
  if (edge < 5.0) edge += grid.tileSize;
  auto image = snapshot();
  EXPECT_TRUE(colourAt(*image, {edge + 20.0, 100.0}, MapRenderer::backgroundColor()));
  // Pixel row 200 is view y 100; the meridian pixel must be darker than the ground by more than
  // 0.05 summed over the channels.
  const Color line = image->pixelAt(static_cast<int>(std::round(edge * kScale)), 200);
  EXPECT_LT(line.red + line.green + line.blue, MapRenderer::backgroundColor().red +
                                                   MapRenderer::backgroundColor().green +
                                                   MapRenderer::backgroundColor().blue - 0.05);
}

TEST_F(MapDrawingTest, AMissingTileShowsItsAncestorUntilItArrives) {
  auto source = std::make_shared<FakeTileSource>();
  map->setTileSource(source);
  const TileKey tile = centreTile();
  const Color green{0.0, 0.8, 0.0, 1.0};
  const Color blue{0.0, 0.0, 0.9, 1.0};
  // Shifting x and y right by 2 divides them by 4, giving the tile two zoom levels up that
  // contains the centre tile.
  source->put({tile.z - 2, tile.x >> 2, tile.y >> 2}, Image::filled(256, 256, green));

  EXPECT_TRUE(colourAt(*snapshot(), centre, green));
  // The first request is for the missing tile at the camera's zoom, before any ancestor.
  EXPECT_EQ(source->requested.front().z, tile.z);

  // Delivering the tile must make the next snapshot draw it in place of the ancestor.
  source->deliver(tile, Image::filled(256, 256, blue));
  EXPECT_TRUE(colourAt(*snapshot(), centre, blue));
}

TEST_F(MapDrawingTest, AMissingTileWithNoAncestorAtHandIsNeutralGround) {
  auto source = std::make_shared<FakeTileSource>();
  map->setTileSource(source);
  EXPECT_TRUE(colourAt(*snapshot(), centre, MapRenderer::backgroundColor()));
  // The tile itself and three levels above it were asked for.
  const TileKey tile = centreTile();
  for (int up = 0; up <= MapRenderer::kAncestorLevels; ++up) {
    const TileKey key{tile.z - up, tile.x >> up, tile.y >> up};
    EXPECT_NE(std::find(source->requested.begin(), source->requested.end(), key), source->requested.end()) << up;
  }
  // A key four levels up must not have been requested at all.
  const TileKey tooFar{tile.z - 4, tile.x >> 4, tile.y >> 4};
  EXPECT_EQ(std::find(source->requested.begin(), source->requested.end(), tooFar), source->requested.end());
}

TEST_F(MapDrawingTest, NewMapsTakeTheSharedSourceAndStopListeningWhenTheyGo) {
  auto source = std::make_shared<FakeTileSource>();
  platform::MapServices::setTileSource(source);
  // A view made after setTileSource picks up the shared source and registers as its one listener.
  auto other = platform::Object::make<platform::MapView>(Rect{0.0, 0.0, 100.0, 100.0});
  EXPECT_EQ(other->tileSource(), source);
  EXPECT_EQ(source->listenerCount(), 1u);
  other.reset();
  EXPECT_EQ(source->listenerCount(), 0u);
  // Delivering after the only listener is gone exercises the source with nobody to notify.
  source->deliver({0, 0, 0}, Image::filled(256, 256, Color::whiteColor()));
}

TEST_F(MapDrawingTest, TheAppsSubviewsStayOverTheMapAndWhereTheAppPutThem) {
  addMarker({51.50998, -0.1337}, Image::filled(40, 40, Color::redColor()));
  auto panel = platform::Object::make<platform::View>(Rect{150.0, 280.0, 80.0, 80.0});
  panel->setBackgroundColor(Color::blueColor());
  map->addSubview(panel);
  // Moving the camera must not move the panel, and the sample at (187.5, 320) lies inside the
  // panel's rectangle, above the marker.
  map->setCamera(platform::MapCamera::make(51.50998, -0.1337, 16.0f, 20.0));
  EXPECT_EQ(panel->frame(), (Rect{150.0, 280.0, 80.0, 80.0}));
  EXPECT_TRUE(colourAt(*snapshot(), {187.5, 320.0}, Color::blueColor()));
}

// An idle map is drawn from a kept picture: every change must show in the next frame.
TEST_F(MapDrawingTest, EveryChangeShowsInTheNextFrameOfAnIdleMap) {
  const Color red = Color::redColor();
  const auto projection = map->projection();
  // This first snapshot makes the map idle, so every later check sees a kept picture that has to
  // be refreshed.
  snapshot();
  auto marker = addMarker(projection.coordinateForPoint({100.0, 100.0}), Image::filled(20, 20, red));
  // Sampling 10 points above the position hits the 20-point icon drawn over its coordinate.
  EXPECT_TRUE(colourAt(*snapshot(), {100.0, 90.0}, red));
  marker->setPosition(projection.coordinateForPoint({200.0, 200.0}));
  auto moved = snapshot();
  EXPECT_TRUE(colourAt(*moved, {200.0, 190.0}, red));
  EXPECT_FALSE(colourAt(*moved, {100.0, 90.0}, red));
  marker->setIcon(Image::filled(20, 20, Color::blueColor()));
  EXPECT_TRUE(colourAt(*snapshot(), {200.0, 190.0}, Color::blueColor()));

  auto line = std::make_shared<platform::Polyline>(std::make_shared<const platform::Path>(std::vector<Coordinate>{
      projection.coordinateForPoint({20.0, 400.0}), projection.coordinateForPoint({300.0, 400.0})}));
  line->setStrokeWidth(6.0);
  line->setStrokeColor(red);
  line->setMap(map);
  EXPECT_TRUE(colourAt(*snapshot(), {150.0, 400.0}, red));
  line->setStrokeColor(Color::blueColor());
  EXPECT_TRUE(colourAt(*snapshot(), {150.0, 400.0}, Color::blueColor()));
  // Taking the line off the map must remove it from the next frame, not only hide its colour.
  line->setMap(nullptr);
  EXPECT_FALSE(colourAt(*snapshot(), {150.0, 400.0}, Color::blueColor()));

  map->setMyLocationEnabled(true);
  device->updateLocations({platform::Location::make(projection.coordinateForPoint({300.0, 550.0}))});
  // Advancing the clock lets the location update reach the map before the snapshot.
  advance(0.1);
  EXPECT_TRUE(colourAt(*snapshot(), {300.0, 550.0}, MapRenderer::myLocationColor()));
}

TEST_F(MapDrawingTest, TheMyLocationDotStandsOnTheDevicesPosition) {
  const Coordinate here = map->projection().coordinateForPoint({100.0, 500.0});
  // The location arrives before the dot is enabled, so the dot must use the position already
  // known.
  device->updateLocations({platform::Location::make(here)});
  map->setMyLocationEnabled(true);
  EXPECT_TRUE(colourAt(*snapshot(), {100.0, 500.0}, MapRenderer::myLocationColor()));
}

// The map as a user sees it: town tiles, twenty markers with icons, a route
// and the my-location dot, written to a PNG for a look.
TEST_F(MapDrawingTest, SnapshotOfAMapWithMarkersARouteAndTheDot) {
  auto source = std::make_shared<FakeTileSource>("© Town tiles (test)");
  const platform::TileGrid grid = platform::TileGrid::covering(map->projection());
  for (const auto& tile : grid.tiles) source->put(tile.key, maps_test::townTile(tile.key));
  map->setTileSource(source);
  map->settings().myLocationButton = true;
  map->settings().compassButton = true;

  const auto projection = map->projection();
  const double hues[][3] = {{0.9, 0.3, 0.2}, {0.2, 0.5, 0.9}, {0.2, 0.7, 0.3}, {0.9, 0.6, 0.1}};
  for (int i = 0; i < 20; ++i) {
    // The remainders spread the markers over x 40 to 339 and y 90 to 569 the same way on every
    // run; i = 3 gives (259, 543).
    const Point at{40.0 + (i * 73) % 300, 90.0 + (i * 151) % 480};
    const auto& hue = hues[i % 4];
    addMarker(projection.coordinateForPoint(at), maps_test::markerIcon(hue[0], hue[1], hue[2]));
  }
  std::vector<Coordinate> route;
  for (int i = 0; i < 500; ++i) {
    const double t = i / 499.0;
    // The route climbs from (60, 600) to about (322, 120), swaying sideways by up to 30 points
    // along a sine.
    route.push_back(projection.coordinateForPoint({60.0 + 250.0 * t + 30.0 * std::sin(t * 9.0), 600.0 - 480.0 * t}));
  }
  auto line = std::make_shared<platform::Polyline>(platform::Path::fromEncodedPath(platform::polyline::encode(route)));
  line->setStrokeWidth(4.0);
  line->setStrokeColor(Color::fromBytes(239, 91, 48));
  line->setMap(map);
  device->updateLocations(
      {platform::Location::make(projection.coordinateForPoint({60.0, 600.0}), 0.0, 30.0, -1.0, clock->now())});
  map->setMyLocationEnabled(true);

  auto image = snapshot();
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelWidth(), 750);
  EXPECT_EQ(image->pixelHeight(), 1334);
  EXPECT_TRUE(colourAt(*image, {60.0, 600.0}, MapRenderer::myLocationColor()));
  if (const char* folder = std::getenv("PF_TEST_TMPDIR")) {
    std::filesystem::create_directories(folder);
    // writePng's result is expected to be false once the file is written.
    EXPECT_FALSE(platform::Snapshot::writePng(*image, std::filesystem::path(folder) / "map-view.png"));
  }
}

// With no tiles, turned 30°: the graticule, pins of the map's own, a
// selected pin's window and the compass, written to a PNG for a look.
TEST_F(MapDrawingTest, SnapshotOfATurnedMapWithoutTiles) {
  map->settings().compassButton = true;
  map->setCamera(platform::MapCamera::make(51.50998, -0.1337, 14.6f, 30.0));
  const auto projection = map->projection();
  std::shared_ptr<platform::Marker> last;
  for (int i = 0; i < 6; ++i) {
    last = addMarker(projection.coordinateForPoint({70.0 + i * 45.0, 200.0 + (i % 3) * 120.0}));
  }
  last->setTitle("Cafe, AZ: 45, VL: 2, 734m");
  // Clearing the selection first means only the tap can select the last pin.
  map->setSelectedMarker(nullptr);
  const Point pin = projection.pointForCoordinate(last->position());
  // The tap lands 10 points above the pin's point, on the drawn pin rather than at its base.
  tap({pin.x, pin.y - 10.0});
  advance(1.0);
  ASSERT_EQ(map->selectedMarker(), last);

  auto image = snapshot();
  // The compass must cover the ground at the centre of its frame.
  EXPECT_FALSE(colourAt(*image, map->compassButtonFrame()->center(), MapRenderer::backgroundColor()));
  if (const char* folder = std::getenv("PF_TEST_TMPDIR")) {
    std::filesystem::create_directories(folder);
    EXPECT_FALSE(platform::Snapshot::writePng(*image, std::filesystem::path(folder) / "map-view-turned.png"));
  }
}

}  // namespace

/*
 * Tests MapProjection's mapping between coordinates and view points, its clamping of latitudes and
 * wrapping of longitudes, TileGrid's covering of a view with wrapped tiles, and CameraAnimation's
 * blending between two cameras. Projections are built straight from a camera and a view size, with
 * no map view or clock. kView is the fixture's map size, so the view's centre is (187.5, 333.5).
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/maps/CameraAnimation.h"
#include "platform/maps/MapProjection.h"
#include "platform/maps/TileGrid.h"

namespace {

using platform::Coordinate;
using platform::MapCamera;
using platform::MapProjection;
using platform::Point;
using platform::Size;

const Size kView{375.0, 667.0};

struct RoundTrip {
  const char* name;
  MapCamera camera;
  Coordinate coordinate;
};

// Coordinate -> point -> coordinate comes back within 1e-9 degrees at every
// zoom from 2 to 20, turned or not, across the antimeridian and near ±85°.
TEST(MapProjectionTest, CoordinateToPointAndBack) {
  // Each case's zoom is replaced in the loop; the antimeridian cases put camera and coordinate on
  // opposite sides of ±180, and the far ones sit near the projection's latitude limit.
  const RoundTrip cases[] = {
      {"london", MapCamera::make(51.50998, -0.1337, 0.0f), {51.5112, -0.1301}},
      {"turned", MapCamera::make(51.50998, -0.1337, 0.0f, 37.5), {51.5071, -0.1402}},
      {"east of the antimeridian", MapCamera::make(-16.5, 179.999, 0.0f), {-16.501, -179.999}},
      {"west of the antimeridian", MapCamera::make(65.0, -179.9995, 0.0f, 200.0), {65.0003, 179.9994}},
      {"far north", MapCamera::make(84.99, 10.0, 0.0f), {84.995, 10.001}},
      {"far south", MapCamera::make(-84.99, -70.0, 0.0f, -90.0), {-84.993, -70.002}},
  };
  for (const RoundTrip& c : cases) {
    for (int zoom = 2; zoom <= 20; ++zoom) {
      MapCamera camera = c.camera;
      // The added 0.25 keeps every zoom between whole levels, from 2.25 to 20.25.
      camera.zoom = static_cast<float>(zoom) + 0.25f;
      const MapProjection projection(camera, kView);
      const Point point = projection.pointForCoordinate(c.coordinate);
      const Coordinate back = projection.coordinateForPoint(point);
      EXPECT_NEAR(back.latitude, c.coordinate.latitude, 1e-9) << c.name << " zoom " << zoom;
      EXPECT_NEAR(back.longitude, c.coordinate.longitude, 1e-9) << c.name << " zoom " << zoom;
    }
  }
}

TEST(MapProjectionTest, CameraCentreIsTheViewCentreAndHeadingPointsUp) {
  // Heading 0 puts north up, so the camera's centre lands on the view's centre.
  const MapProjection north(MapCamera::make(10.0, 20.0, 12.0f), kView);
  const Point centre = north.pointForCoordinate({10.0, 20.0});
  EXPECT_NEAR(centre.x, 187.5, 1e-9);
  EXPECT_NEAR(centre.y, 333.5, 1e-9);
  // A point due east is right of centre with north up, above it when the map looks east.
  const Point east = north.pointForCoordinate({10.0, 20.01});
  EXPECT_GT(east.x, 187.5);
  EXPECT_NEAR(east.y, 333.5, 1e-9);
  // Heading 90 looks east, so a point due east lies straight above the centre.
  const MapProjection facingEast(MapCamera::make(10.0, 20.0, 12.0f, 90.0), kView);
  const Point up = facingEast.pointForCoordinate({10.0, 20.01});
  EXPECT_NEAR(up.x, 187.5, 1e-9);
  EXPECT_LT(up.y, 333.5);
}

TEST(MapProjectionTest, ACoordinateAcrossTheAntimeridianIsDrawnOnTheNearCopy) {
  const MapProjection projection(MapCamera::make(0.0, 179.99, 10.0f), kView);
  // At zoom 10 the world is 256 × 1024 = 262144 points wide; 0.02 / 360 of that is 14.56 points,
  // positive because the near copy lies to the east.
  const Point point = projection.pointForCoordinate({0.0, -179.99});
  // 0.02° at zoom 10 is about 14.6 points east of the centre, not a world away.
  EXPECT_NEAR(point.x - 187.5, 0.02 / 360.0 * 256.0 * 1024.0, 1e-6);
}

TEST(MapProjectionTest, LatitudesBeyondTheProjectionAreHeldAtItsLimit) {
  // World y runs from 0 at the north limit to 1 at the south; 90 is held at 0, and -89 is already
  // past the southern limit, so it is held at 1.
  EXPECT_NEAR(MapProjection::worldPointForCoordinate({90.0, 0.0}).y, 0.0, 1e-12);
  EXPECT_NEAR(MapProjection::worldPointForCoordinate({-89.0, 0.0}).y, 1.0, 1e-12);
  // Wrapping gives -180 for 540, not 180, so 180 itself maps to -180; -190 comes back as 170.
  EXPECT_NEAR(MapProjection::wrappedLongitude(540.0), -180.0, 1e-12);
  EXPECT_NEAR(MapProjection::wrappedLongitude(-190.0), 170.0, 1e-12);
}

TEST(TileGridTest, TilesCoverTheViewAndWrapAtTheAntimeridian) {
  // At zoom 2 (four tiles a row) a view centred on the antimeridian needs columns 3 and 0.
  const MapProjection projection(MapCamera::make(0.0, 180.0, 2.0f), {200.0, 100.0});
  // At zoom 2 the world is 1024 points across and the antimeridian is world x 1024, that is column
  // 4.0; the view's 200 points span columns 3.61 to 4.39 and its 100 points at the equator span
  // rows 1.8 to 2.2.
  const platform::TileGrid grid = platform::TileGrid::covering(projection);
  EXPECT_EQ(grid.zoom, 2);
  EXPECT_DOUBLE_EQ(grid.tileSize, 256.0);
  ASSERT_EQ(grid.tiles.size(), 4u);  // rows 1 and 2, columns 3 and 4 (= 0)
  EXPECT_EQ(grid.tiles[0].key, (platform::TileKey{2, 3, 1}));
  EXPECT_EQ(grid.tiles[1].key, (platform::TileKey{2, 0, 1}));
  // The key wraps to column 0 for fetching, while column stays 4, east of column 3, for placing
  // the tile.
  EXPECT_EQ(grid.tiles[1].column, 4);
}

TEST(CameraAnimationTest, GoesTheShortWayRoundAndEndsOnTheTarget) {
  // The move starts at time 1.0 and lasts 0.5; longitude goes 179 to -179 across 180 and heading
  // 350 to 10 across 0, the short ways, not 358 degrees round.
  const platform::CameraAnimation animation(MapCamera::make(0.0, 179.0, 4.0f, 350.0),
                                            MapCamera::make(0.0, -179.0, 6.0f, 10.0), 1.0, 0.5);
  // Half way, at 1.25, longitude is at ±180, zoom is 5, midway from 4 to 6, and heading is at 0
  // modulo 360.
  const MapCamera half = animation.cameraAt(1.25);
  EXPECT_NEAR(std::abs(half.longitude), 180.0, 1e-9);
  EXPECT_NEAR(half.zoom, 5.0f, 1e-6);
  EXPECT_NEAR(std::remainder(half.heading, 360.0), 0.0, 1e-9);
  // At its end time the animation gives exactly the target, with no rounding left.
  EXPECT_EQ(animation.cameraAt(1.5), MapCamera::make(0.0, -179.0, 6.0f, 10.0));
}

}  // namespace

// A moving map is drawn fast and coarse, a map at rest in full quality: the
// frames of a move must show the same map, and the frame at rest after a move
// must be the one a map that never moved shows.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/geo/Location.h"
#include "platform/maps/MapEngineView.h"
#include "platform/maps/MapRenderer.h"
#include "platform/maps/Path.h"
#include "platform/maps/Polyline.h"
#include "platform/maps/TileGrid.h"
#include "platform/render/Snapshot.h"
#include "tests/maps/MapFixture.h"
#include "tests/maps/MapPictures.h"
#include "tests/support/FakeTileSource.h"
#include "tests/support/PicturesCompare.h"

namespace {

using platform::Color;
using platform::Coordinate;
using platform::ImageRef;
using platform::MapCamera;
using platform::Point;
using platform::TileKey;
using testing_support::FakeTileSource;
using testing_support::samePixels;

constexpr double kScale = 2.0;

struct CameraCase {
  const char* name;
  MapCamera camera;
};

void PrintTo(const CameraCase& cameraCase, std::ostream* out) {
  *out << cameraCase.name;
}

// Upright at a whole zoom (tiles pixel for pixel), turned between zooms, turned
// past south, and turned over the world's northern edge (rows above it are not drawn).
const CameraCase kCameras[] = {
    {"upright at zoom 15", MapCamera::make(51.50998, -0.1337, 15.0f)},
    {"turned 30 degrees at zoom 15.4", MapCamera::make(51.50998, -0.1337, 15.4f, 30.0)},
    {"turned 200 degrees at zoom 14.6", MapCamera::make(51.50998, -0.1337, 14.6f, 200.0)},
    {"turned 45 degrees over the north edge", MapCamera::make(84.5, 20.0, 3.3f, 45.0)},
};

// Fraction of the pixels of `a` and `b` whose channels differ by more than `tolerance` (0 … 255).
double differingFraction(const platform::Image& a, const platform::Image& b, int tolerance) {
  int differing = 0;
  for (int y = 0; y < a.pixelHeight(); ++y) {
    const auto* rowA = reinterpret_cast<const std::uint32_t*>(a.data() + y * a.stride());
    const auto* rowB = reinterpret_cast<const std::uint32_t*>(b.data() + y * b.stride());
    for (int x = 0; x < a.pixelWidth(); ++x) {
      for (int shift = 0; shift < 32; shift += 8) {
        const int ca = static_cast<int>((rowA[x] >> shift) & 0xff);
        const int cb = static_cast<int>((rowB[x] >> shift) & 0xff);
        if (std::abs(ca - cb) > tolerance) {
          ++differing;
          break;
        }
      }
    }
  }
  return static_cast<double>(differing) / (a.pixelWidth() * a.pixelHeight());
}

// Town tiles under every camera of the table, but for one tile left to its
// ancestor and one with nothing at hand (neutral ground), 20 markers, a
// route and the dot, placed around the view of `camera`.
class MapMotionDrawingTest : public maps_test::MapTest, public ::testing::WithParamInterface<CameraCase> {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    const MapCamera camera = GetParam().camera;
    map->setCamera(camera);
    source = std::make_shared<FakeTileSource>("© Town tiles (test)");
    const platform::TileGrid grid = platform::TileGrid::covering(map->projection());
    const TileKey centre{grid.zoom, static_cast<int>(std::floor(grid.center.x)) & ((1 << grid.zoom) - 1),
                         static_cast<int>(std::floor(grid.center.y))};
    for (const auto& tile : grid.tiles) {
      if (tile.key == centre) continue;
      if (tile.key == TileKey{centre.z, centre.x, centre.y + 1}) continue;
      source->put(tile.key, maps_test::townTile(tile.key));
    }
    if (centre.z >= 1) source->put({centre.z - 1, centre.x >> 1, centre.y >> 1}, maps_test::townTile(centre));
    map->setTileSource(source);

    const auto projection = map->projection();
    for (int i = 0; i < 20; ++i) {
      addMarker(projection.coordinateForPoint({40.0 + (i * 73) % 300, 90.0 + (i * 151) % 480}),
                maps_test::markerIcon(0.2, 0.5, 0.9));
    }
    std::vector<Coordinate> route;
    for (int i = 0; i < 100; ++i) {
      const double t = i / 99.0;
      route.push_back(projection.coordinateForPoint({60.0 + 250.0 * t + 30.0 * std::sin(t * 9.0), 600.0 - 480.0 * t}));
    }
    auto line = std::make_shared<platform::Polyline>(std::make_shared<const platform::Path>(route));
    line->setStrokeWidth(4.0);
    line->setStrokeColor(Color::fromBytes(239, 91, 48));
    line->setMap(map);
    device->updateLocations({platform::Location::make(projection.coordinateForPoint({60.0, 600.0}))});
    map->setMyLocationEnabled(true);
  }

  ImageRef snapshot() { return platform::Snapshot::render(*map, kScale); }

  // A frame drawn while a finger holds the map `offset` points from where it took it.
  ImageRef frameDuringDrag(Point offset) {
    const Point start{150.0, 300.0};
    window->sendTouch(platform::TouchPhase::began, start, 10.0);
    window->sendTouch(platform::TouchPhase::moved, {start.x + 20.0, start.y}, 10.01);
    window->sendTouch(platform::TouchPhase::moved, {start.x + offset.x, start.y + offset.y}, 10.02);
    ImageRef frame = snapshot();
    window->sendTouch(platform::TouchPhase::ended, {start.x + offset.x, start.y + offset.y}, 10.03);
    return frame;
  }

  std::shared_ptr<FakeTileSource> source;
};

// The tiles of a frame in motion are not smoothed, so the edges of what
// they show differ a little from the frame at rest (at most 0.4 % of the
// pixels here); tiles a tile pixel out of place raise that to 0.7 and 1.1 %
// in the two turned town views.
TEST_P(MapMotionDrawingTest, AFrameInMotionShowsTheMapTheFrameAtRestShows) {
  const ImageRef rest = snapshot();
  const ImageRef moving = frameDuringDrag({0.0, 0.0});
  ASSERT_TRUE(rest && moving);
  EXPECT_LT(differingFraction(*rest, *moving, 24), 0.006);
}

TEST_P(MapMotionDrawingTest, TheFrameAtRestAfterAMoveIsTheOneOfAMapThatNeverMoved) {
  const ImageRef before = snapshot();
  frameDuringDrag({-60.0, 45.0});
  frameDuringDrag({35.0, -80.0});
  map->setCamera(GetParam().camera);
  const ImageRef after = snapshot();
  ASSERT_TRUE(before && after);
  EXPECT_TRUE(samePixels(*before, *after));
}

// A map whose heading alone is set frame after frame (following the
// compass) is drawn fast, as a move is; once the heading has rested, the
// next frame is the one of a map at rest.
TEST_P(MapMotionDrawingTest, HeadingAloneSetFrameAfterFrameIsDrawnFastUntilItRests) {
  const MapCamera camera = GetParam().camera;
  const ImageRef rest = snapshot();
  const std::size_t moves = delegate->count("will move");
  auto headed = [&](double degrees) {
    MapCamera turned = camera;
    turned.heading = camera.heading + degrees;
    return turned;
  };
  map->setCamera(headed(-2.0));
  EXPECT_FALSE(map->isTurning()) << "one change alone is drawn at rest";
  advance(0.05);
  map->setCamera(headed(-1.0));
  EXPECT_TRUE(map->isTurning());
  advance(0.05);
  map->setCamera(camera);
  ASSERT_TRUE(map->isTurning());
  const ImageRef turning = snapshot();
  ASSERT_TRUE(rest && turning);
  EXPECT_LT(differingFraction(*rest, *turning, 24), 0.015);
  if (std::remainder(camera.heading, 360.0) != 0.0) {
    EXPECT_FALSE(samePixels(*rest, *turning)) << "drawn as a frame of a move";
  }

  advance(platform::MapEngineView::kTurnRestInterval - 0.01);
  EXPECT_TRUE(map->isTurning());
  advance(0.02);
  EXPECT_FALSE(map->isTurning());
  const ImageRef after = snapshot();
  ASSERT_TRUE(after);
  EXPECT_TRUE(samePixels(*rest, *after));
  // No move was reported for the wait; each set camera was a move of its own.
  EXPECT_EQ(delegate->count("will move"), moves + 3);

  // A change of more than the heading ends a turn at once.
  map->setCamera(headed(1.0));
  advance(0.05);
  map->setCamera(headed(2.0));
  ASSERT_TRUE(map->isTurning());
  MapCamera moved = headed(2.0);
  moved.zoom += 0.5f;
  map->setCamera(moved);
  EXPECT_FALSE(map->isTurning());
}

// A turning map keeps a picture of its tiles between frames: tiles that
// arrive and a new source must show in the next frame of the same move.
class TurningMapTilesTest : public maps_test::MapTest {
 protected:
  ImageRef snapshot() { return platform::Snapshot::render(*map, kScale); }
};

TEST_F(TurningMapTilesTest, TilesThatArriveAndANewSourceShowInTheNextFrameOfTheMove) {
  map->setCamera(MapCamera::make(51.50998, -0.1337, 15.4f, 30.0));
  auto source = std::make_shared<FakeTileSource>();
  map->setTileSource(source);
  const platform::TileGrid grid = platform::TileGrid::covering(map->projection());
  const TileKey centre{grid.zoom, static_cast<int>(std::floor(grid.center.x)),
                       static_cast<int>(std::floor(grid.center.y))};
  const int x = static_cast<int>(187.5 * kScale);
  const int y = static_cast<int>(333.5 * kScale);
  auto near = [](const Color& a, const Color& b) {
    return std::abs(a.red - b.red) < 0.02 && std::abs(a.green - b.green) < 0.02 && std::abs(a.blue - b.blue) < 0.02;
  };

  // A drag that leaves the map where it was, held while the frames are drawn.
  window->sendTouch(platform::TouchPhase::began, {150.0, 300.0}, 10.0);
  window->sendTouch(platform::TouchPhase::moved, {170.0, 300.0}, 10.01);
  window->sendTouch(platform::TouchPhase::moved, {150.0, 300.0}, 10.02);
  EXPECT_TRUE(near(snapshot()->pixelAt(x, y), platform::MapRenderer::backgroundColor()));
  const Color blue{0.0, 0.0, 0.9, 1.0};
  source->deliver(centre, platform::Image::filled(256, 256, blue));
  EXPECT_TRUE(near(snapshot()->pixelAt(x, y), blue));
  auto other = std::make_shared<FakeTileSource>();
  const Color green{0.0, 0.8, 0.0, 1.0};
  other->put(centre, platform::Image::filled(256, 256, green));
  map->setTileSource(other);
  EXPECT_TRUE(near(snapshot()->pixelAt(x, y), green));
  window->sendTouch(platform::TouchPhase::ended, {150.0, 300.0}, 10.03);
}

INSTANTIATE_TEST_SUITE_P(Cameras, MapMotionDrawingTest, ::testing::ValuesIn(kCameras),
                         [](const ::testing::TestParamInfo<CameraCase>& param) {
                           std::string name;
                           for (const char* c = param.param.name; *c; ++c) {
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           }
                           return name;
                         });

}  // namespace

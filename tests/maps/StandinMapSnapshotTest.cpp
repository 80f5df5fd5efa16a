#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/RunLoop.h"
#include "platform/geo/Location.h"
#include "platform/geo/Polyline.h"
#include "platform/maps/HttpTileSource.h"
#include "platform/maps/MapRenderer.h"
#include "platform/maps/MapServices.h"
#include "platform/maps/MapView.h"
#include "platform/maps/Marker.h"
#include "platform/maps/Path.h"
#include "platform/maps/Polyline.h"
#include "platform/maps/TileGrid.h"
#include "platform/net/HttpSession.h"
#include "platform/render/Snapshot.h"
#include "platform/sensors/Device.h"
#include "platform/ui/Image.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/RealTimeLoop.h"
#include "tests/support/TestOutput.h"
#include "tools/places-standin/FixturePlaces.h"
#include "tools/places-standin/PlacesStandin.h"
#include "tools/places-standin/TileRenderer.h"

namespace {

using platform::Color;
using platform::Coordinate;
using platform::Point;

constexpr double kScale = 2.0;
constexpr double kWidth = 375.0;
constexpr double kHeight = 667.0;

double distance(const Color& a, const Color& b) {
  return std::max({std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
}

Color pixelAtPoint(const platform::Image& image, Point point) {
  return image.pixelAt(static_cast<int>(point.x * kScale), static_cast<int>(point.y * kScale));
}

class StandinMapSnapshotTest : public testing_support::RealTimeLoopTest {
 protected:
  void TearDown() override {
    platform::MapServices::setTileSource(nullptr);
    EXPECT_TRUE(platform::HttpSession::waitUntilIdle(10.0));
    RealTimeLoopTest::TearDown();
  }
};

// The map as a user sees it, with tiles from the stand-in over HTTP: twenty
// markers with the category icons, a route from the user's position and the
// my-location dot, written to a PNG for a look.
TEST_F(StandinMapSnapshotTest, AMapOfStandInTilesMarkersARouteAndTheDot) {
  standin::PlacesStandin server{standin::StandinOptions{}};
  ASSERT_TRUE(server.start().ok());
  auto source = platform::HttpTileSource::make(server.origin() + "/tiles/{z}/{x}/{y}.png", "© Stand-in map data",
                                               testing_support::makeTestFolder("standin-map-tiles"));
  ASSERT_TRUE(source.ok());
  const auto tiles = source.value();

  auto window = platform::Object::make<platform::Window>(platform::Rect{0.0, 0.0, kWidth, kHeight});
  auto map = platform::Object::make<platform::MapView>(platform::Rect{0.0, 0.0, kWidth, kHeight});
  window->addSubview(map);
  map->setTileSource(tiles);
  map->setCamera(platform::MapCamera::make(standin::kDemoLocation.latitude, standin::kDemoLocation.longitude, 15.0f));
  map->settings().myLocationButton = true;
  map->settings().compassButton = true;
  const auto projection = map->projection();

  // Icons as the app shows them: the category pictures at half their pixels.
  const char* categories[] = {"cafe", "restaurant", "bank", "pharmacy", "supermarket"};
  std::vector<std::shared_ptr<platform::Marker>> markers;
  for (int i = 0; i < 20; ++i) {
    const auto picture = platform::Image::named(categories[i % 5]);
    ASSERT_TRUE(picture) << categories[i % 5];
    auto marker = std::make_shared<platform::Marker>();
    marker->setPosition(projection.coordinateForPoint({30.0 + (i * 73) % 320, 90.0 + (i * 151) % 480}));
    marker->setIcon(picture->scaledTo(picture->pixelWidth() / 2, picture->pixelHeight() / 2));
    marker->setMap(map);
    markers.push_back(marker);
  }

  // A winding route from the user (the view's centre) to the north-east.
  std::vector<Coordinate> route;
  for (int i = 0; i <= 100; ++i) {
    const double t = i / 100.0;
    route.push_back(projection.coordinateForPoint({187.5 + 140.0 * t + 25.0 * std::sin(t * 8.0), 333.5 - 250.0 * t}));
  }
  const auto path = platform::Path::fromEncodedPath(platform::polyline::encode(route));
  ASSERT_TRUE(path);
  const Color stroke = Color::fromBytes(239, 91, 48);
  auto line = std::make_shared<platform::Polyline>(path);
  line->setStrokeWidth(5.0);
  line->setStrokeColor(stroke);
  line->setMap(map);

  auto device = std::make_shared<platform::Device>();
  device->setAuthorizationStatus(platform::AuthorizationStatus::authorizedWhenInUse);
  device->updateLocations(
      {platform::Location::make(standin::kDemoLocation, 0.0, 30.0, -1.0, platform::RunLoop::main().clock().now())});
  map->setLocationDevice(device);
  map->setMyLocationEnabled(true);

  // The first frame asks for the tiles in view; the map is done once they are all at hand.
  platform::Snapshot::render(*map, kScale);
  const platform::TileGrid grid = platform::TileGrid::covering(projection);
  ASSERT_TRUE(runMainLoopUntil([&] {
    return std::all_of(grid.tiles.begin(), grid.tiles.end(),
                       [&](const auto& tile) { return tiles->memoryCache().contains(tile.key); });
  }));
  const auto image = platform::Snapshot::render(*map, kScale);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelWidth(), 750);
  EXPECT_EQ(image->pixelHeight(), 1334);
  EXPECT_FALSE(platform::Snapshot::writePng(*image, testing_support::testOutputFolder() / "map-view-standin.png"));

  // Whether `point` lies under a marker's icon or near the dot.
  const auto covered = [&](Point point) {
    if (std::hypot(point.x - 187.5, point.y - 333.5) < 30.0) return true;
    return std::any_of(markers.begin(), markers.end(), [&](const auto& marker) {
      const auto rect = platform::MapRenderer::pictureRect(*marker, projection.pointForCoordinate(marker->position()));
      return rect.insetBy({-4.0, -4.0, -4.0, -4.0}).contains(point);
    });
  };

  EXPECT_LT(distance(pixelAtPoint(*image, {187.5, 333.5}), platform::MapRenderer::myLocationColor()), 0.04);

  // The route's colour wherever its path runs in the open.
  int onRoute = 0;
  for (std::size_t i = 5; i < route.size(); i += 5) {
    const Point point = projection.pointForCoordinate(path->coordinates()[i]);
    if (covered(point)) continue;
    ++onRoute;
    EXPECT_LT(distance(pixelAtPoint(*image, point), stroke), 0.04) << "at " << point.x << ", " << point.y;
  }
  EXPECT_GE(onRoute, 10);

  // Tile content, not the neutral ground: where the stand-in's tile has a
  // colour unlike the ground (parks, water, roads, buildings), the map shows
  // that colour. A few probes may fall on the route, a label or a button.
  std::map<std::pair<int, int>, platform::ImageRef> decoded;
  const auto tilePixel = [&](Point point) {
    const double u = grid.center.x + (point.x - kWidth / 2.0) / grid.tileSize;
    const double v = grid.center.y + (point.y - kHeight / 2.0) / grid.tileSize;
    const int column = static_cast<int>(std::floor(u));
    const int row = static_cast<int>(std::floor(v));
    auto& tile = decoded[{column, row}];
    if (!tile) {
      const std::string png = standin::tilePng(grid.zoom, column, row);
      tile = platform::Image::fromBytes(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
    }
    return tile->pixelAt(static_cast<int>((u - column) * 256.0), static_cast<int>((v - row) * 256.0));
  };
  int distinct = 0;
  int shown = 0;
  for (double y = 60.0; y < kHeight - 60.0; y += 9.0) {
    for (double x = 10.0; x < kWidth - 10.0; x += 9.0) {
      if (covered({x, y})) continue;
      const Color expected = tilePixel({x, y});
      if (distance(expected, platform::MapRenderer::backgroundColor()) < 0.1) continue;
      ++distinct;
      shown += distance(pixelAtPoint(*image, {x, y}), expected) < 0.06 ? 1 : 0;
    }
  }
  EXPECT_GE(distinct, 100);
  EXPECT_GE(shown, distinct * 8 / 10) << shown << " of " << distinct;
}

}  // namespace

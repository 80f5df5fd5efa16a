// One display frame of a map screen (tiles, 200 markers with icons, a
// 500-point route, the my-location dot, buttons) and the projection of many
// coordinates, the map view's per-frame work.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/geo/Location.h"
#include "platform/maps/MapProjection.h"
#include "platform/maps/MapView.h"
#include "platform/maps/NearestAffineCopy.h"
#include "platform/maps/Path.h"
#include "platform/maps/TileGrid.h"
#include "platform/render/Painter.h"
#include "platform/sensors/Device.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Touch.h"

namespace {

using platform::Coordinate;
using platform::MapCamera;
using platform::Point;

// Every tile at hand, as a warm cache has them.
class WarmTiles : public platform::TileSource {
 public:
  platform::ImageRef tile(const platform::TileKey& key) override {
    auto& image = tiles_[key];
    if (!image) {
      const double shade = 0.8 + 0.05 * ((key.x + key.y) % 4);
      image = platform::Image::filled(256, 256, {shade, shade, 0.9 * shade, 1.0});
    }
    return image;
  }
  ListenerId addListener(Listener) override { return 1; }
  void removeListener(ListenerId) override {}
  std::string attribution() const override { return "© Map data contributors"; }

 private:
  std::unordered_map<platform::TileKey, platform::ImageRef, platform::TileKeyHash> tiles_;
};

std::shared_ptr<platform::MapView> makeMap(const MapCamera& camera) {
  auto map = platform::Object::make<platform::MapView>(platform::Rect{0.0, 0.0, 375.0, 667.0});
  map->setTileSource(std::make_shared<WarmTiles>());
  map->setCamera(MapCamera::make(51.50998, -0.1337, 15.0f));
  const auto projection = map->projection();
  const auto icon = platform::Image::filled(24, 30, platform::Color{0.9, 0.3, 0.2, 1.0});
  for (int i = 0; i < 200; ++i) {
    auto marker = std::make_shared<platform::Marker>();
    marker->setPosition(projection.coordinateForPoint({10.0 + (i * 37) % 355, 30.0 + (i * 53) % 630}));
    marker->setIcon(icon);
    marker->setMap(map);
  }
  std::vector<Coordinate> route;
  for (int i = 0; i < 500; ++i) {
    const double t = i / 499.0;
    route.push_back(projection.coordinateForPoint({40.0 + 290.0 * t + 40.0 * std::sin(t * 20.0), 640.0 - 600.0 * t}));
  }
  auto line = std::make_shared<platform::Polyline>(std::make_shared<const platform::Path>(route));
  line->setStrokeWidth(4.0);
  line->setStrokeColor(platform::Color::fromBytes(239, 91, 48));
  line->setMap(map);
  auto device = std::make_shared<platform::Device>();
  device->setAuthorizationStatus(platform::AuthorizationStatus::authorizedWhenInUse);
  device->updateLocations({platform::Location::make(projection.coordinateForPoint({100.0, 500.0}))});
  map->setLocationDevice(device);
  map->setMyLocationEnabled(true);
  map->settings().myLocationButton = true;
  map->settings().compassButton = true;
  map->setCamera(camera);
  return map;
}

// How the camera changes between frames.
enum class Motion {
  none,     // an idle map
  drag,     // a finger drags the map back and forth by a point a frame: a move under way
  compass,  // the camera is set a degree further round each frame, as the debug map follows the compass
};

void drawFrame(benchmark::State& state, const MapCamera& camera, Motion motion = Motion::none) {
  constexpr double kScale = 2.0;
  auto map = makeMap(camera);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 750, 1334);
  auto finger = std::make_shared<platform::Touch>();
  finger->view = map;  // began on the map itself, as the window's hit test finds
  finger->locationInWindow = {100.0, 100.0};
  if (motion == Motion::drag) {
    map->touchesBegan({finger}, nullptr);
    finger->locationInWindow = {110.0, 100.0};
    map->touchesMoved({finger}, nullptr);
  }
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    if (motion == Motion::drag) {
      finger->locationInWindow = {110.0 + (frame % 2), 100.0};
      map->touchesMoved({finger}, nullptr);
    } else if (motion == Motion::compass) {
      MapCamera turned = camera;
      turned.heading = camera.heading + frame % 360;
      map->setCamera(turned);
    }
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, kScale, kScale);
    {
      platform::GraphicsContext context(cr);
      platform::Painter::paint(*map, context, true);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
  }
  cairo_surface_destroy(surface);
}

// An idle map, north up at a whole zoom.
void mapFrameUpright(benchmark::State& state) {
  drawFrame(state, MapCamera::make(51.50998, -0.1337, 15.0f));
}
BENCHMARK(mapFrameUpright)->Unit(benchmark::kMillisecond);

// An idle map between zooms and turned.
void mapFrameTurned(benchmark::State& state) {
  drawFrame(state, MapCamera::make(51.50998, -0.1337, 15.4f, 30.0));
}
BENCHMARK(mapFrameTurned)->Unit(benchmark::kMillisecond);

// Moving between zooms, as in an animated camera move.
void mapFrameMoving(benchmark::State& state) {
  drawFrame(state, MapCamera::make(51.50998, -0.1337, 15.4f), Motion::drag);
}
BENCHMARK(mapFrameMoving)->Unit(benchmark::kMillisecond);

// A turned map moving under a finger: every frame of the move is drawn fast.
void mapFrameTurning(benchmark::State& state) {
  drawFrame(state, MapCamera::make(51.50998, -0.1337, 15.4f, 30.0), Motion::drag);
}
BENCHMARK(mapFrameTurning)->Unit(benchmark::kMillisecond);

// Set a degree further round each frame, as the debug map follows the
// compass: the heading alone changes frame after frame, so each is drawn as a
// frame of a move (the first, and the one once the heading rests, at rest).
void mapFrameSetTurning(benchmark::State& state) {
  drawFrame(state, MapCamera::make(51.50998, -0.1337, 15.4f, 30.0), Motion::compass);
}
BENCHMARK(mapFrameSetTurning)->Unit(benchmark::kMillisecond);

// The tiles of the turning frame alone: a picture of 5 x 6 tiles copied
// turned by 30 degrees onto 750 x 1334 pixels, 2.64 pixels a tile pixel.
void turnTilePicture(benchmark::State& state) {
  constexpr int kSourceWidth = 1280;
  constexpr int kSourceHeight = 1536;
  const int sourceStride = kSourceWidth + 16;
  std::vector<std::uint32_t> source(static_cast<std::size_t>(sourceStride) * kSourceHeight);
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = 0xff000000u | static_cast<std::uint32_t>(i * 2654435761u);
  std::vector<std::uint32_t> target(750 * 1334);
  cairo_matrix_t targetToSource;
  cairo_matrix_init_translate(&targetToSource, kSourceWidth * 0.5, kSourceHeight * 0.5);
  cairo_matrix_rotate(&targetToSource, 30.0 * M_PI / 180.0);
  cairo_matrix_scale(&targetToSource, 1.0 / 2.64, 1.0 / 2.64);
  cairo_matrix_translate(&targetToSource, -375.0, -667.0);
  for (auto _ : state) {
    platform::copyNearestAffine({source.data(), kSourceWidth, kSourceHeight, sourceStride},
                                {target.data(), 750, 1334, 750}, targetToSource);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(turnTilePicture)->Unit(benchmark::kMillisecond);

std::vector<Coordinate> coordinatesAroundLondon() {
  std::vector<Coordinate> coordinates;
  for (int i = 0; i < 10000; ++i) {
    coordinates.push_back({51.4 + (i % 100) * 0.002, -0.3 + (i / 100) * 0.003});
  }
  return coordinates;
}

// `project` takes a projection and a coordinate to a view point.
template <typename Project>
void projectAll(benchmark::State& state, Project project) {
  const std::vector<Coordinate> coordinates = coordinatesAroundLondon();
  const platform::MapProjection projection(MapCamera::make(51.50998, -0.1337, 15.0f, 20.0), {375.0, 667.0});
  for (auto _ : state) {
    double sum = 0.0;
    for (const Coordinate& coordinate : coordinates) {
      const Point point = project(projection, coordinate);
      sum += point.x + point.y;
    }
    benchmark::DoNotOptimize(sum);
  }
}

void project10000(benchmark::State& state) {
  projectAll(state, [](const platform::MapProjection& projection, const Coordinate& coordinate) {
    return projection.pointForCoordinate(coordinate);
  });
}
BENCHMARK(project10000)->Unit(benchmark::kMicrosecond);

// The same in one call, as the renderer projects its markers.
void project10000AtOnce(benchmark::State& state) {
  const std::vector<Coordinate> coordinates = coordinatesAroundLondon();
  std::vector<Point> points(coordinates.size());
  const platform::MapProjection projection(MapCamera::make(51.50998, -0.1337, 15.0f, 20.0), {375.0, 667.0});
  for (auto _ : state) {
    projection.pointsForCoordinates(coordinates, points);
    benchmark::DoNotOptimize(points.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(project10000AtOnce)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

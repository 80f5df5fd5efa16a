/*
 * Converts between geographic coordinates, unit-square world points and view points for one camera
 * and view size. The constructor fixes the camera's world point, the world's width in points
 * (kTileSize times two to the zoom) and the heading's cosine and sine. The view conversions then
 * shift by that centre, scale by that width and rotate by the heading about the view's middle.
 * Only pointsForCoordinates, and pointForCoordinate through it, also moves each point to the world
 * copy nearest the camera.
 */
#include "platform/maps/MapProjection.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
constexpr double kDegrees = 180.0 / M_PI;
constexpr double kRadians = M_PI / 180.0;
}  // namespace

MapProjection::MapProjection(const MapCamera& camera, Size viewSize)
    : camera_(camera),
      viewSize_(viewSize),
      center_(worldPointForCoordinate({camera.latitude, camera.longitude})),
      worldSize_(kTileSize * std::exp2(static_cast<double>(camera.zoom))),
      cos_(std::cos(camera.heading * kRadians)),
      sin_(std::sin(camera.heading * kRadians)) {}

double MapProjection::wrappedLongitude(double longitude) {
  // In-range values are returned as they are, so fmod rounding cannot alter them.
  if (longitude >= -180.0 && longitude < 180.0) return longitude;
  // For example, 190 gives fmod(370, 360) = 10 and then -170; -190 gives -10, then 350 after the
  // correction, then 170.
  double wrapped = std::fmod(longitude + 180.0, 360.0);
  if (wrapped < 0.0) wrapped += 360.0;
  return wrapped - 180.0;
}

Point MapProjection::worldPointForCoordinate(const Coordinate& coordinate) {
  // Clamping keeps s away from ±1, where the log below would be infinite.
  double latitude = std::clamp(coordinate.latitude, -kMaxLatitude, kMaxLatitude);
  double s = std::sin(latitude * kRadians);
  double x = (coordinate.longitude + 180.0) * (1.0 / 360.0);
  // The equator (s = 0) gives y = 0.5, and the clamped limits give y close to 0 and 1.
  double y = 0.5 - std::log((1.0 + s) / (1.0 - s)) * (0.25 / M_PI);
  return {x, y};
}

Coordinate MapProjection::coordinateForWorldPoint(const Point& world) {
  double latitude = std::atan(std::sinh((0.5 - world.y) * 2.0 * M_PI)) * kDegrees;
  return {latitude, wrappedLongitude(world.x * 360.0 - 180.0)};
}

Point MapProjection::pointForWorldPoint(const Point& world) const {
  double dx = (world.x - center_.x) * worldSize_;
  double dy = (world.y - center_.y) * worldSize_;
  // This rotates by the heading. worldPointForPoint applies the reverse rotation, so the two
  // functions undo each other.
  return {viewSize_.width * 0.5 + cos_ * dx + sin_ * dy, viewSize_.height * 0.5 - sin_ * dx + cos_ * dy};
}

Point MapProjection::worldPointForPoint(const Point& point) const {
  double vx = point.x - viewSize_.width * 0.5;
  double vy = point.y - viewSize_.height * 0.5;
  double dx = cos_ * vx - sin_ * vy;
  double dy = sin_ * vx + cos_ * vy;
  return {center_.x + dx / worldSize_, center_.y + dy / worldSize_};
}

Point MapProjection::pointForCoordinate(const Coordinate& coordinate) const {
  Point point;
  // Both spans hold one element, so the batch path does the whole job here.
  pointsForCoordinates({&coordinate, 1}, {&point, 1});
  return point;
}

void MapProjection::pointsForCoordinates(std::span<const Coordinate> coordinates, std::span<Point> points) const {
  // The world width is folded into the rotation factors, so each point needs only multiplications
  // and additions.
  const double scaledCos = cos_ * worldSize_;
  const double scaledSin = sin_ * worldSize_;
  const double halfWidth = viewSize_.width * 0.5;
  const double halfHeight = viewSize_.height * 0.5;
  // Entries beyond the shorter span are neither read nor written.
  const std::size_t count = std::min(coordinates.size(), points.size());
  for (std::size_t i = 0; i < count; ++i) {
    const Point world = worldPointForCoordinate(coordinates[i]);
    double dx = world.x - center_.x;
    // The copy of the world nearest the camera.
    if (dx > 0.5 || dx < -0.5) dx -= std::round(dx);
    const double dy = world.y - center_.y;
    points[i] = {halfWidth + scaledCos * dx + scaledSin * dy, halfHeight - scaledSin * dx + scaledCos * dy};
  }
}

Coordinate MapProjection::coordinateForPoint(const Point& point) const {
  // No copy is chosen on the way back, and wrappedLongitude alone brings the result into range.
  return coordinateForWorldPoint(worldPointForPoint(point));
}

}  // namespace platform

#include "platform/geo/Geodesic.h"

#include <cmath>
#include <limits>
#include <numbers>

#include <GeographicLib/Geodesic.hpp>

namespace platform {

namespace {

constexpr double kSemiMajorAxis = 6378137.0;
constexpr double kFlattening = 1.0 / 298.257223563;
constexpr double kEccentricitySquared = kFlattening * (2.0 - kFlattening);
constexpr double kDegrees = std::numbers::pi / 180.0;

// Chords up to this length take the short-line formula.
constexpr double kShortLineMetres = 100'000.0;

double exactDistance(const Coordinate& from, const Coordinate& to) {
  double metres = 0.0;
  GeographicLib::Geodesic::WGS84().Inverse(from.latitude, from.longitude, to.latitude, to.longitude, metres);
  return metres;
}

}  // namespace

SurfacePoint::SurfacePoint(const Coordinate& coordinate) : coordinate_(coordinate) {
  const double latitude = coordinate.latitude * kDegrees;
  const double longitude = coordinate.longitude * kDegrees;
  sinLatitude_ = std::sin(latitude);
  cosLatitude_ = std::cos(latitude);
  sinLongitude_ = std::sin(longitude);
  cosLongitude_ = std::cos(longitude);
  const double w2 = 1.0 - kEccentricitySquared * sinLatitude_ * sinLatitude_;
  const double primeVerticalRadius = kSemiMajorAxis / std::sqrt(w2);
  primeVerticalCurvature_ = 1.0 / primeVerticalRadius;
  meridianCurvature_ = w2 / (primeVerticalRadius * (1.0 - kEccentricitySquared));
  // A latitude off the earth leaves the position undefined, so every
  // distance from it goes to the exact solution, which reports it.
  const bool onEarth = std::fabs(coordinate.latitude) <= 90.0;
  const double off = onEarth ? 0.0 : std::numeric_limits<double>::quiet_NaN();
  x_ = primeVerticalRadius * cosLatitude_ * cosLongitude_ + off;
  y_ = primeVerticalRadius * cosLatitude_ * sinLongitude_ + off;
  z_ = primeVerticalRadius * (1.0 - kEccentricitySquared) * sinLatitude_ + off;
}

// The ellipsoid's normal curvature here along the chord (dx, dy, dz), by
// Euler's formula from the chord's east and north parts.
double SurfacePoint::curvatureAlong(double dx, double dy, double dz) const {
  const double east = -dx * sinLongitude_ + dy * cosLongitude_;
  const double north = (-dx * cosLongitude_ - dy * sinLongitude_) * sinLatitude_ + dz * cosLatitude_;
  const double across = east * east + north * north;
  if (across == 0.0) return primeVerticalCurvature_;
  return (north * north * meridianCurvature_ + east * east * primeVerticalCurvature_) / across;
}

double geodesicDistance(const SurfacePoint& from, const SurfacePoint& to) {
  const double dx = to.x_ - from.x_;
  const double dy = to.y_ - from.y_;
  const double dz = to.z_ - from.z_;
  const double chordSquared = dx * dx + dy * dy + dz * dz;
  if (!(chordSquared <= kShortLineMetres * kShortLineMetres)) return exactDistance(from.coordinate_, to.coordinate_);
  const double curvature = 0.5 * (from.curvatureAlong(dx, dy, dz) + to.curvatureAlong(dx, dy, dz));
  // An arc of curvature k over a chord c: c (1 + (ck)²/24 + 3(ck)⁴/640 + …).
  const double u = chordSquared * curvature * curvature;
  return std::sqrt(chordSquared) * (1.0 + u / 24.0 + 3.0 * u * u / 640.0);
}

double geodesicDistance(const Coordinate& from, const Coordinate& to) {
  return geodesicDistance(SurfacePoint(from), SurfacePoint(to));
}

}  // namespace platform

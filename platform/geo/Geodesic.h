#pragma once

#include "platform/geo/Coordinate.h"

namespace platform {

// A coordinate together with its place on the WGS84 ellipsoid: the earth-
// centred position and the local east and north directions. Made once per
// point, it turns a short distance into a handful of multiplications.
class SurfacePoint {
 public:
  explicit SurfacePoint(const Coordinate& coordinate);

  const Coordinate& coordinate() const { return coordinate_; }

 private:
  friend double geodesicDistance(const SurfacePoint& from, const SurfacePoint& to);

  double curvatureAlong(double dx, double dy, double dz) const;

  Coordinate coordinate_;
  double x_, y_, z_;  // metres, earth-centred, earth-fixed
  double sinLatitude_, cosLatitude_;
  double sinLongitude_, cosLongitude_;
  double meridianCurvature_, primeVerticalCurvature_;  // 1 / metres
};

// Metres along the WGS84 geodesic between two points.
//
// Lines up to 100 km are measured from the straight chord through the earth,
// lengthened by the ellipsoid's curvature in the line's direction (the mean of
// both ends); within 100 km this agrees with the exact geodesic to about a
// micrometre. Longer lines, and points off the earth, go to the exact solution.
double geodesicDistance(const SurfacePoint& from, const SurfacePoint& to);
double geodesicDistance(const Coordinate& from, const Coordinate& to);

}  // namespace platform

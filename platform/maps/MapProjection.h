#pragma once

#include <span>

#include "platform/geo/Coordinate.h"
#include "platform/maps/MapCamera.h"
#include "platform/ui/Geometry.h"

namespace platform {

// Web Mercator between coordinates and the points of a map view of `viewSize`
// under `camera`: the camera's coordinate is at the centre of the view, its
// heading points up. Pure; cheap to make (one per frame or per question).
//
// World points are the projection's unit square: x from 0 at longitude -180
// to 1 at +180, y from 0 at the north limit to 1 at the south limit
// (latitudes beyond ±kMaxLatitude are held there). The world repeats east and
// west, so a coordinate maps to the copy nearest the camera.
class MapProjection {
 public:
  static constexpr double kTileSize = 256.0;                // points of one tile at its own zoom
  static constexpr double kMaxLatitude = 85.0511287798066;  // degrees

  MapProjection(const MapCamera& camera, Size viewSize);

  // The point of `coordinate` in the view's own coordinates.
  Point pointForCoordinate(const Coordinate& coordinate) const;
  // The points of many coordinates at once, into `points` (as many as both
  // hold); what depends only on the camera is worked out once per call.
  void pointsForCoordinates(std::span<const Coordinate> coordinates, std::span<Point> points) const;
  // The coordinate under `point` of the view; longitude in [-180, 180).
  Coordinate coordinateForPoint(const Point& point) const;

  // The view point of a world point (unwrapped: no copy is chosen).
  Point pointForWorldPoint(const Point& world) const;
  Point worldPointForPoint(const Point& point) const;

  // Points per world width at the camera's zoom.
  double worldSize() const { return worldSize_; }
  // The camera's coordinate as a world point.
  Point centerWorldPoint() const { return center_; }
  const MapCamera& camera() const { return camera_; }
  Size viewSize() const { return viewSize_; }

  static Point worldPointForCoordinate(const Coordinate& coordinate);
  static Coordinate coordinateForWorldPoint(const Point& world);
  // `longitude` brought into [-180, 180).
  static double wrappedLongitude(double longitude);

 private:
  MapCamera camera_;
  Size viewSize_;
  Point center_;
  double worldSize_;
  double cos_;
  double sin_;
};

}  // namespace platform

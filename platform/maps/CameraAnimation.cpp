/*
 * Gives the camera at any moment of a move between two cameras, easing the elapsed fraction so the
 * move starts and stops smoothly.
 */
#include "platform/maps/CameraAnimation.h"

#include <cmath>

#include "platform/maps/MapProjection.h"

namespace platform {
namespace {

double eased(double t) {
  // Smoothstep gives 0 at 0, 0.5 at 0.5 and 1 at 1, with zero slope at both ends.
  return t * t * (3.0 - 2.0 * t);
}

}  // namespace

CameraAnimation::CameraAnimation(const MapCamera& from, const MapCamera& to, double startTime, double duration)
    : from_(from), to_(to), startTime_(startTime), duration_(duration) {}

MapCamera CameraAnimation::cameraAt(double time) const {
  // A zero or negative duration jumps straight to the target, which also avoids dividing by zero.
  if (duration_ <= 0.0 || isFinished(time)) return to_;
  double t = eased(std::max(0.0, (time - startTime_) / duration_));
  Point a = MapProjection::worldPointForCoordinate({from_.latitude, from_.longitude});
  Point b = MapProjection::worldPointForCoordinate({to_.latitude, to_.longitude});
  // Moves the target by whole worlds so the centre takes the short way across the antimeridian.
  b.x -= std::round(b.x - a.x);
  Coordinate centre = MapProjection::coordinateForWorldPoint({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
  // remainder keeps the turn within -180…180: from 350 to 10 it is +20, not -340.
  double turn = std::remainder(to_.heading - from_.heading, 360.0);
  MapCamera camera;
  camera.latitude = centre.latitude;
  camera.longitude = centre.longitude;
  camera.zoom = static_cast<float>(from_.zoom + (to_.zoom - from_.zoom) * t);
  camera.heading = from_.heading + turn * t;
  return camera;
}

}  // namespace platform

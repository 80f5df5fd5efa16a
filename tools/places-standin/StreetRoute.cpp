/*
 * Builds the route from five turn points, snapping the start's latitude and the destination's
 * longitude to the grid, then drops each point equal to the one before it.
 */
#include "tools/places-standin/StreetRoute.h"

#include <cmath>

namespace standin {

namespace {

double nearestStreet(double value, double spacing) {
  return std::round(value / spacing) * spacing;
}

}  // namespace

std::vector<platform::Coordinate> streetRoute(platform::Coordinate from, platform::Coordinate to) {
  const double street = nearestStreet(from.latitude, kStreetSpacingLatitude);
  const double avenue = nearestStreet(to.longitude, kStreetSpacingLongitude);
  const platform::Coordinate turns[] = {from, {street, from.longitude}, {street, avenue}, {to.latitude, avenue}, to};
  std::vector<platform::Coordinate> points;
  for (const auto& point : turns) {
    if (points.empty() || !(points.back() == point)) points.push_back(point);
  }
  // When all five turns are equal only one point is left, so to is added again to keep two ends.
  if (points.size() == 1) points.push_back(to);
  return points;
}

}  // namespace standin

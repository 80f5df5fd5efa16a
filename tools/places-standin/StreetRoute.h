#pragma once

#include <vector>

#include "platform/geo/Coordinate.h"

namespace standin {

// The stand-in's streets form a regular grid: east-west streets on every
// multiple of kStreetSpacingLatitude, north-south ones on every multiple of
// kStreetSpacingLongitude (about 170 m apart around the demo location).
inline constexpr double kStreetSpacingLatitude = 0.0015;
inline constexpr double kStreetSpacingLongitude = 0.0025;

// A route from `from` to `to` along the grid: up or down to the nearest
// east-west street, along it to the north-south street nearest the
// destination, along that to the destination's latitude, and across to the
// destination. Points where the route turns, without repeats; at least the
// two ends.
std::vector<platform::Coordinate> streetRoute(platform::Coordinate from, platform::Coordinate to);

}  // namespace standin

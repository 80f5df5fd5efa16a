#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/geo/Coordinate.h"

namespace platform {

// One route of a route service's answer: its points in travel order.
class Route {
 public:
  explicit Route(std::vector<Coordinate> coordinates) : coordinates_(std::move(coordinates)) {}

  const std::vector<Coordinate>& coordinates() const { return coordinates_; }
  std::size_t pointCount() const { return coordinates_.size(); }
  // Copies the points from `location` on, at most `length` of them and no
  // more than `out` holds, into `out`; returns how many were copied. A range
  // reaching past the route copies what there is.
  std::size_t getCoordinates(std::span<Coordinate> out, std::size_t location, std::size_t length) const;

 private:
  std::vector<Coordinate> coordinates_;
};

// What a route service answers when it could ask: the routes it found, best
// first; none when there is no way between the two points.
struct RouteResponse {
  std::vector<Route> routes;
};

// A route asked for from one point to another, without alternate routes.
struct RouteRequest {
  Coordinate source;
  Coordinate destination;
};

}  // namespace platform

/*
 * Works out a path's world points once, at construction, moving each one across world copies, and
 * then the box around them. fromEncodedPath decodes polyline text into a path.
 */
#include "platform/maps/Path.h"

#include <algorithm>
#include <cmath>

#include "platform/geo/Polyline.h"
#include "platform/maps/MapProjection.h"

namespace platform {

Path::Path(std::vector<Coordinate> coordinates) : coordinates_(std::move(coordinates)) {
  worldPoints_.reserve(coordinates_.size());
  for (const Coordinate& coordinate : coordinates_) {
    Point world = MapProjection::worldPointForCoordinate(coordinate);
    // The rounding treats one world as one unit wide and moves x to the copy nearest its
    // predecessor: after 0.99, a point at 0.01 has a difference of -0.98, which rounds to -1, so
    // the point becomes 1.01.
    if (!worldPoints_.empty()) world.x -= std::round(world.x - worldPoints_.back().x);
    worldPoints_.push_back(world);
  }
  // An empty path keeps the default bounds.
  if (worldPoints_.empty()) return;
  double minX = worldPoints_.front().x;
  double maxX = minX;
  double minY = worldPoints_.front().y;
  double maxY = minY;
  for (const Point& p : worldPoints_) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  worldBounds_ = {minX, minY, maxX - minX, maxY - minY};
}

PathRef Path::fromEncodedPath(std::string_view text) {
  auto decoded = polyline::decode(text);
  if (!decoded) return nullptr;
  return std::make_shared<const Path>(std::move(decoded).value());
}

}  // namespace platform

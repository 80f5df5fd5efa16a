#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/geo/Coordinate.h"
#include "platform/ui/Geometry.h"

namespace platform {

class Path;
using PathRef = std::shared_ptr<const Path>;

// An ordered list of coordinates for a line on a map. Immutable; keeps its
// points in the map projection's world units as well, so that drawing it
// every frame only scales and turns them.
class Path {
 public:
  explicit Path(std::vector<Coordinate> coordinates);

  // From Encoded Polyline Algorithm Format text (five decimals); null when the
  // text is not in that format.
  static PathRef fromEncodedPath(std::string_view text);

  const std::vector<Coordinate>& coordinates() const { return coordinates_; }
  std::size_t count() const { return coordinates_.size(); }
  // World points, each taken on the world copy nearest its predecessor, so a
  // line across the antimeridian stays one line.
  const std::vector<Point>& worldPoints() const { return worldPoints_; }
  // The box around worldPoints().
  Rect worldBounds() const { return worldBounds_; }

 private:
  std::vector<Coordinate> coordinates_;
  std::vector<Point> worldPoints_;
  Rect worldBounds_;
};

}  // namespace platform

/*
 * Copies part of a route's points into a caller's span, clipped to the route and to the span.
 */
#include "platform/maps/Route.h"

#include <algorithm>

namespace platform {

std::size_t Route::getCoordinates(std::span<Coordinate> out, std::size_t location, std::size_t length) const {
  if (location >= coordinates_.size()) return 0;
  // With 10 points, location 7, length 5 and an out of 8, this copies 3.
  const std::size_t count = std::min({length, coordinates_.size() - location, out.size()});
  std::copy_n(coordinates_.begin() + static_cast<std::ptrdiff_t>(location), count, out.begin());
  return count;
}

}  // namespace platform

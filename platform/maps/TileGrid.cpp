/*
 * Turns a projection's camera and view into the tiles to draw. It rounds the zoom, scales world
 * points to tile units, bounds the four view corners, then lists rows clamped to the world and
 * columns left unwrapped.
 */
#include "platform/maps/TileGrid.h"

#include <algorithm>
#include <cmath>

namespace platform {

TileGrid TileGrid::covering(const MapProjection& projection) {
  TileGrid grid;
  grid.zoom = std::clamp(static_cast<int>(std::lround(projection.camera().zoom)), 0, kMaxZoom);
  // Tiles per row at this zoom: zoom 3 gives 8, and multiplying a world point by it gives tile
  // units.
  const double count = std::exp2(grid.zoom);
  grid.tileSize = projection.worldSize() / count;
  const Point centre = projection.centerWorldPoint();
  grid.center = {centre.x * count, centre.y * count};

  const Size size = projection.viewSize();
  // All four corners are projected and their bounding box is taken in tile units.
  const Point corners[] = {{0.0, 0.0}, {size.width, 0.0}, {0.0, size.height}, {size.width, size.height}};
  double minX = INFINITY;
  double maxX = -INFINITY;
  double minY = INFINITY;
  double maxY = -INFINITY;
  for (const Point& corner : corners) {
    Point world = projection.worldPointForPoint(corner);
    minX = std::min(minX, world.x * count);
    maxX = std::max(maxX, world.x * count);
    minY = std::min(minY, world.y * count);
    maxY = std::max(maxY, world.y * count);
  }
  const int tilesPerRow = static_cast<int>(count);
  // Rows do not wrap, so they are clamped to 0 … count−1.
  const int firstRow = std::max(0, static_cast<int>(std::floor(minY)));
  const int lastRow = std::min(tilesPerRow - 1, static_cast<int>(std::floor(maxY)));
  // However small the zoom, the world is not shown more than a few times over.
  const int firstColumn = static_cast<int>(std::floor(std::max(minX, grid.center.x - 2.0 * count - 1.0)));
  // At zoom 0 with the centre at 0.5, columns stay within about −2.5 … 3.5.
  const int lastColumn = static_cast<int>(std::floor(std::min(maxX, grid.center.x + 2.0 * count + 1.0)));
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = firstColumn; column <= lastColumn; ++column) {
      // C++ % keeps the sign, so column −1 at zoom 2 gives −1 and is shifted to 3.
      int x = column % tilesPerRow;
      if (x < 0) x += tilesPerRow;
      grid.tiles.push_back({{grid.zoom, x, row}, column, row});
    }
  }
  return grid;
}

}  // namespace platform

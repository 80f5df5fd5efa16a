/*
 * Holds the program-wide tile source in a function-local static, which setTileSource replaces and
 * tileSource returns by reference.
 */
#include "platform/maps/MapServices.h"

#include "platform/maps/TileSource.h"

namespace platform {
namespace {

std::shared_ptr<TileSource>& sharedTileSource() {
  // Null until the first setTileSource.
  static std::shared_ptr<TileSource> source;
  return source;
}

}  // namespace

void MapServices::setTileSource(std::shared_ptr<TileSource> source) {
  sharedTileSource() = std::move(source);
}

const std::shared_ptr<TileSource>& MapServices::tileSource() {
  return sharedTileSource();
}

}  // namespace platform

#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/ui/Image.h"

namespace platform {

// One raster tile of the XYZ ("slippy map") scheme: zoom level `z`, column
// `x` (0 at longitude -180, growing east) and row `y` (0 at the north edge,
// growing south), each in [0, 2^z).
struct TileKey {
  int z = 0;
  int x = 0;
  int y = 0;
  friend bool operator==(const TileKey&, const TileKey&) = default;
};

struct TileKeyHash {
  std::size_t operator()(const TileKey& key) const noexcept {
    return (static_cast<std::size_t>(key.z) << 58) ^ (static_cast<std::size_t>(key.x) << 29) ^
           static_cast<std::size_t>(key.y);
  }
};

// Where map views get their tile pictures. Used on the main loop only; a
// source may load on background threads but tells its listeners on the main
// loop.
class TileSource {
 public:
  using Listener = std::function<void(const TileKey& key)>;
  using ListenerId = int;

  virtual ~TileSource() = default;

  // The tile's picture when it is at hand now; otherwise null, and the source
  // starts loading it unless that load is running already or failed lately.
  // Never blocks on the network or the disk.
  virtual ImageRef tile(const TileKey& key) = 0;

  // Told on the main loop each time a tile's picture becomes available, so
  // that map views showing it redraw. Listeners are removed by their id.
  virtual ListenerId addListener(Listener listener) = 0;
  virtual void removeListener(ListenerId id) = 0;

  // The text credited in the map's corner; may be empty.
  virtual std::string attribution() const = 0;
};

}  // namespace platform

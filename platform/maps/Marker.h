#pragma once

#include <memory>
#include <string>

#include "platform/geo/Coordinate.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

namespace platform {

class MapEngineView;

// A point on a map, drawn as its icon (at the icon's size in points) or, with
// no icon, as the map's own pin, with the bottom centre of the picture on the
// position. Made without arguments (std::make_shared) and subclassed freely.
// Setting its map puts it on that map, which keeps it from then on; the
// marker holds its map without ownership.
class Marker : public std::enable_shared_from_this<Marker> {
 public:
  Marker() = default;
  virtual ~Marker() = default;
  Marker(const Marker&) = delete;
  Marker& operator=(const Marker&) = delete;

  Coordinate position() const { return position_; }
  void setPosition(const Coordinate& position);
  // May be null: the map draws its pin.
  const ImageRef& icon() const { return icon_; }
  void setIcon(ImageRef icon);
  // Shown in the map's own window when the marker is selected; may be empty.
  const std::string& title() const { return title_; }
  void setTitle(std::string title);

  std::shared_ptr<MapEngineView> map() const { return map_.lock(); }
  // Moves the marker onto `map` (off any other); null takes it off its map.
  // A marker not owned by a shared pointer cannot be put on a map.
  void setMap(const std::shared_ptr<MapEngineView>& map);

  // The size of its picture in points: the icon's, or the pin's.
  Size pictureSize() const;
  // The pin's size in points.
  static Size pinSize() { return {26.0, 38.0}; }

 private:
  friend class MapEngineView;
  void changed();

  Coordinate position_;
  ImageRef icon_;
  std::string title_;
  std::weak_ptr<MapEngineView> map_;
};

}  // namespace platform

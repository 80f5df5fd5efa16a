#pragma once

#include <memory>

#include "platform/maps/Path.h"
#include "platform/ui/Color.h"

namespace platform {

class MapEngineView;

// A line along a path on a map, `strokeWidth` points wide in `strokeColor`.
// Setting its map shows it there, and the map keeps it from then on.
class Polyline : public std::enable_shared_from_this<Polyline> {
 public:
  Polyline() = default;
  explicit Polyline(PathRef path) : path_(std::move(path)) {}
  virtual ~Polyline() = default;
  Polyline(const Polyline&) = delete;
  Polyline& operator=(const Polyline&) = delete;

  const PathRef& path() const { return path_; }
  void setPath(PathRef path);
  double strokeWidth() const { return strokeWidth_; }
  void setStrokeWidth(double points);
  Color strokeColor() const { return strokeColor_; }
  void setStrokeColor(const Color& color);

  std::shared_ptr<MapEngineView> map() const { return map_.lock(); }
  // Moves the line onto `map` (off any other); null takes it off its map.
  void setMap(const std::shared_ptr<MapEngineView>& map);

 private:
  friend class MapEngineView;
  void changed();

  PathRef path_;
  double strokeWidth_ = 1.0;
  Color strokeColor_ = Color::blueColor();
  std::weak_ptr<MapEngineView> map_;
};

}  // namespace platform

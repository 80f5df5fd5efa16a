#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/geo/Location.h"
#include "platform/maps/MapProjection.h"
#include "platform/maps/Marker.h"
#include "platform/maps/Polyline.h"
#include "platform/maps/TileSource.h"
#include "platform/ui/Image.h"

typedef struct _cairo cairo_t;

namespace platform {

class GraphicsContext;

// Draws one frame of a map view: tiles (an ancestor scaled up where a tile
// is missing, else a neutral background with a graticule), lines, the
// my-location dot, markers (only those in view; the selected one last), the
// buttons and the tile source's attribution. Keeps what does not change
// from frame to frame: the pin and the attribution as pictures at the
// device's scale.
class MapRenderer {
 public:
  struct Scene {
    const MapProjection* projection = nullptr;
    TileSource* tiles = nullptr;
    const std::vector<std::shared_ptr<Polyline>>* polylines = nullptr;
    const std::vector<std::shared_ptr<Marker>>* markers = nullptr;
    const Marker* selected = nullptr;
    LocationRef myLocation;
    std::optional<Rect> myLocationButton;
    std::optional<Rect> compassButton;
  };

  // Levels above a missing tile tried for a stand-in.
  static constexpr int kAncestorLevels = 3;
  static Color backgroundColor() { return Color::fromBytes(236, 232, 224); }
  static Color graticuleColor() { return Color::fromBytes(206, 200, 190); }
  static Color myLocationColor() { return Color::fromBytes(30, 136, 229); }

  void draw(GraphicsContext& context, const Scene& scene);

  // Where a marker's picture stands on the view for its point: bottom centre on it.
  static Rect pictureRect(const Marker& marker, Point point) {
    Size size = marker.pictureSize();
    return {point.x - size.width * 0.5, point.y - size.height, size.width, size.height};
  }

 private:
  void drawTiles(cairo_t* cr, const Scene& scene);
  void drawPolylines(cairo_t* cr, const Scene& scene);
  void drawMyLocation(cairo_t* cr, const Scene& scene);
  void drawMarkers(cairo_t* cr, const Scene& scene);
  void drawButtons(cairo_t* cr, const Scene& scene);
  void drawAttribution(cairo_t* cr, const Scene& scene);
  const Image& pin();
  double deviceScale_ = 1.0;
  ImageRef pin_;
  double pinScale_ = 0.0;
  ImageRef attribution_;
  std::string attributionText_;
  double attributionScale_ = 0.0;
};

}  // namespace platform

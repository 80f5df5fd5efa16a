#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/geo/Location.h"
#include "platform/maps/MapProjection.h"
#include "platform/maps/Marker.h"
#include "platform/maps/Polyline.h"
#include "platform/maps/TileGrid.h"
#include "platform/maps/TileSource.h"
#include "platform/maps/UprightTileLayer.h"
#include "platform/ui/Image.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace platform {

class GraphicsContext;

// Draws one frame of a map view: tiles (an ancestor scaled up where a tile
// is missing, else a neutral background with a graticule), lines, the
// my-location dot, markers (only those in view; the selected one last), the
// buttons and the tile source's attribution. Keeps what does not change
// from frame to frame as pictures at the device's scale: the idle map (see
// drawMap), the pin and the attribution.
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
    // Changes whenever the tile source has more tiles at hand than before.
    std::uint64_t tilesVersion = 0;
    // Changes whenever a marker, a line, the selection or the dot changes.
    std::uint64_t contentVersion = 0;
    // The camera is moving: each frame differs from the last, so its tiles
    // are not smoothed (north up the map is drawn straight; turned, see
    // drawTurningMap), and the map at rest is drawn anew in full quality.
    bool moving = false;
  };

  MapRenderer() = default;
  ~MapRenderer();
  MapRenderer(const MapRenderer&) = delete;
  MapRenderer& operator=(const MapRenderer&) = delete;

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
  // Tiles, lines, the dot and the markers come from a picture of them kept
  // at device pixels while the camera, the size, the scale, the tiles at
  // hand and the content stay the same (an idle map); otherwise they are
  // drawn into it anew. A moving map is drawn straight north up, and into
  // that picture when turned.
  void drawMap(cairo_t* cr, const Scene& scene);
  void drawContent(cairo_t* cr, const Scene& scene, bool smooth);
  // A turned map in motion: its tiles copied turned from an upright picture
  // of them, nearest pixel, into the map's picture, the rest drawn over
  // them there. False when it cannot be drawn that way.
  bool drawTurningMap(const Scene& scene, double scaleX, double scaleY);
  void drawTiles(cairo_t* cr, const Scene& scene, bool smooth);
  // Turns `cr` from view points to the grid's tile units: one unit a tile,
  // so adjacent tiles meet without seams when their edges are not smoothed.
  static void enterTileUnits(cairo_t* cr, const MapProjection& projection, const TileGrid& grid);
  // The grid's tiles on a context in its tile units; `whole`: they fall on
  // whole device pixels and need no smoothing.
  void drawTileCells(cairo_t* cr, const Scene& scene, const TileGrid& grid, bool smooth, bool whole);
  void drawPolylines(cairo_t* cr, const Scene& scene);
  void drawMyLocation(cairo_t* cr, const Scene& scene);
  void drawMarkers(cairo_t* cr, const Scene& scene);
  void drawButtons(cairo_t* cr, const Scene& scene);
  void drawAttribution(cairo_t* cr, const Scene& scene);
  const Image& pin();

  struct MapLayerKey {
    MapCamera camera;
    Size size;
    double scaleX = 0.0;
    double scaleY = 0.0;
    const TileSource* source = nullptr;
    std::uint64_t tilesVersion = 0;
    std::uint64_t contentVersion = 0;
    bool operator==(const MapLayerKey&) const = default;
  };
  cairo_surface_t* mapLayer_ = nullptr;
  std::optional<MapLayerKey> mapLayerKey_;
  UprightTileLayer tileLayer_;
  double deviceScale_ = 1.0;
  ImageRef pin_;
  double pinScale_ = 0.0;
  ImageRef attribution_;
  std::string attributionText_;
  double attributionScale_ = 0.0;
};

}  // namespace platform

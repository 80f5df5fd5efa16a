/*
 * Draws a map frame with cairo in stacked layers: tiles, polylines, the location dot and markers,
 * with the buttons and attribution above them. draw first measures the device scale, which sizes
 * every picture kept between frames. drawMap chooses between drawing straight onto the target and
 * going through mapLayer_, a device-pixel surface reused while its MapLayerKey stays equal. While
 * a turned map moves, its tiles come from tileLayer_'s upright picture, copied turned pixel by
 * pixel into mapLayer_, and the other layers are drawn over them. The pin and attribution pictures
 * are redrawn only when their scale (and, for the attribution, its text) changes.
 */
#include "platform/maps/MapRenderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "platform/maps/NearestAffineCopy.h"
#include "platform/maps/TileGrid.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/TextLayout.h"

namespace platform {
namespace {

// Used by drawMyLocation to turn an accuracy in metres into points.
constexpr double kEarthCircumference = 40075016.686;  // metres at the equator

void setColor(cairo_t* cr, const Color& color) {
  cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
}

// Paints `image` into `rect` of the current user space.
void paintImage(cairo_t* cr, const Image& image, const Rect& rect, cairo_filter_t filter) {
  // A zero size would make the scale below divide by zero, so such images are skipped.
  if (image.pixelWidth() <= 0 || image.pixelHeight() <= 0) return;
  // The surface wraps the image's own pixels, not a copy, and is destroyed before returning.
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(const_cast<unsigned char*>(image.data()), CAIRO_FORMAT_ARGB32,
                                          image.pixelWidth(), image.pixelHeight(), image.stride());
  cairo_save(cr);
  cairo_translate(cr, rect.x(), rect.y());
  // After this scale, one unit is one image pixel, so the image fills `rect`.
  cairo_scale(cr, rect.width() / image.pixelWidth(), rect.height() / image.pixelHeight());
  cairo_set_source_surface(cr, surface, 0.0, 0.0);
  cairo_pattern_t* pattern = cairo_get_source(cr);
  cairo_pattern_set_filter(pattern, filter);
  // PAD repeats the edge pixels, so filtering at the rectangle's border does not fade into
  // transparency.
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  cairo_rectangle(cr, 0.0, 0.0, image.pixelWidth(), image.pixelHeight());
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_surface_destroy(surface);
}

// Paints `image` into `rect` pixel for pixel: where the context only scales
// and moves, a copy resampled once to the device size (kept with the image)
// goes to whole device pixels, which is a plain copy for pixman. Otherwise
// as paintImage.
void paintOnDevicePixels(cairo_t* cr, const Image& image, const Rect& rect) {
  cairo_matrix_t matrix;
  cairo_get_matrix(cr, &matrix);
  // Rotation, skew or mirroring rule out a one-to-one pixel copy, so these fall back to an
  // ordinary filtered paint.
  if (matrix.xy != 0.0 || matrix.yx != 0.0 || matrix.xx <= 0.0 || matrix.yy <= 0.0) {
    paintImage(cr, image, rect, CAIRO_FILTER_GOOD);
    return;
  }
  double x = rect.x();
  double y = rect.y();
  cairo_user_to_device(cr, &x, &y);
  // The size in device pixels. For example, a 30-point rect at scale 2 gives 60 pixels.
  const int width = static_cast<int>(std::lround(rect.width() * matrix.xx));
  const int height = static_cast<int>(std::lround(rect.height() * matrix.yy));
  if (width <= 0 || height <= 0) return;
  ImageRef scaled;
  const Image* source = &image;
  // A resampled copy is made only when the image's pixel size differs from the device size.
  if (width != image.pixelWidth() || height != image.pixelHeight()) {
    scaled = image.scaledTo(width, height);
    if (!scaled) return;
    source = scaled.get();
  }
  cairo_save(cr);
  // Under the identity matrix the rounded corner and the device size put each image pixel on one
  // device pixel, so NEAREST copies it unchanged.
  cairo_identity_matrix(cr);
  paintImage(cr, *source, {std::round(x), std::round(y), static_cast<double>(width), static_cast<double>(height)},
             CAIRO_FILTER_NEAREST);
  cairo_restore(cr);
}

// A picture of `size` points drawn by `paint` at `scale` pixels per point.
ImageRef renderPicture(Size size, double scale, const std::function<void(cairo_t*)>& paint) {
  return Snapshot::draw(size, scale, [&paint](GraphicsContext& context) { paint(context.cairo()); });
}

void circle(cairo_t* cr, Point centre, double radius) {
  // A new sub-path stops the arc from being joined by a line to the previous current point.
  cairo_new_sub_path(cr);
  cairo_arc(cr, centre.x, centre.y, radius, 0.0, 2.0 * M_PI);
}

// Cuts the segment a-b to `box` (Liang-Barsky); false when nothing is left.
bool clipSegment(Point& a, Point& b, const Rect& box) {
  // t0 and t1 bound the kept part of the segment as fractions of the way from a to b.
  double t0 = 0.0;
  double t1 = 1.0;
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  // The entries are for the left, right, top and bottom edges in that order. A segment from (-10,
  // 5) to (10, 5) against a box from x = 0 gives p = -20 and q = -10, so r = 0.5 and t0 = 0.5, and
  // the segment starts at (0, 5).
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {a.x - box.minX(), box.maxX() - a.x, a.y - box.minY(), box.maxY() - a.y};
  for (int i = 0; i < 4; ++i) {
    // A segment parallel to an edge is either wholly outside it (q < 0) or not limited by it.
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    double r = q[i] / p[i];
    // Where p < 0 the line enters across this edge, so t0 rises; otherwise it leaves and t1 falls.
    // If the two cross, nothing is left.
    if (p[i] < 0.0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
  }
  // Both ends are computed before either is written back, because each uses the original a.
  Point start{a.x + t0 * dx, a.y + t0 * dy};
  Point end{a.x + t1 * dx, a.y + t1 * dy};
  a = start;
  b = end;
  return true;
}

}  // namespace

void MapRenderer::draw(GraphicsContext& context, const Scene& scene) {
  cairo_t* cr = context.cairo();
  double dx = 1.0;
  double dy = 0.0;
  // deviceScale_ is the device length of one user-space unit along x. The 1e-3 floor keeps it
  // positive for the divisions that use it.
  cairo_user_to_device_distance(cr, &dx, &dy);
  deviceScale_ = std::max(1e-3, std::hypot(dx, dy));
  cairo_save(cr);
  drawMap(cr, scene);
  // The buttons and attribution come after the map, so they are drawn over it.
  drawButtons(cr, scene);
  drawAttribution(cr, scene);
  cairo_restore(cr);
}

MapRenderer::~MapRenderer() {
  if (mapLayer_) cairo_surface_destroy(mapLayer_);
}

void MapRenderer::drawContent(cairo_t* cr, const Scene& scene, bool smooth) {
  // The call order sets the stacking: tiles at the bottom, markers on top.
  drawTiles(cr, scene, smooth);
  drawPolylines(cr, scene);
  drawMyLocation(cr, scene);
  drawMarkers(cr, scene);
}

void MapRenderer::drawMap(cairo_t* cr, const Scene& scene) {
  cairo_matrix_t matrix;
  cairo_get_matrix(cr, &matrix);
  const Size size = scene.projection->viewSize();
  // The layer can be copied straight onto the target only when the matrix just scales up and moves
  // by whole device pixels.
  const bool aligned = matrix.xy == 0.0 && matrix.yx == 0.0 && matrix.xx > 0.0 && matrix.yy > 0.0 &&
                       matrix.x0 == std::round(matrix.x0) && matrix.y0 == std::round(matrix.y0);
  const int width = static_cast<int>(std::lround(size.width * matrix.xx));
  const int height = static_cast<int>(std::lround(size.height * matrix.yy));
  // remainder is exactly 0 for any multiple of 360, so 360 or -720 count as north up.
  const bool turned = std::remainder(scene.projection->camera().heading, 360.0) != 0.0;
  // The target is drawn on directly when the map moves north up, when the matrix is not aligned,
  // or when the layer would be empty or wider or taller than 8192 pixels. Only a map at rest is
  // smoothed.
  if ((scene.moving && !turned) || !aligned || width <= 0 || height <= 0 || width > 8192 || height > 8192) {
    drawContent(cr, scene, !scene.moving);
    return;
  }
  // A new pixel size needs a new surface, and resetting the key forces the next idle frame to
  // redraw it.
  if (!mapLayer_ || cairo_image_surface_get_width(mapLayer_) != width ||
      cairo_image_surface_get_height(mapLayer_) != height) {
    if (mapLayer_) cairo_surface_destroy(mapLayer_);
    mapLayer_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    mapLayerKey_.reset();
  }
  if (scene.moving) {
    // A frame of a move is not the picture of the map at rest.
    mapLayerKey_.reset();
    // If the turned copy cannot be made, the frame is drawn on the target unsmoothed.
    if (!drawTurningMap(scene, matrix.xx, matrix.yy)) {
      drawContent(cr, scene, false);
      return;
    }
  } else {
    // A change in any field of this key redraws the layer: the camera, the size, the scale, the
    // tile source or either version.
    const MapLayerKey key{scene.projection->camera(), size, matrix.xx, matrix.yy, scene.tiles, scene.tilesVersion,
                          scene.contentVersion};
    if (!mapLayerKey_ || !(*mapLayerKey_ == key)) {
      cairo_t* layer = cairo_create(mapLayer_);
      // CLEAR empties the surface to transparent, and OVER is then restored for normal drawing.
      cairo_set_operator(layer, CAIRO_OPERATOR_CLEAR);
      cairo_paint(layer);
      cairo_set_operator(layer, CAIRO_OPERATOR_OVER);
      // The scale takes the layer from view points to its device pixels.
      cairo_scale(layer, matrix.xx, matrix.yy);
      drawContent(layer, scene, true);
      cairo_destroy(layer);
      // The surface is flushed so that the drawing is complete before it is used as a source.
      cairo_surface_flush(mapLayer_);
      mapLayerKey_ = key;
    }
  }
  cairo_save(cr);
  cairo_identity_matrix(cr);
  // Under the identity matrix the layer's pixels land one-to-one on device pixels at the aligned
  // offset.
  cairo_set_source_surface(cr, mapLayer_, matrix.x0, matrix.y0);
  cairo_rectangle(cr, matrix.x0, matrix.y0, width, height);
  cairo_fill(cr);
  cairo_restore(cr);
}

bool MapRenderer::drawTurningMap(const Scene& scene, double scaleX, double scaleY) {
  // An allocation failure shows up as a surface status, and the caller then draws directly.
  if (cairo_surface_status(mapLayer_) != CAIRO_STATUS_SUCCESS) return false;
  const MapProjection& projection = *scene.projection;
  const TileGrid grid = TileGrid::covering(projection);
  // The lambda draws the upright tiles with neither smoothing nor whole-pixel handling. A null
  // result makes the caller fall back to drawing directly.
  const PixelRows* tiles = tileLayer_.picture(grid, scene.tiles, scene.tilesVersion,
                                              [&](cairo_t* layer) { drawTileCells(layer, scene, grid, false, false); });
  if (!tiles) return false;
  cairo_t* layer = cairo_create(mapLayer_);
  cairo_scale(layer, scaleX, scaleY);
  // From the layer's pixels to the grid's tile units, then to the tiles' picture.
  cairo_save(layer);
  enterTileUnits(layer, projection, grid);
  cairo_matrix_t layerToPicture;
  cairo_get_matrix(layer, &layerToPicture);
  cairo_restore(layer);
  // The inverse takes layer pixels to tile units. Multiplying by tileToPicture afterwards gives a
  // matrix from each layer pixel to a pixel of the upright picture.
  const bool invertible = cairo_matrix_invert(&layerToPicture) == CAIRO_STATUS_SUCCESS;
  if (invertible) {
    const cairo_matrix_t tileToPicture = tileLayer_.tileToPicture();
    cairo_matrix_multiply(&layerToPicture, &layerToPicture, &tileToPicture);
    // Cairo must be flushed before its pixels are written directly, and marked dirty afterwards so
    // that the lines and markers drawn next see the copied tiles.
    cairo_surface_flush(mapLayer_);
    const PixelRows layerRows{reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(mapLayer_)),
                              cairo_image_surface_get_width(mapLayer_), cairo_image_surface_get_height(mapLayer_),
                              cairo_image_surface_get_stride(mapLayer_) / 4};
    copyNearestAffine(*tiles, layerRows, layerToPicture);
    cairo_surface_mark_dirty(mapLayer_);
    drawPolylines(layer, scene);
    drawMyLocation(layer, scene);
    drawMarkers(layer, scene);
  }
  cairo_destroy(layer);
  // This flush lets drawMap use the finished surface as a source.
  cairo_surface_flush(mapLayer_);
  return invertible;
}

void MapRenderer::enterTileUnits(cairo_t* cr, const MapProjection& projection, const TileGrid& grid) {
  const Size size = projection.viewSize();
  // Cairo applies these steps to a point in reverse order. A tile-unit point is offset by the grid
  // centre, scaled to points, rotated by the heading and then moved to the view's middle.
  cairo_translate(cr, size.width * 0.5, size.height * 0.5);
  cairo_rotate(cr, -projection.camera().heading * M_PI / 180.0);
  cairo_scale(cr, grid.tileSize, grid.tileSize);
  cairo_translate(cr, -grid.center.x, -grid.center.y);
}

void MapRenderer::drawTiles(cairo_t* cr, const Scene& scene, bool smooth) {
  const MapProjection& projection = *scene.projection;
  const TileGrid grid = TileGrid::covering(projection);
  const bool upright = std::remainder(projection.camera().heading, 360.0) == 0.0;
  // Tiles shown at a whole multiple of their pixels with north up need no smoothing.
  const double pixelsPerTilePixel = grid.tileSize * deviceScale_ / MapProjection::kTileSize;
  // For example, 256-point tiles at device scale 2 give 2.0, which is whole, so NEAREST is used. A
  // 300-point tile at scale 1 gives about 1.17, which is filtered bilinearly when smooth.
  const bool whole = upright && std::abs(pixelsPerTilePixel - std::round(pixelsPerTilePixel)) < 1e-6;

  cairo_save(cr);
  enterTileUnits(cr, projection, grid);
  drawTileCells(cr, scene, grid, smooth, whole);
  cairo_restore(cr);
}

void MapRenderer::drawTileCells(cairo_t* cr, const Scene& scene, const TileGrid& grid, bool smooth, bool whole) {
  const cairo_filter_t filter = whole || !smooth ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR;
  // Without antialiasing, cell fills have hard edges, so adjacent cells leave no half-covered
  // seam.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  // One view point, expressed in tile units, for the graticule lines.
  const double line = 1.0 / grid.tileSize;
  for (const TileGrid::Tile& tile : grid.tiles) {
    const Rect cell{static_cast<double>(tile.column), static_cast<double>(tile.row), 1.0, 1.0};
    ImageRef image = scene.tiles ? scene.tiles->tile(tile.key) : nullptr;
    if (image) {
      paintImage(cr, *image, cell, filter);
      continue;
    }
    bool covered = false;
    // The search goes at most kAncestorLevels up and never above zoom 0. For example, a tile at z
    // 5, x 13, y 6 with up = 2 gives parent z 3, x 3, y 1 and span 4. Its picture starts 13 & 3 =
    // 1 column left and 6 & 3 = 2 rows up, and is clipped to this cell.
    for (int up = 1; scene.tiles && up <= kAncestorLevels && up <= tile.key.z; ++up) {
      const TileKey parent{tile.key.z - up, tile.key.x >> up, tile.key.y >> up};
      ImageRef ancestor = scene.tiles->tile(parent);
      if (!ancestor) continue;
      const int span = 1 << up;
      const double left = cell.x() - (tile.key.x & (span - 1));
      const double top = cell.y() - (tile.key.y & (span - 1));
      cairo_save(cr);
      cairo_rectangle(cr, cell.x(), cell.y(), 1.0, 1.0);
      cairo_clip(cr);
      paintImage(cr, *ancestor, {left, top, static_cast<double>(span), static_cast<double>(span)},
                 smooth ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
      cairo_restore(cr);
      covered = true;
      break;
    }
    if (covered) continue;
    setColor(cr, backgroundColor());
    cairo_rectangle(cr, cell.x(), cell.y(), 1.0, 1.0);
    cairo_fill(cr);
    // The graticule: the tile's edges are a meridian and a parallel each; halves between.
    cairo_save(cr);
    // Antialiasing is turned back on so that the thin graticule lines are smooth.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    setColor(cr, graticuleColor());
    cairo_set_line_width(cr, line);
    // Lines are drawn at the cell's left and top edges and at its middle. The right and bottom
    // edges are drawn by the neighbouring cells.
    for (double f : {0.0, 0.5}) {
      cairo_move_to(cr, cell.x() + f, cell.y());
      cairo_line_to(cr, cell.x() + f, cell.maxY());
      cairo_move_to(cr, cell.x(), cell.y() + f);
      cairo_line_to(cr, cell.maxX(), cell.y() + f);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
  }
}

void MapRenderer::drawPolylines(cairo_t* cr, const Scene& scene) {
  if (!scene.polylines || scene.polylines->empty()) return;
  const MapProjection& projection = *scene.projection;
  const Size size = projection.viewSize();
  const Point centre = projection.centerWorldPoint();
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // A third of a pixel off in the round joins is not seen; it halves their cost.
  cairo_set_tolerance(cr, 0.3);
  for (const auto& polyline : *scene.polylines) {
    const PathRef& path = polyline->path();
    if (!path || path->count() < 2) continue;
    const double width = polyline->strokeWidth();
    // Segments are cut a little outside the view: it keeps cairo's numbers small at high zooms.
    const double margin = width + 8.0;
    const Rect box{-margin, -margin, size.width + 2.0 * margin, size.height + 2.0 * margin};
    const std::vector<Point>& world = path->worldPoints();
    // One whole-world shift for the whole path moves the middle of its bounds nearest the camera.
    // For example, a middle at 1.7 with the centre at 0.2 gives shift 2, so the path is drawn at
    // -0.3.
    const double shift = std::round(path->worldBounds().midX() - centre.x);
    Point previous = projection.pointForWorldPoint({world[0].x - shift, world[0].y});
    bool open = false;
    Point pen{NAN, NAN};
    for (std::size_t i = 1; i < world.size(); ++i) {
      Point next = projection.pointForWorldPoint({world[i].x - shift, world[i].y});
      Point a = previous;
      Point b = next;
      previous = next;
      // A non-finite point ends the current run instead of being drawn.
      const bool finite = std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y);
      if (!finite || !clipSegment(a, b, box)) {
        open = false;
        continue;
      }
      // A new sub-path starts only where the previous kept segment did not end at this one's
      // start, so unbroken runs keep their round joins.
      if (!open || a != pen) cairo_move_to(cr, a.x, a.y);
      cairo_line_to(cr, b.x, b.y);
      pen = b;
      open = true;
    }
    setColor(cr, polyline->strokeColor());
    cairo_set_line_width(cr, width);
    // Each polyline is stroked once, with its own colour and width.
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void MapRenderer::drawMyLocation(cairo_t* cr, const Scene& scene) {
  if (!scene.myLocation) return;
  const MapProjection& projection = *scene.projection;
  const Coordinate& coordinate = scene.myLocation->coordinate();
  const Point point = projection.pointForCoordinate(coordinate);
  const double metresPerPoint =
      kEarthCircumference * std::cos(coordinate.latitude * M_PI / 180.0) / projection.worldSize();
  const double accuracy = scene.myLocation->horizontalAccuracy();
  const Size size = projection.viewSize();
  if (accuracy > 0.0 && metresPerPoint > 0.0) {
    const double radius = accuracy / metresPerPoint;
    // The accuracy circle is drawn only when its radius is over 10 points and under four times the
    // view's width plus height.
    if (radius > 10.0 && radius < 4.0 * (size.width + size.height)) {
      circle(cr, point, radius);
      setColor(cr, myLocationColor().withAlpha(0.15));
      cairo_fill_preserve(cr);
      setColor(cr, myLocationColor().withAlpha(0.4));
      cairo_set_line_width(cr, 1.0);
      cairo_stroke(cr);
    }
  }
  // The 20-point margin exceeds the dot's 9-point radius, so a dot just outside the view still
  // shows its edge.
  if (point.x < -20.0 || point.y < -20.0 || point.x > size.width + 20.0 || point.y > size.height + 20.0) return;
  circle(cr, point, 9.0);
  setColor(cr, Color::whiteColor());
  cairo_fill(cr);
  circle(cr, point, 6.5);
  setColor(cr, myLocationColor());
  cairo_fill(cr);
}

const Image& MapRenderer::pin() {
  // A change of device scale redraws the pin so it stays sharp.
  if (!pin_ || pinScale_ != deviceScale_) {
    pinScale_ = deviceScale_;
    const Size size = Marker::pinSize();
    pin_ = renderPicture(size, deviceScale_, [size](cairo_t* cr) {
      // r leaves a 1-point margin at the sides, and the head's centre is r + 1 below the top.
      const double r = size.width * 0.5 - 1.0;
      const double cx = size.width * 0.5;
      const double cy = r + 1.0;
      // A round head over a point at the bottom centre.
      cairo_move_to(cr, cx, size.height - 0.5);
      cairo_curve_to(cr, cx - r * 0.35, cy + r * 1.1, cx - r, cy + r * 0.55, cx - r, cy);
      cairo_arc(cr, cx, cy, r, M_PI, 2.0 * M_PI);
      cairo_curve_to(cr, cx + r, cy + r * 0.55, cx + r * 0.35, cy + r * 1.1, cx, size.height - 0.5);
      cairo_close_path(cr);
      cairo_set_source_rgb(cr, 0.86, 0.22, 0.18);
      cairo_fill_preserve(cr);
      cairo_set_source_rgb(cr, 0.55, 0.1, 0.08);
      cairo_set_line_width(cr, 1.0);
      cairo_stroke(cr);
      circle(cr, {cx, cy}, r * 0.38);
      cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
      cairo_fill(cr);
    });
  }
  return *pin_;
}

void MapRenderer::drawMarkers(cairo_t* cr, const Scene& scene) {
  if (!scene.markers || scene.markers->empty()) return;
  const MapProjection& projection = *scene.projection;
  const Rect view{{0.0, 0.0}, projection.viewSize()};
  const auto& markers = *scene.markers;
  std::vector<Coordinate> positions;
  positions.reserve(markers.size());
  for (const auto& marker : markers) positions.push_back(marker->position());
  std::vector<Point> points(positions.size());
  // All positions are projected in one call, each to the world copy nearest the camera.
  projection.pointsForCoordinates(positions, points);
  auto drawOne = [&](const Marker& marker, Point point) {
    const Rect rect = pictureRect(marker, point);
    if (!rect.intersects(view)) return;  // also when the position is not a number
    paintOnDevicePixels(cr, marker.icon() ? *marker.icon() : pin(), rect);
  };
  std::optional<Point> selectedPoint;
  for (std::size_t i = 0; i < markers.size(); ++i) {
    // The selected marker is held back and drawn after the others so that it is on top.
    if (markers[i].get() == scene.selected) {
      selectedPoint = points[i];
    } else {
      drawOne(*markers[i], points[i]);
    }
  }
  if (scene.selected)
    drawOne(*scene.selected,
            selectedPoint ? *selectedPoint : projection.pointForCoordinate(scene.selected->position()));
}

void MapRenderer::drawButtons(cairo_t* cr, const Scene& scene) {
  const Color shadow{0.0, 0.0, 0.0, 0.25};
  if (scene.myLocationButton) {
    const Rect r = *scene.myLocationButton;
    GraphicsContext context(cr);
    context.fillRect(r.offsetBy(0.0, 1.0), shadow, 6.0);
    context.fillRect(r, Color::whiteColor(), 6.0);
    const Point c = r.center();
    // The ring's radius is 22% of the button width, and the four ticks run from 0.8 to 1.6 times
    // it, pointing right, down, left and up.
    const double radius = r.width() * 0.22;
    circle(cr, c, radius);
    setColor(cr, Color::fromBytes(90, 90, 90));
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i) {
      const double angle = i * M_PI_2;
      cairo_move_to(cr, c.x + std::cos(angle) * radius * 0.8, c.y + std::sin(angle) * radius * 0.8);
      cairo_line_to(cr, c.x + std::cos(angle) * radius * 1.6, c.y + std::sin(angle) * radius * 1.6);
    }
    cairo_stroke(cr);
    circle(cr, c, radius * 0.45);
    setColor(cr, myLocationColor());
    cairo_fill(cr);
  }
  if (scene.compassButton) {
    const Rect r = *scene.compassButton;
    const Point c = r.center();
    const double radius = r.width() * 0.5;
    circle(cr, {c.x, c.y + 1.0}, radius);
    setColor(cr, shadow);
    cairo_fill(cr);
    circle(cr, c, radius);
    setColor(cr, Color::whiteColor());
    cairo_fill(cr);
    // The needle points to north on the turned map.
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    // Rotating by minus the heading, as enterTileUnits does for the map, makes the red tip point
    // to the map's north.
    cairo_rotate(cr, -scene.projection->camera().heading * M_PI / 180.0);
    const double length = radius * 0.7;
    const double half = radius * 0.22;
    cairo_move_to(cr, 0.0, -length);
    cairo_line_to(cr, half, 0.0);
    cairo_line_to(cr, -half, 0.0);
    cairo_close_path(cr);
    setColor(cr, Color::fromBytes(220, 50, 40));
    cairo_fill(cr);
    cairo_move_to(cr, 0.0, length);
    cairo_line_to(cr, half, 0.0);
    cairo_line_to(cr, -half, 0.0);
    cairo_close_path(cr);
    setColor(cr, Color::fromBytes(120, 120, 120));
    cairo_fill(cr);
    cairo_restore(cr);
  }
}

void MapRenderer::drawAttribution(cairo_t* cr, const Scene& scene) {
  if (!scene.tiles) return;
  const std::string text = scene.tiles->attribution();
  if (text.empty()) return;
  // The attribution picture is redrawn when its text or the device scale changes.
  if (!attribution_ || attributionText_ != text || attributionScale_ != deviceScale_) {
    attributionText_ = text;
    attributionScale_ = deviceScale_;
    const Font font = Font::systemFont(10.0);
    TextLayout::Options options;
    options.numberOfLines = 1;
    const Size textSize = TextLayout(text, font, options).size();
    // The box adds 4 points of padding at each side and 1 point above and below the text.
    const Size size{std::ceil(textSize.width) + 8.0, std::ceil(textSize.height) + 2.0};
    attribution_ = renderPicture(size, deviceScale_, [&](cairo_t* pcr) {
      cairo_rectangle(pcr, 0.0, 0.0, size.width, size.height);
      cairo_set_source_rgba(pcr, 1.0, 1.0, 1.0, 0.7);
      cairo_fill(pcr);
      cairo_set_source_rgb(pcr, 0.2, 0.2, 0.2);
      TextLayout(text, font, options).draw(pcr, {4.0, 1.0});
    });
  }
  const Size viewSize = scene.projection->viewSize();
  // The picture's size in points is its pixels divided by the scale it was drawn at, and it sits
  // in the view's bottom-right corner.
  const Size size{attribution_->pixelWidth() / attributionScale_, attribution_->pixelHeight() / attributionScale_};
  paintImage(cr, *attribution_, {viewSize.width - size.width, viewSize.height - size.height, size.width, size.height},
             CAIRO_FILTER_NEAREST);
}

}  // namespace platform

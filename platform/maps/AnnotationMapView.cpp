/*
 * Puts the annotation map on top of the engine view. An annotation joins or leaves the map by
 * having its map set or cleared, and the list is read back from the engine's markers.
 * showAnnotations works out a centre and zoom that frame a set of points on the view's rotated
 * axes. setCamera routes to an animated or an immediate move. The engine's move notifications are
 * passed on to the delegate while it is still alive.
 */
#include "platform/maps/AnnotationMapView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Decoder.h"
#include "platform/ui/OutletTable.h"

namespace platform {
namespace {

constexpr double kFitPadding = 40.0;  // points kept free around fitted annotations
constexpr double kMaxFitZoom = 17.0;  // a single annotation, or a close group, is shown at this zoom

}  // namespace

AnnotationMapView::AnnotationMapView(const Rect& frame) : MapEngineView(frame) {}

AnnotationMapView::AnnotationMapView(Decoder& decoder) : MapEngineView(decoder) {
  // The setting is applied only when the decoder holds the key; otherwise the engine's own value
  // stays.
  if (auto rotate = decoder.decodeBool("rotateEnabled")) setRotateEnabled(*rotate);
}

void AnnotationMapView::outlets(OutletTable& table) {
  MapEngineView::outlets(table);
  table.add("delegate", delegate_);
}

void AnnotationMapView::addAnnotation(const std::shared_ptr<PointAnnotation>& annotation) {
  // Checking the current map first stops a second add from attaching the annotation again; null is
  // ignored.
  if (annotation && annotation->map().get() != this) annotation->setMap(sharedAs<MapEngineView>());
}

void AnnotationMapView::addAnnotations(const std::vector<std::shared_ptr<PointAnnotation>>& annotations) {
  for (const auto& annotation : annotations) addAnnotation(annotation);
}

void AnnotationMapView::removeAnnotation(const std::shared_ptr<PointAnnotation>& annotation) {
  // Only an annotation attached to this map is detached; one on another map, or null, is left
  // alone.
  if (annotation && annotation->map().get() == this) annotation->setMap(nullptr);
}

std::vector<std::shared_ptr<PointAnnotation>> AnnotationMapView::annotations() const {
  std::vector<std::shared_ptr<PointAnnotation>> list;
  for (const auto& marker : markers()) {
    // Markers that are not PointAnnotations are skipped.
    if (auto annotation = std::dynamic_pointer_cast<PointAnnotation>(marker)) list.push_back(annotation);
  }
  return list;
}

void AnnotationMapView::showAnnotations(const std::vector<std::shared_ptr<PointAnnotation>>& annotations,
                                        bool animated) {
  // The box around the annotations on the view's axes (turned by the heading),
  // in world units, every point on the world copy nearest the first.
  const double angle = camera().heading * M_PI / 180.0;
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  std::optional<Point> first;
  double minX = INFINITY;
  double maxX = -INFINITY;
  double minY = INFINITY;
  double maxY = -INFINITY;
  double tallest = 0.0;
  for (const auto& annotation : annotations) {
    if (!annotation) continue;
    Point world = MapProjection::worldPointForCoordinate(annotation->coordinate());
    // Shifts by whole world widths so points on either side of the antimeridian stay together: a
    // world x of 0.95 against a first of 0.02 becomes -0.05.
    if (first) world.x -= std::round(world.x - first->x);
    if (!first) first = world;
    const double dx = world.x - first->x;
    const double dy = world.y - first->y;
    // Rotating each offset by the heading measures the extent along the screen's axes rather than
    // east and north.
    const double u = c * dx + s * dy;
    const double v = -s * dx + c * dy;
    minX = std::min(minX, u);
    maxX = std::max(maxX, u);
    minY = std::min(minY, v);
    maxY = std::max(maxY, v);
    tallest = std::max(tallest, annotation->pictureSize().height);
  }
  if (!first) return;

  const Size size = bounds().size;
  const double width = std::max(1.0, size.width - 2.0 * kFitPadding);
  // Room for the tallest pin comes out of the height; the max keeps the ratio positive when the
  // view is smaller than its padding.
  const double height = std::max(1.0, size.height - 2.0 * kFitPadding - tallest);
  const double spanX = maxX - minX;
  const double spanY = maxY - minY;
  double zoom = kMaxFitZoom;
  // Each axis gives the zoom at which its span just fills the room. With 256-point tiles, a span
  // of 1/1024 of the world and 500 points of width give log2(500 / 0.25) ≈ 10.97. A zero span
  // leaves kMaxFitZoom.
  if (spanX > 0.0) zoom = std::min(zoom, std::log2(width / (spanX * MapProjection::kTileSize)));
  if (spanY > 0.0) zoom = std::min(zoom, std::log2(height / (spanY * MapProjection::kTileSize)));
  // The pins stand above their points: lift the centre by half a pin.
  const double worldSize = MapProjection::kTileSize * std::exp2(zoom);
  const double u = (minX + maxX) * 0.5;
  // Subtracts half the tallest pin, converted from points into world units at the chosen zoom.
  const double v = (minY + maxY) * 0.5 - tallest * 0.5 / worldSize;
  const Coordinate centre =
      MapProjection::coordinateForWorldPoint({first->x + c * u - s * v, first->y + s * u + c * v});
  MapCamera camera = this->camera();
  camera.latitude = centre.latitude;
  camera.longitude = centre.longitude;
  // A negative zoom, which comes from a span wider than the room even at zoom 0, is clamped to 0.
  camera.zoom = static_cast<float>(std::max(0.0, zoom));
  setCamera(camera, animated);
}

void AnnotationMapView::setCenterCoordinate(const Coordinate& coordinate, bool animated) {
  MapCamera camera = this->camera();
  camera.latitude = coordinate.latitude;
  camera.longitude = coordinate.longitude;
  setCamera(camera, animated);
}

void AnnotationMapView::setCamera(const MapCamera& camera, bool animated) {
  if (animated) {
    animateToCamera(camera);
  } else {
    MapEngineView::setCamera(camera);
  }
}

Coordinate AnnotationMapView::convertPointToCoordinate(Point point, const View* view) const {
  // A point already in this view's coordinates skips the conversion.
  const Point own = view == this ? point : convertPointFrom(point, view);
  return projection().coordinateForPoint(own);
}

void AnnotationMapView::mapWillMove(bool /*gesture*/, bool animated) {
  // The delegate is held weakly, so one that has been released is simply not told; whether a
  // gesture moved the map is not passed on.
  if (auto delegate = delegate_.lock()) delegate->mapViewRegionWillChangeAnimated(*this, animated);
}

void AnnotationMapView::mapDidStopMoving(bool animated) {
  if (auto delegate = delegate_.lock()) delegate->mapViewRegionDidChangeAnimated(*this, animated);
}

}  // namespace platform

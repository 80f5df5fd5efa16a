// The map's touches, wheel and buttons: a drag pans, a tap picks a button, a
// marker or a point of the map, two quick taps zoom in, the wheel zooms
// (vertical) and turns (horizontal). Touches on views over the map are
// theirs, never the map's.
#include <algorithm>
#include <cmath>

#include "platform/maps/MapEngineView.h"

namespace platform {
namespace {

constexpr double kDragThreshold = 4.0;       // points a finger moves before it pans
constexpr double kDoubleTapInterval = 0.3;   // seconds
constexpr double kDoubleTapDistance = 30.0;  // points
constexpr double kWheelZoomPerNotch = 0.5;   // zoom levels
constexpr double kWheelTurnPerNotch = 5.0;   // degrees

double distance(Point a, Point b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

MapCamera MapEngineView::zoomedAround(Point anchor, double zoom) const {
  const Point world = projection().worldPointForPoint(anchor);
  MapCamera camera = camera_;
  camera.zoom = static_cast<float>(std::clamp(zoom, 0.0, 21.0));
  const Point moved = MapProjection(camera, bounds().size).worldPointForPoint(anchor);
  const Point centre = projection().centerWorldPoint();
  const Coordinate coordinate =
      MapProjection::coordinateForWorldPoint({centre.x + world.x - moved.x, centre.y + world.y - moved.y});
  camera.latitude = coordinate.latitude;
  camera.longitude = coordinate.longitude;
  return camera;
}

void MapEngineView::zoomGesture(double levels, Point anchor) {
  if (!settings_.zoomGestures || levels == 0.0) return;
  stopAnimation();
  beginMove(true, false);
  changeCamera(zoomedAround(anchor, camera_.zoom + levels));
  endMove();
}

void MapEngineView::rotateGesture(double degrees) {
  if (!settings_.rotateGestures || degrees == 0.0) return;
  stopAnimation();
  beginMove(true, false);
  MapCamera camera = camera_;
  camera.heading += degrees;
  changeCamera(camera);
  endMove();
}

bool MapEngineView::scrollWheel(Point location, double deltaX, double deltaY) {
  bool used = false;
  if (deltaY != 0.0 && settings_.zoomGestures) {
    zoomGesture(deltaY * kWheelZoomPerNotch, location);
    used = true;
  }
  if (deltaX != 0.0 && settings_.rotateGestures) {
    rotateGesture(deltaX * kWheelTurnPerNotch);
    used = true;
  }
  return used;
}

void MapEngineView::touchesBegan(const TouchSet& touches, const Event* /*event*/) {
  if (touches.empty()) return;
  // A touch that began on a view standing over the map (an app's panel, an
  // info window) comes up the responder chain to here; it is not the map's.
  if (touches.front()->view.lock().get() != this) return;
  const Point point = touches.front()->locationInView(this);
  drag_ = Drag{point, point, false};
}

void MapEngineView::touchesMoved(const TouchSet& touches, const Event* /*event*/) {
  if (touches.empty() || !drag_) return;
  const Point point = touches.front()->locationInView(this);
  if (!drag_->moving) {
    if (distance(point, drag_->start) < kDragThreshold) return;
    drag_->moving = true;
    stopAnimation();
    beginMove(true, false);
  }
  // The map follows the finger: the point under it stays under it.
  const Size size = bounds().size;
  const Point centre{size.width * 0.5 - (point.x - drag_->last.x), size.height * 0.5 - (point.y - drag_->last.y)};
  drag_->last = point;
  const Coordinate coordinate = projection().coordinateForPoint(centre);
  MapCamera camera = camera_;
  camera.latitude = coordinate.latitude;
  camera.longitude = coordinate.longitude;
  changeCamera(camera);
}

void MapEngineView::touchesEnded(const TouchSet& touches, const Event* /*event*/) {
  if (!drag_) return;
  const bool moved = drag_->moving;
  drag_.reset();
  if (moved) {
    endMove();
  } else if (!touches.empty()) {
    tap(touches.front()->locationInView(this), touches.front()->timestamp);
  }
}

void MapEngineView::touchesCancelled(const TouchSet& /*touches*/, const Event* /*event*/) {
  const bool moved = drag_ && drag_->moving;
  drag_.reset();
  if (moved) endMove();
}

void MapEngineView::tap(Point point, double timestamp) {
  if (auto button = myLocationButtonFrame(); button && button->contains(point)) {
    mapDidTapMyLocationButton();
    return;
  }
  if (auto compass = compassButtonFrame(); compass && compass->contains(point)) {
    MapCamera north = camera_;
    north.heading = 0.0;
    animateToCamera(north);
    return;
  }
  const bool second = lastTapPoint_ && timestamp - lastTapTime_ <= kDoubleTapInterval &&
                      distance(point, *lastTapPoint_) <= kDoubleTapDistance;
  if (second && settings_.zoomGestures) {
    lastTapPoint_.reset();
    startAnimation(zoomedAround(point, camera_.zoom + 1.0), true);
    return;
  }
  lastTapPoint_ = point;
  lastTapTime_ = timestamp;
  if (auto marker = markerAtPoint(point)) {
    mapDidTapMarker(marker);
    return;
  }
  setSelectedMarker(nullptr);
  mapDidTapAt(projection().coordinateForPoint(point));
}

}  // namespace platform

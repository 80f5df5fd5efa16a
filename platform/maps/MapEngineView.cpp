/*
 * Carries the map view's camera, moves, markers and lines, selection and info window, location
 * dot, tile listening and drawing. Every camera change passes through changeCamera, which drops
 * fields that are not finite, brings the rest into range with held, tracks compass-style turns,
 * moves the info window and bumps contentVersion_ before calling mapDidChangeCamera. setCamera and
 * gestures wrap a single change in beginMove and endMove. An animation begins a move, feeds
 * changeCamera from display-link frames and ends the move on its last frame. Display links,
 * timers, the location source and the tile listener capture only a weak pointer, so they never
 * keep the view alive. draw packs the camera, overlays, versions and the moving flag into a scene
 * for MapRenderer.
 */
#include "platform/maps/MapEngineView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/DisplayLink.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Timer.h"
#include "platform/maps/MapRenderer.h"
#include "platform/maps/MapServices.h"
#include "platform/maps/MyLocationSource.h"
#include "platform/sensors/Device.h"
#include "platform/ui/Decoder.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Label.h"

namespace platform {
namespace {

// The camera's zoom range, applied by held; zoomedAround in the input code clamps to the same 0 to
// 21.
constexpr float kMinZoom = 0.0f;
constexpr float kMaxZoom = 21.0f;
// Buttons are 40-point squares 12 points in from the right edge; the location button ends 24
// points above the bottom and the compass starts 12 below the top.
constexpr double kButtonSize = 40.0;
constexpr double kButtonInset = 12.0;
constexpr double kInfoWindowGap = 4.0;  // points between a marker's picture and its window

// Latitude is clamped to the projection's limit, longitude is wrapped and zoom is clamped, so zoom
// 25 becomes 21 and -3 becomes 0; heading passes through untouched.
MapCamera held(MapCamera camera) {
  camera.latitude = std::clamp(camera.latitude, -MapProjection::kMaxLatitude, MapProjection::kMaxLatitude);
  camera.longitude = MapProjection::wrappedLongitude(camera.longitude);
  camera.zoom = std::clamp(camera.zoom, kMinZoom, kMaxZoom);
  return camera;
}

}  // namespace

MapEngineView::MapEngineView(const Rect& frame) : View(frame), renderer_(std::make_unique<MapRenderer>()) {}

// Missing keys fall back to defaults: a camera at 0,0 at zoom 0, my location off, and settings as
// MapSettings starts them. The camera goes straight through held, so no move hooks fire.
MapEngineView::MapEngineView(Decoder& decoder) : View(decoder), renderer_(std::make_unique<MapRenderer>()) {
  MapCamera camera;
  camera.latitude = decoder.decodeDouble("latitude").value_or(0.0);
  camera.longitude = decoder.decodeDouble("longitude").value_or(0.0);
  camera.zoom = static_cast<float>(decoder.decodeDouble("zoom").value_or(0.0));
  camera.heading = decoder.decodeDouble("heading").value_or(0.0);
  camera_ = held(camera);
  // Only the flag is stored here; the location source itself is started in didConstruct.
  myLocationEnabled_ = decoder.decodeBool("myLocationEnabled").value_or(false);
  settings_.myLocationButton = decoder.decodeBool("myLocationButton").value_or(settings_.myLocationButton);
  settings_.compassButton = decoder.decodeBool("compassButton").value_or(settings_.compassButton);
  settings_.zoomGestures = decoder.decodeBool("zoomGestures").value_or(settings_.zoomGestures);
  settings_.rotateGestures = decoder.decodeBool("rotateGestures").value_or(settings_.rotateGestures);
}

// Stops the tile listener, display link and turn timer so that none of them calls back after the
// view is gone.
MapEngineView::~MapEngineView() {
  stopListeningToTiles();
  if (animationLink_) animationLink_->invalidate();
  if (turnRestTimer_) turnRestTimer_->invalidate();
}

void MapEngineView::didConstruct() {
  View::didConstruct();
  setClipsToBounds(true);
  tileSource_ = MapServices::tileSource();
  listenToTiles();
  if (myLocationEnabled_) {
    // setMyLocationEnabled returns early on an unchanged value, so the decoded flag is cleared
    // first to make it start the source.
    myLocationEnabled_ = false;
    setMyLocationEnabled(true);
  }
}

// Camera and moves.

void MapEngineView::beginMove(bool gesture, bool animated) {
  // Ending a running move first keeps each mapWillMove matched by exactly one mapDidStopMoving.
  if (move_) endMove();
  move_ = Move{gesture, animated};
  mapWillMove(gesture, animated);
}

void MapEngineView::endMove() {
  // Does nothing outside a move. move_ is cleared before the hook, so a hook that begins a new
  // move is not ended by this call.
  if (!move_) return;
  const bool animated = move_->animated;
  move_.reset();
  mapDidStopMoving(animated);
}

void MapEngineView::changeCamera(const MapCamera& camera) {
  // A value that is not a number would leave nothing to draw (and cairo's
  // context unusable for the rest of the frame): such fields keep their value.
  MapCamera next = camera_;
  // Latitude and longitude are taken as a pair: if either one is not finite, both keep their old
  // values.
  if (std::isfinite(camera.latitude) && std::isfinite(camera.longitude)) {
    next.latitude = camera.latitude;
    next.longitude = camera.longitude;
  }
  if (std::isfinite(camera.zoom)) next.zoom = camera.zoom;
  if (std::isfinite(camera.heading)) next.heading = camera.heading;
  next = held(next);
  // noteTurn compares against the old camera, so it must run before camera_ is replaced.
  noteTurn(camera_, next);
  camera_ = next;
  placeInfoWindow();
  contentChanged();
  mapDidChangeCamera();
}

void MapEngineView::noteTurn(const MapCamera& previous, const MapCamera& next) {
  // Setting the same camera again neither starts nor ends a turn.
  if (next == previous) return;
  MapCamera unturned = next;
  unturned.heading = previous.heading;
  // Frames of an animation are a move's; any change of more than the heading ends a turn.
  const bool headingAlone = !animation_ && unturned == previous;
  const double now = RunLoop::main().clock().monotonic();
  // The first heading-only change only records its time. For example, with headings set at 1.00
  // and 1.10 s, the second comes within 0.25 s, so turning_ becomes true; a zoom change at 1.20
  // clears both lastTurnTime_ and turning_.
  turning_ = headingAlone && lastTurnTime_ && now - *lastTurnTime_ < kTurnRestInterval;
  lastTurnTime_ = headingAlone ? std::optional(now) : std::nullopt;
  if (!turning_) {
    if (turnRestTimer_) turnRestTimer_->invalidate();
    turnRestTimer_.reset();
    return;
  }
  // A compass turns the map about once a frame: one timer serves the whole
  // turn, a cancelled one per frame would crowd the run loop until due.
  if (!turnRestTimer_) scheduleTurnRest(kTurnRestInterval);
}

void MapEngineView::scheduleTurnRest(double seconds) {
  // The weak capture keeps a pending timer from holding the view alive.
  std::weak_ptr<MapEngineView> weak = weakAs<MapEngineView>();
  turnRestTimer_ = Timer::scheduledTimer(seconds, [weak] {
    if (auto self = weak.lock()) self->turnRestDue();
  });
}

void MapEngineView::turnRestDue() {
  // The spent timer is dropped because noteTurn schedules a new one only while none is held.
  turnRestTimer_.reset();
  // The heading changed since the timer was set: the rest is counted from
  // that change. A remainder of rounding alone counts as none, or a clock
  // that stands still would see the timer fall due again and again.
  constexpr double kTolerance = 1e-9;
  const double now = RunLoop::main().clock().monotonic();
  // For example, a timer set at 1.10 s falls due at 1.35 s, but the heading changed again at 1.30
  // s: 0.25 - 0.05 leaves 0.20 s, so the timer waits until 1.55 s. With no recorded change,
  // nothing remains and the turn ends now.
  const double remaining = lastTurnTime_ ? kTurnRestInterval - (now - *lastTurnTime_) : 0.0;
  if (remaining > kTolerance) {
    scheduleTurnRest(remaining);
    return;
  }
  turning_ = false;
  // draw puts turning_ into scene.moving, so this redraw is in full quality.
  setNeedsDisplay();
}

// Drops the animation without ending its move; callers that start a new move rely on beginMove to
// end the old one.
void MapEngineView::stopAnimation() {
  animation_.reset();
  if (animationLink_) {
    animationLink_->invalidate();
    animationLink_.reset();
  }
}

void MapEngineView::setCamera(const MapCamera& camera) {
  stopAnimation();
  beginMove(false, false);
  changeCamera(camera);
  endMove();
}

void MapEngineView::animateToCamera(const MapCamera& camera) {
  startAnimation(camera, false);
}

void MapEngineView::startAnimation(const MapCamera& camera, bool gesture) {
  stopAnimation();
  beginMove(gesture, true);
  RunLoop& loop = RunLoop::main();
  // The animation runs from the current camera to the held target, and each frame still passes
  // through changeCamera.
  animation_.emplace(camera_, held(camera), loop.clock().monotonic(), kAnimationDuration);
  std::weak_ptr<MapEngineView> weak = weakAs<MapEngineView>();
  animationLink_ = DisplayLink::create([weak] {
    if (auto self = weak.lock()) self->animationFrame();
  });
  animationLink_->addToRunLoop(loop);
}

void MapEngineView::animationFrame() {
  // A frame delivered after stopAnimation does nothing.
  if (!animation_ || !animationLink_) return;
  const double time = animationLink_->timestamp();
  const bool finished = animation_->isFinished(time);
  // The last frame's camera is applied first; only then does the animation stop and its move end.
  changeCamera(animation_->cameraAt(time));
  if (!finished) return;
  stopAnimation();
  endMove();
}

// Markers, lines and the selection.

void MapEngineView::contentChanged() {
  ++contentVersion_;
  setNeedsDisplay();
}

void MapEngineView::attach(const std::shared_ptr<Marker>& marker) {
  // Reached only through place, which has already taken the marker off any other map; the marker
  // keeps just a weak pointer back to this view.
  marker->map_ = weakAs<MapEngineView>();
  markers_.push_back(marker);
  contentChanged();
}

void MapEngineView::detach(const Marker& marker) {
  // Clearing the selection first also removes the info window, so no window outlives its marker.
  if (selected_.get() == &marker) setSelectedMarker(nullptr);
  // Matched by address, since only a reference is given; erasing drops this map's shared
  // ownership.
  std::erase_if(markers_, [&](const auto& m) { return m.get() == &marker; });
  contentChanged();
}

void MapEngineView::markerChanged(const Marker& marker) {
  if (selected_.get() == &marker) placeInfoWindow();
  contentChanged();
}

void MapEngineView::attach(const std::shared_ptr<Polyline>& polyline) {
  polyline->map_ = weakAs<MapEngineView>();
  polylines_.push_back(polyline);
  contentChanged();
}

void MapEngineView::detach(const Polyline& polyline) {
  std::erase_if(polylines_, [&](const auto& p) { return p.get() == &polyline; });
  contentChanged();
}

std::shared_ptr<Marker> MapEngineView::markerAtPoint(Point point) const {
  const MapProjection projection = this->projection();
  auto covers = [&](const Marker& marker) {
    return MapRenderer::pictureRect(marker, projection.pointForCoordinate(marker.position())).contains(point);
  };
  // The selected marker is drawn in front, so it is hit-tested first; the rest go from last to
  // first, because later ones are drawn over earlier ones.
  if (selected_ && covers(*selected_)) return selected_;
  for (auto it = markers_.rbegin(); it != markers_.rend(); ++it) {
    if (covers(**it)) return *it;
  }
  return nullptr;
}

void MapEngineView::setSelectedMarker(std::shared_ptr<Marker> marker) {
  // A marker that is on another map, or on none, is refused and the selection is cleared instead.
  if (marker && marker->map().get() != this) marker = nullptr;
  // Any window belongs to the previous selection, so it is removed even when the same marker is
  // selected again.
  if (infoWindow_) {
    infoWindow_->removeFromSuperview();
    infoWindow_.reset();
  }
  selected_ = std::move(marker);
  contentChanged();
}

std::shared_ptr<View> MapEngineView::infoWindowForMarker(const std::shared_ptr<Marker>& marker) {
  if (marker->title().empty()) return nullptr;
  auto label = View::make<Label>(Rect{0.0, 0.0, 200.0, 30.0});
  label->setText(marker->title());
  label->setFont(Font::systemFont(13.0));
  label->setTextAlignment(TextAlignment::center);
  label->setBackgroundColor(Color::whiteColor());
  label->layer()->setCornerRadius(6.0);
  label->sizeToFit();
  Rect frame = label->frame();
  // For example, a title that sizes to 120 by 16 points gives a window of 136 by 26; the width
  // never exceeds 280.
  label->setFrame({0.0, 0.0, std::min(frame.width() + 16.0, 280.0), frame.height() + 10.0});
  return label;
}

void MapEngineView::handleMarkerTap(const std::shared_ptr<Marker>& marker) {
  setSelectedMarker(marker);
  // The marker was refused because it is not on this map, so no window is shown and the camera
  // stays.
  if (selected_ != marker) return;
  MapCamera target = camera_;
  target.latitude = marker->position().latitude;
  target.longitude = marker->position().longitude;
  if (auto window = infoWindowForMarker(marker)) {
    infoWindow_ = window;
    // Beneath the app's own subviews, which stay over the map's content.
    insertSubview(window, 0);
    placeInfoWindow();
  }
  animateToCamera(target);
}

void MapEngineView::placeInfoWindow() {
  if (!infoWindow_ || !selected_) return;
  const Point point = projection().pointForCoordinate(selected_->position());
  const Size size = infoWindow_->frame().size;
  // For example, a marker point at y=300 with a 40-point picture and a 26-point window gives top =
  // 300 - 40 - 4 - 26 = 230, centred on the marker's x.
  const double top = point.y - selected_->pictureSize().height - kInfoWindowGap - size.height;
  infoWindow_->setFrame({point.x - size.width * 0.5, top, size.width, size.height});
}

void MapEngineView::layoutSubviews() {
  View::layoutSubviews();
  // A new size moves the marker's point on screen, so the window is placed again.
  placeInfoWindow();
}

// My location.

void MapEngineView::setLocationDevice(std::shared_ptr<Device> device) {
  locationDevice_ = std::move(device);
  // Turning it off and on restarts the source on the new device; while my location is off, the
  // device is only stored.
  if (myLocationEnabled_) {
    setMyLocationEnabled(false);
    setMyLocationEnabled(true);
  }
}

void MapEngineView::setMyLocationEnabled(bool enabled) {
  if (enabled == myLocationEnabled_) return;
  myLocationEnabled_ = enabled;
  // The old source is dropped either way; turning on makes a fresh one whose updates redraw the
  // map.
  myLocationSource_.reset();
  if (enabled) {
    std::weak_ptr<MapEngineView> weak = weakAs<MapEngineView>();
    myLocationSource_ = MyLocationSource::create(locationDevice_ ? locationDevice_ : Device::main(), [weak] {
      if (auto self = weak.lock()) self->contentChanged();
    });
  }
  contentChanged();
}

LocationRef MapEngineView::myLocation() const {
  return myLocationSource_ ? myLocationSource_->location() : nullptr;
}

bool MapEngineView::moveCameraToMyLocation() {
  LocationRef location = myLocation();
  // With no fix yet, or with my location off, the camera stays put and the call reports false.
  if (!location) return false;
  MapCamera target = camera_;
  target.latitude = location->coordinate().latitude;
  target.longitude = location->coordinate().longitude;
  animateToCamera(target);
  return true;
}

// Tiles.

void MapEngineView::setTileSource(std::shared_ptr<TileSource> source) {
  if (source == tileSource_) return;
  // The listener must be removed while tileSource_ still points to the old source.
  stopListeningToTiles();
  tileSource_ = std::move(source);
  // Pictures kept of the old source's tiles must not pass for the new one's,
  // even should the new one take the old one's place in memory.
  ++tilesVersion_;
  listenToTiles();
  contentChanged();
}

void MapEngineView::listenToTiles() {
  if (!tileSource_) return;
  std::weak_ptr<MapEngineView> weak = weakAs<MapEngineView>();
  // Each tile that arrives bumps tilesVersion_ and asks for a redraw; a listener left behind on
  // the source cannot touch a freed view.
  tileListener_ = tileSource_->addListener([weak](const TileKey&) {
    if (auto self = weak.lock()) {
      ++self->tilesVersion_;
      self->setNeedsDisplay();
    }
  });
}

void MapEngineView::stopListeningToTiles() {
  if (tileSource_ && tileListener_) tileSource_->removeListener(*tileListener_);
  tileListener_.reset();
}

// Drawing.

std::optional<Rect> MapEngineView::myLocationButtonFrame() const {
  if (!settings_.myLocationButton) return std::nullopt;
  const Rect b = bounds();
  return Rect{b.width() - kButtonInset - kButtonSize, b.height() - 2.0 * kButtonInset - kButtonSize, kButtonSize,
              kButtonSize};
}

std::optional<Rect> MapEngineView::compassButtonFrame() const {
  // remainder maps the heading to -180 to 180, so any whole turn counts as north: 0, 360 and -720
  // hide the compass, while 350 (which maps to -10) shows it.
  if (!settings_.compassButton || std::remainder(camera_.heading, 360.0) == 0.0) return std::nullopt;
  return Rect{bounds().width() - kButtonInset - kButtonSize, kButtonInset, kButtonSize, kButtonSize};
}

void MapEngineView::draw(const Rect& /*rect*/) {
  GraphicsContext* context = GraphicsContext::current();
  if (!context || bounds().isEmpty()) return;
  const MapProjection projection = this->projection();
  MapRenderer::Scene scene;
  scene.projection = &projection;
  scene.tiles = tileSource_.get();
  scene.polylines = &polylines_;
  scene.markers = &markers_;
  scene.selected = selected_.get();
  // The dot is drawn only while my location is enabled, and not before the first fix.
  scene.myLocation = myLocationEnabled_ ? myLocation() : nullptr;
  scene.myLocationButton = myLocationButtonFrame();
  scene.compassButton = compassButtonFrame();
  scene.tilesVersion = tilesVersion_;
  scene.moving = move_.has_value() || turning_;
  scene.contentVersion = contentVersion_;
  // save and restore keep the translation from reaching later drawing in the same context.
  context->save();
  // Bounds coordinates are the view's own; the content offset plays no part on a map.
  context->translate(bounds().x(), bounds().y());
  renderer_->draw(*context, scene);
  context->restore();
}

}  // namespace platform

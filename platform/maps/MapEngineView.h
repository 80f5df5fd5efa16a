#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/geo/Location.h"
#include "platform/maps/CameraAnimation.h"
#include "platform/maps/MapCamera.h"
#include "platform/maps/MapProjection.h"
#include "platform/maps/MapSettings.h"
#include "platform/maps/Marker.h"
#include "platform/maps/Polyline.h"
#include "platform/maps/TileSource.h"
#include "platform/ui/View.h"

namespace platform {

class Device;
class DisplayLink;
class Timer;
class MapRenderer;
class MyLocationSource;

// The map engine that both map faces stand on: a view that shows raster
// tiles under a camera, markers and lines over them, the device's position
// and its own buttons, and moves the camera at once, animated on the run
// loop's display frames, or by the user's gestures (drag to pan; double tap
// and the wheel to zoom when zoom gestures are on; the wheel's horizontal
// axis turns the map only when rotate gestures are on). The hosts give one
// finger, so there is no pinch.
//
// Every move of the camera is one "move": it begins (mapWillMove), reports
// each change (mapDidChangeCamera) and ends once (mapDidStopMoving). A move
// that starts while another runs ends the other first. The faces turn these
// hooks into their delegates' events. Main loop only.
class MapEngineView : public View {
 public:
  explicit MapEngineView(const Rect& frame = {});
  // Reads latitude, longitude, zoom, heading (the camera), myLocationEnabled,
  // myLocationButton, compassButton, zoomGestures and rotateGestures.
  explicit MapEngineView(Decoder& decoder);
  ~MapEngineView() override;

  // The camera; setting one ends any animation and moves there at once.
  const MapCamera& camera() const { return camera_; }
  void setCamera(const MapCamera& camera);
  // Moves there over kAnimationDuration seconds of display frames.
  void animateToCamera(const MapCamera& camera);
  bool isAnimating() const { return animation_.has_value(); }
  static constexpr double kAnimationDuration = 0.5;
  // A camera set with only its heading changed, less than kTurnRestInterval
  // seconds after the last such change (a map that follows the compass),
  // draws fast like a frame of a move; once the heading has rested that long
  // the map is drawn in full quality again.
  bool isTurning() const { return turning_; }
  static constexpr double kTurnRestInterval = 0.25;
  // Projection under the current camera and size.
  MapProjection projection() const { return MapProjection(camera_, bounds().size); }

  MapSettings& settings() { return settings_; }
  const MapSettings& settings() const { return settings_; }

  // Markers and lines on this map, in the order they were put on it (later
  // ones drawn over earlier ones). Put on and taken off through their setMap.
  const std::vector<std::shared_ptr<Marker>>& markers() const { return markers_; }
  const std::vector<std::shared_ptr<Polyline>>& polylines() const { return polylines_; }
  // The frontmost marker whose picture covers `point` (view coordinates).
  std::shared_ptr<Marker> markerAtPoint(Point point) const;

  // The selected marker is drawn in front of the others, with its window
  // above it; clearing the selection takes the window away.
  std::shared_ptr<Marker> selectedMarker() const { return selected_; }
  void setSelectedMarker(std::shared_ptr<Marker> marker);
  // The window shown over the selected marker, if any (a subview beneath
  // every subview the app adds).
  std::shared_ptr<View> infoWindow() const { return infoWindow_; }

  // The device's position as a dot, from the location service while on.
  bool isMyLocationEnabled() const { return myLocationEnabled_; }
  void setMyLocationEnabled(bool enabled);
  // The last fix received while on; null before the first.
  LocationRef myLocation() const;
  // The device the dot follows (Device::main() unless set).
  void setLocationDevice(std::shared_ptr<Device> device);
  // Animates the camera to the device's position (zoom and heading kept);
  // false when no position is known.
  bool moveCameraToMyLocation();

  // Where the tiles come from: MapServices::tileSource() when the view was
  // made, unless set. Null: a neutral background with a graticule.
  const std::shared_ptr<TileSource>& tileSource() const { return tileSource_; }
  void setTileSource(std::shared_ptr<TileSource> source);

  // The buttons the view draws itself, in view coordinates; the compass only
  // while the map is turned off north.
  std::optional<Rect> myLocationButtonFrame() const;
  std::optional<Rect> compassButtonFrame() const;

  void draw(const Rect& rect) override;
  void layoutSubviews() override;
  void touchesBegan(const TouchSet& touches, const Event* event) override;
  void touchesMoved(const TouchSet& touches, const Event* event) override;
  void touchesEnded(const TouchSet& touches, const Event* event) override;
  void touchesCancelled(const TouchSet& touches, const Event* event) override;
  bool scrollWheel(Point location, double deltaX, double deltaY) override;

  // Gestures by value, as the touch and wheel handlers make them; they obey
  // the settings and report as user gestures.
  // Zooms by `levels` keeping the coordinate under `anchor` in place.
  void zoomGesture(double levels, Point anchor);
  // Turns the map by `degrees` clockwise.
  void rotateGesture(double degrees);

 protected:
  void didConstruct() override;

  // Hooks of the faces, on the main loop.
  virtual void mapWillMove(bool /*gesture*/, bool /*animated*/) {}
  virtual void mapDidChangeCamera() {}
  virtual void mapDidStopMoving(bool /*animated*/) {}
  virtual void mapDidTapMarker(const std::shared_ptr<Marker>& marker) { handleMarkerTap(marker); }
  virtual void mapDidTapAt(const Coordinate& /*coordinate*/) {}
  virtual void mapDidTapMyLocationButton() { moveCameraToMyLocation(); }
  // The view shown above a selected marker; by default a small window with
  // its title, none when it has no title.
  virtual std::shared_ptr<View> infoWindowForMarker(const std::shared_ptr<Marker>& marker);

  // The map's own handling of a marker tap: select it, animate the camera to
  // it and show its window.
  void handleMarkerTap(const std::shared_ptr<Marker>& marker);

 private:
  friend class Marker;
  friend class Polyline;
  // Moves `item` (a marker or a line) from its map, if any, onto `map` (none when null).
  template <class Item>
  static void place(Item& item, const std::shared_ptr<MapEngineView>& map) {
    auto self = item.weak_from_this().lock();
    if (!self) return;
    auto current = item.map_.lock();
    if (current == map) return;
    if (current) current->detach(item);
    item.map_.reset();
    if (map) map->attach(self);
  }
  void attach(const std::shared_ptr<Marker>& marker);
  void detach(const Marker& marker);
  // Something drawn changed: the picture kept of an idle map is drawn anew.
  void contentChanged();
  // A marker on this map moved or changed its picture.
  void markerChanged(const Marker& marker);
  void attach(const std::shared_ptr<Polyline>& polyline);
  void detach(const Polyline& polyline);

  void startAnimation(const MapCamera& camera, bool gesture);
  // The camera of zoom `zoom` (and the current heading) that keeps the world
  // point under `anchor` where it is.
  MapCamera zoomedAround(Point anchor, double zoom) const;
  void beginMove(bool gesture, bool animated);
  void endMove();
  void changeCamera(const MapCamera& camera);
  // The camera changes from `previous` to `next`: a change of the heading
  // alone soon after another begins or continues a turn; any other ends it.
  void noteTurn(const MapCamera& previous, const MapCamera& next);
  void scheduleTurnRest(double seconds);
  // The turn's timer fell due: the turn rests, or its timer waits out the
  // time left since the last change of the heading.
  void turnRestDue();
  void stopAnimation();
  void animationFrame();
  void placeInfoWindow();
  void tap(Point point, double timestamp);
  void myLocationChanged();
  void listenToTiles();
  void stopListeningToTiles();

  MapCamera camera_;
  MapSettings settings_;
  std::vector<std::shared_ptr<Marker>> markers_;
  std::vector<std::shared_ptr<Polyline>> polylines_;
  std::shared_ptr<Marker> selected_;
  std::shared_ptr<View> infoWindow_;

  struct Move {
    bool gesture = false;
    bool animated = false;
  };
  std::optional<Move> move_;
  std::optional<CameraAnimation> animation_;
  std::shared_ptr<DisplayLink> animationLink_;

  bool turning_ = false;
  std::optional<double> lastTurnTime_;  // monotonic time of the last change of the heading alone
  std::shared_ptr<Timer> turnRestTimer_;

  bool myLocationEnabled_ = false;
  std::shared_ptr<Device> locationDevice_;
  std::shared_ptr<MyLocationSource> myLocationSource_;

  std::shared_ptr<TileSource> tileSource_;
  std::optional<TileSource::ListenerId> tileListener_;
  std::uint64_t tilesVersion_ = 0;    // counts tiles that arrived
  std::uint64_t contentVersion_ = 0;  // counts changes of what is drawn
  std::unique_ptr<MapRenderer> renderer_;

  // Touch tracking: one finger pans; two quick taps zoom in.
  struct Drag {
    Point start;
    Point last;
    bool moving = false;
  };
  std::optional<Drag> drag_;
  std::optional<Point> lastTapPoint_;
  double lastTapTime_ = -1.0;
};

}  // namespace platform

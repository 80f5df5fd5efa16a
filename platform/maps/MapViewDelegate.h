#pragma once

#include <memory>

#include "platform/geo/Coordinate.h"
#include "platform/maps/MapCamera.h"

namespace platform {

class MapView;
class Marker;
class View;

// Receives a map view's events on the main loop, the map view first. Every
// operation is optional: the defaults do nothing (and answer "not handled"),
// and implements() may say which ones a receiver has. Held without ownership.
class MapViewDelegate {
 public:
  enum class Operation { didTap, markerInfoWindow, didTapAt, didChange, idleAt, willMove, didTapMyLocationButton };

  virtual ~MapViewDelegate() = default;

  // A marker was tapped. True: handled; false lets the map select it, move
  // the camera to it and show its window.
  virtual bool mapViewDidTap(MapView& /*mapView*/, const std::shared_ptr<Marker>& /*marker*/) { return false; }
  // The window to show above `marker`; null leaves the map's own.
  virtual std::shared_ptr<View> mapViewMarkerInfoWindow(MapView& /*mapView*/,
                                                        const std::shared_ptr<Marker>& /*marker*/) {
    return nullptr;
  }
  // A tap on the map away from every marker, at `coordinate`.
  virtual void mapViewDidTapAt(MapView& /*mapView*/, const Coordinate& /*coordinate*/) {}
  // The camera changed: every step of every move (animated, by gesture, by the buttons).
  virtual void mapViewDidChange(MapView& /*mapView*/, const MapCamera& /*position*/) {}
  // The camera came to rest after a move.
  virtual void mapViewIdleAt(MapView& /*mapView*/, const MapCamera& /*position*/) {}
  // The camera is about to move; `gesture` is true when the user moves it.
  virtual void mapViewWillMove(MapView& /*mapView*/, bool /*gesture*/) {}
  // The my-location button was tapped. True: handled; false lets the map
  // move the camera to the device's position.
  virtual bool didTapMyLocationButtonFor(MapView& /*mapView*/) { return false; }

  // Whether this receiver implements `operation`; all of them unless overridden.
  virtual bool implements(Operation /*operation*/) const { return true; }
};

}  // namespace platform

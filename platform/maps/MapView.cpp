/*
 * Turns the map engine's event hooks into calls on the delegate, each one checked through receiver
 * first. For a marker tap, the my-location button and a marker's info window, the engine's own
 * behaviour runs when no delegate takes the event.
 */
#include "platform/maps/MapView.h"

#include "platform/ui/OutletTable.h"

namespace platform {

MapView::MapView(const Rect& frame) : MapEngineView(frame) {}

MapView::MapView(Decoder& decoder) : MapEngineView(decoder) {}

void MapView::outlets(OutletTable& table) {
  MapEngineView::outlets(table);
  table.add("delegate", delegate_);
}

// Locks the weak delegate on each call, so an expired delegate, or one whose implements() says no,
// gives null and the event is dropped.
std::shared_ptr<MapViewDelegate> MapView::receiver(MapViewDelegate::Operation operation) const {
  auto delegate = delegate_.lock();
  return delegate && delegate->implements(operation) ? delegate : nullptr;
}

void MapView::mapWillMove(bool gesture, bool /*animated*/) {
  if (auto delegate = receiver(MapViewDelegate::Operation::willMove)) delegate->mapViewWillMove(*this, gesture);
}

void MapView::mapDidChangeCamera() {
  if (auto delegate = receiver(MapViewDelegate::Operation::didChange)) delegate->mapViewDidChange(*this, camera());
}

void MapView::mapDidStopMoving(bool /*animated*/) {
  if (auto delegate = receiver(MapViewDelegate::Operation::idleAt)) delegate->mapViewIdleAt(*this, camera());
}

void MapView::mapDidTapMarker(const std::shared_ptr<Marker>& marker) {
  auto delegate = receiver(MapViewDelegate::Operation::didTap);
  // True from the delegate skips handleMarkerTap; false or no delegate lets the engine handle the
  // tap.
  if (delegate && delegate->mapViewDidTap(*this, marker)) return;
  handleMarkerTap(marker);
}

void MapView::mapDidTapAt(const Coordinate& coordinate) {
  if (auto delegate = receiver(MapViewDelegate::Operation::didTapAt)) delegate->mapViewDidTapAt(*this, coordinate);
}

void MapView::mapDidTapMyLocationButton() {
  auto delegate = receiver(MapViewDelegate::Operation::didTapMyLocationButton);
  if (delegate && delegate->didTapMyLocationButtonFor(*this)) return;
  moveCameraToMyLocation();
}

std::shared_ptr<View> MapView::infoWindowForMarker(const std::shared_ptr<Marker>& marker) {
  if (auto delegate = receiver(MapViewDelegate::Operation::markerInfoWindow)) {
    // A null window from the delegate falls through to the engine's own window.
    if (auto window = delegate->mapViewMarkerInfoWindow(*this, marker)) return window;
  }
  return MapEngineView::infoWindowForMarker(marker);
}

}  // namespace platform

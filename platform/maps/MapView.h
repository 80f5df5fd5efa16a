#pragma once

#include <memory>

#include "platform/maps/MapEngineView.h"
#include "platform/maps/MapViewDelegate.h"

namespace platform {

// The app's map view: the map engine with a delegate that hears of taps and
// camera moves (see MapViewDelegate). Subviews the app adds (info panels)
// are drawn over the map and move only when the app moves them.
class MapView : public MapEngineView {
 public:
  explicit MapView(const Rect& frame = {});
  // Reads the engine's properties (see MapEngineView).
  explicit MapView(Decoder& decoder);

  // Held without ownership.
  std::shared_ptr<MapViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<MapViewDelegate> delegate) { delegate_ = std::move(delegate); }

  // The camera set at once, or animated there.
  void animateTo(const MapCamera& camera) { animateToCamera(camera); }

  void outlets(OutletTable& table) override;

 protected:
  void mapWillMove(bool gesture, bool animated) override;
  void mapDidChangeCamera() override;
  void mapDidStopMoving(bool animated) override;
  void mapDidTapMarker(const std::shared_ptr<Marker>& marker) override;
  void mapDidTapAt(const Coordinate& coordinate) override;
  void mapDidTapMyLocationButton() override;
  std::shared_ptr<View> infoWindowForMarker(const std::shared_ptr<Marker>& marker) override;

 private:
  // The delegate when it is there and implements `operation`.
  std::shared_ptr<MapViewDelegate> receiver(MapViewDelegate::Operation operation) const;

  std::weak_ptr<MapViewDelegate> delegate_;
};

}  // namespace platform

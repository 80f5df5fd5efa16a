#pragma once

#include <memory>
#include <vector>

#include "platform/maps/AnnotationMapViewDelegate.h"
#include "platform/maps/MapEngineView.h"
#include "platform/maps/PointAnnotation.h"

namespace platform {

// A map of titled point annotations (the debug map's face of the engine):
// add them, fit the camera to a set of them, read and set the centre or a
// copy of the camera (heading included), convert view points to
// coordinates, and hear of region changes through the delegate.
class AnnotationMapView : public MapEngineView {
 public:
  explicit AnnotationMapView(const Rect& frame = {});
  // Reads the engine's properties (see MapEngineView) and rotateEnabled.
  explicit AnnotationMapView(Decoder& decoder);

  // Held without ownership.
  std::shared_ptr<AnnotationMapViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<AnnotationMapViewDelegate> delegate) { delegate_ = std::move(delegate); }

  // Pins stay until removed; adding one already on the map changes nothing.
  void addAnnotation(const std::shared_ptr<PointAnnotation>& annotation);
  void addAnnotations(const std::vector<std::shared_ptr<PointAnnotation>>& annotations);
  void removeAnnotation(const std::shared_ptr<PointAnnotation>& annotation);
  std::vector<std::shared_ptr<PointAnnotation>> annotations() const;
  // Sets the camera so that every one of `annotations` is in view (heading
  // kept); an empty list leaves the camera as it is.
  void showAnnotations(const std::vector<std::shared_ptr<PointAnnotation>>& annotations, bool animated);

  Coordinate centerCoordinate() const { return {camera().latitude, camera().longitude}; }
  void setCenterCoordinate(const Coordinate& coordinate, bool animated);
  void setCamera(const MapCamera& camera, bool animated);
  using MapEngineView::setCamera;

  // The coordinate under `point`, given in the coordinates of `view` (this
  // map's own when `view` is this map; the window's when null).
  Coordinate convertPointToCoordinate(Point point, const View* view) const;

  bool isRotateEnabled() const { return settings().rotateGestures; }
  void setRotateEnabled(bool enabled) { settings().rotateGestures = enabled; }

  void outlets(OutletTable& table) override;

 protected:
  void mapWillMove(bool gesture, bool animated) override;
  void mapDidStopMoving(bool animated) override;

 private:
  std::weak_ptr<AnnotationMapViewDelegate> delegate_;
};

}  // namespace platform

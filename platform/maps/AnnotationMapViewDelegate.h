#pragma once

namespace platform {

class AnnotationMapView;

// Hears when an annotation map's visible region is about to change and when
// it has changed, around every camera move, with whether the move is
// animated. Both optional; held without ownership; main loop.
class AnnotationMapViewDelegate {
 public:
  virtual ~AnnotationMapViewDelegate() = default;
  virtual void mapViewRegionWillChangeAnimated(AnnotationMapView& /*mapView*/, bool /*animated*/) {}
  virtual void mapViewRegionDidChangeAnimated(AnnotationMapView& /*mapView*/, bool /*animated*/) {}
};

}  // namespace platform

#pragma once

namespace app {

class AnnotationView;

// Told when the user touches an AR place label; the map screen implements it.
class AnnotationViewDelegate {
 public:
  virtual ~AnnotationViewDelegate() = default;
  virtual void didTouch(AnnotationView& annotationView) = 0;
};

}  // namespace app

#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace ar {

// The layer of annotation views over the camera picture. It never takes a
// touch itself, so touches on its empty area reach the views beneath it, and
// it passes touches to its subviews also where they stick out of its frame
// (views near the north seam lie left of its origin or beyond its width).
class OverlayView : public platform::View {
 public:
  using platform::View::View;

  // The frontmost subview that answers; none when the overlay clips to its
  // bounds or is hidden. `point` is in the overlay's coordinates.
  std::shared_ptr<platform::View> hitTest(platform::Point point, const platform::Event* event) override;
};

}  // namespace ar

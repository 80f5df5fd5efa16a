#include "ar/OverlayView.h"

namespace ar {

std::shared_ptr<platform::View> OverlayView::hitTest(platform::Point point, const platform::Event* event) {
  if (clipsToBounds() || isHidden()) return nullptr;
  const auto subviews = this->subviews();  // a subview's hit test may change the hierarchy
  for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
    const auto& subview = *it;
    if (auto hit = subview->hitTest(subview->convertPointFrom(point, this), event)) return hit;
  }
  return nullptr;
}

}  // namespace ar

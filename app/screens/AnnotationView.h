#pragma once

#include <memory>

#include "app/screens/AnnotationViewDelegate.h"
#include "ar/ARAnnotationView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/widgets/StarRatingView.h"

namespace app {

// The AR label of one place: name, distance, star rating and photo on a
// panel, laid out in the view file "AnnotationView". A touch that ends on it
// tells the delegate and goes no further.
class AnnotationView : public ar::ARAnnotationView {
 public:
  AnnotationView() = default;
  explicit AnnotationView(const platform::Rect& frame) : ARAnnotationView(frame) {}
  explicit AnnotationView(platform::Decoder& decoder) : ARAnnotationView(decoder) {}

  // A new label from the view file "AnnotationView", with this one as the
  // file's owner; null (after a console line naming the fault) when the file
  // cannot be loaded or its first object is not an AnnotationView.
  std::shared_ptr<AnnotationView> loadView();

  // Calls the delegate's didTouch once; the touch end is not passed on.
  void touchesEnded(const platform::TouchSet& touches, const platform::Event* event) override;

  void outlets(platform::OutletTable& table) override;

  std::weak_ptr<platform::Label> lblTitle;
  std::weak_ptr<platform::Label> lblDistance;
  std::weak_ptr<platform::ImageView> imagePlace;
  std::weak_ptr<platform::StarRatingView> ratingView;
  // Held without ownership: the map screen owns its last label, so an owning
  // reference back would keep both alive for good.
  std::weak_ptr<AnnotationViewDelegate> delegate;
};

}  // namespace app

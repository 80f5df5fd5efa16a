#pragma once

#include <memory>
#include <optional>

#include "app/screens/MarkerCustomInfoDelegate.h"
#include "platform/geo/Coordinate.h"
#include "platform/ui/View.h"

namespace platform {
class ImageView;
class Label;
class StarRatingView;
}  // namespace platform

namespace app {

// The info window the map screen shows over a tapped place marker, laid out
// in the view file "MarkerCustomInfo". The window fills in nothing itself:
// the map screen writes its texts, photo, colours and position. Main thread only.
class MarkerCustomInfo : public platform::View {
 public:
  static constexpr const char* kViewFile = "MarkerCustomInfo";

  // An empty frame.
  MarkerCustomInfo() : View(platform::Rect{}) {}
  explicit MarkerCustomInfo(const platform::Rect& frame) : View(frame) {}
  explicit MarkerCustomInfo(platform::Decoder& decoder) : View(decoder) {}

  // A new window from the view file, with this one as the file's owner; this
  // window is left as it was. Null when the file is missing or its first
  // object is not a MarkerCustomInfo.
  std::shared_ptr<MarkerCustomInfo> loadView();

  // The direction button's action: tells the delegate the stored position,
  // once; nothing without a delegate or a position.
  void pressDirection(platform::Object* sender);

  void outlets(platform::OutletTable& table) override;
  void actions(platform::ActionTable& table) override;

  // Outlets, connected by the view file; held without ownership.
  std::weak_ptr<platform::Label> lblTitle;
  std::weak_ptr<platform::Label> lblDistance;  // the rating count, despite the name
  std::weak_ptr<platform::Label> lblClose;     // "Open" or "Close"
  std::weak_ptr<platform::ImageView> imagePlace;
  std::weak_ptr<platform::StarRatingView> ratingView;

  // Held without ownership: the map screen owns this window, so owning the
  // screen back would keep both alive after the user has left the screen.
  std::weak_ptr<MarkerCustomInfoDelegate> delegate;
  std::optional<platform::Coordinate> position;
};

}  // namespace app
